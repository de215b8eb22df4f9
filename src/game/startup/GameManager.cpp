/*
 * Keeps a best score and a game count in the saved preferences, reading them anew on each call so
 * no copy can go stale, and announces a better score through an event obtained from the engine.
 */
#include "game/startup/GameManager.h"

#include "game/progression/PrefKeys.h"
#include "game/progression/PrefManager.h"

namespace slicefall::MyGame {

namespace {
struct Events {
    Event<std::int32_t> topScoreChanged;
};
}  // namespace

Event<std::int32_t>& GameManager::TopScoreChanged(Engine& engine) {
    return engine.Shared<Events>().topScoreChanged;
}

std::int32_t GameManager::BEST_SCORE(Engine& engine) {
    return PrefManager::GetInt(engine, PrefKeys::BEST_SCORE.name, 0);
}

void GameManager::SetBEST_SCORE(Engine& engine, std::int32_t score) {
    // An equal score stops here too: with 50 saved, 50 changes nothing and 51 is stored. With
    // nothing saved the best reads 0, so 0 or less is not kept.
    if (score <= BEST_SCORE(engine)) {
        return;
    }
    PrefManager::SetInt(engine, PrefKeys::BEST_SCORE.name, score);
    TopScoreChanged(engine).Raise(score);
}

std::int32_t GameManager::TOTAL_GAME_COUNT(Engine& engine) {
    return PrefManager::GetInt(engine, PrefKeys::TOTAL_GAME_COUNT.name, 0);
}

void GameManager::SetTOTAL_GAME_COUNT(Engine& engine, std::int32_t count) {
    PrefManager::SetInt(engine, PrefKeys::TOTAL_GAME_COUNT.name, count);
}

void GameManager::LoadScene(Engine& engine, std::string_view sceneName, bool) {
    engine.LoadScene(sceneName);
}

void GameManager::OnInit() {
    Singleton<GameManager>::OnInit();
    BatterySaver::Apply(GetEngine());
}

}  // namespace slicefall::MyGame
