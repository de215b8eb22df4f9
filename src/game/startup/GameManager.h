#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Event.h"
#include "game/progression/Singleton.h"
#include "game/screens/settings/BatterySaver.h"

namespace slicefall::MyGame {

// The game's lasting settings and records: the frame rate it runs at (unless the battery saver
// halves it), a best score and a count of games, and opening a scene by name.
class GameManager : public Singleton<GameManager> {
  public:
    static constexpr int TARGET_FRAME_RATE = BatterySaver::FULL_FRAME_RATE;

    static Event<std::int32_t>& TopScoreChanged(Engine& engine);
    static std::int32_t BEST_SCORE(Engine& engine);
    // Only a better score is kept, and only then is TopScoreChanged raised.
    static void SetBEST_SCORE(Engine& engine, std::int32_t score);
    static std::int32_t TOTAL_GAME_COUNT(Engine& engine);
    static void SetTOTAL_GAME_COUNT(Engine& engine, std::int32_t count);
    // `showLoading` shows nothing: scenes here open within a frame.
    static void LoadScene(Engine& engine, std::string_view sceneName, bool showLoading);

  protected:
    void OnInit() override;
};

}  // namespace slicefall::MyGame
