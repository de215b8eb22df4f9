#include "game/startup/GameManager.h"

#include "game/progression/PrefKeys.h"
#include "game/progression/PrefManager.h"

namespace slicefall::MyGame {

namespace {
struct Events {
    Event<std::int32_t> topScoreChanged;
};
}  // namespace

Event<std::int32_t>& GameManager::TopScoreChanged() {
    return Engine::Current().Shared<Events>().topScoreChanged;
}

std::int32_t GameManager::BEST_SCORE() {
    return PrefManager::GetInt(PrefKeys::BEST_SCORE.name, 0);
}

void GameManager::SetBEST_SCORE(std::int32_t score) {
    if (score <= BEST_SCORE()) {
        return;
    }
    PrefManager::SetInt(PrefKeys::BEST_SCORE.name, score);
    TopScoreChanged().Raise(score);
}

std::int32_t GameManager::TOTAL_GAME_COUNT() {
    return PrefManager::GetInt(PrefKeys::TOTAL_GAME_COUNT.name, 0);
}

void GameManager::SetTOTAL_GAME_COUNT(std::int32_t count) {
    PrefManager::SetInt(PrefKeys::TOTAL_GAME_COUNT.name, count);
}

void GameManager::LoadScene(std::string_view sceneName, bool) {
    Engine::Current().LoadScene(sceneName);
}

void GameManager::OnInit() {
    Singleton<GameManager>::OnInit();
    BatterySaver::Apply(GetEngine());
}

}  // namespace slicefall::MyGame
