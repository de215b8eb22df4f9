#pragma once

#include <functional>

#include "engine/math/Vector2.h"
#include "engine/scene/Routine.h"
#include "game/tutorials/core/TutorialManager.h"

namespace slicefall {

class Engine;

class UIManager;

// The game's two one-time lessons: on the very first run, tapping the first cutter to make it
// cut faster; later, the first time that cutter is full, its collect button. Each is
// remembered once finished, and starts over if the game ends half way through it.
class TutorialManager : public Core::TutorialManager {
  public:
    static constexpr const char* BASIC_MESSAGE = "Tap the Cutter to increase the  cutting speed";
    static constexpr int BASIC_TAPS = 3;
    static constexpr float HAND_LEFT_OF_CUTTER = 1.5f;

    static UIManager* GetUIManager(Engine& engine);
    static bool HasBasicTutorialCompleted(Engine& engine);
    static void SetHasBasicTutorialCompleted(Engine& engine, bool completed);
    static bool HasCollectButtonTutorialCompleted(Engine& engine);
    static void SetHasCollectButtonTutorialCompleted(Engine& engine, bool completed);

    Routine ShowBaseTutorial();
    Routine ShowCollectButtonEnumerator();
    void ShowGesture(Vector2 from, Vector2 end);
    void HideGesture();

  protected:
    void OnStart() override;
    void OnFrame() override;

  private:
    // Starts one of the two routines as the body of a tutorial the runner shows.
    void Run(Routine (TutorialManager::*routine)());
    // Ends any drag; then, unless `inView` already holds, glides the main camera toward `worldY`
    // and waits until it has come to rest and the UI has followed; a second glide corrects the
    // first's aim.
    Routine GlideIntoView(std::function<bool()> inView, std::function<float()> worldY);

    // The collect lesson gave up on an unreachable button; it waits for the next fill.
    bool _collectLessonPostponed = false;
};

}  // namespace slicefall
