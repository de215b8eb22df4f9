#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameAssembly.h"
#include "engine/scene/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/widgets/ShowHidable.h"
#include "support/Frame.h"
#include "support/PointerScript.h"
#include "support/TestBackends.h"

namespace slicefall::testing {

// A game played the way a player plays it: frames of 1/60 s and taps on what is on screen. Its
// clock stands at one moment, so two runs of a save agree on the time. Any error the game logs
// (a thrown step or routine) fails the test.
class TappedGame {
  public:
    // A moment in 2024, in local ticks.
    static constexpr std::int64_t SOME_TIME = 638'500'000'000'000'000;

    explicit TappedGame(std::uint64_t seed, std::unique_ptr<PrefStore> save = nullptr)
        : engine(seed) {
        if (save) {
            engine.SetPrefs(std::move(save));
        }
        engine.GetClock().Pin(SOME_TIME);
        pointer = &PointerScript::AttachTo(engine);
    }
    ~TappedGame() {
        for (const Log::Line& line : engine.GetLog().Lines()) {
            if (line.level == Log::Level::Error) {
                ADD_FAILURE() << "logged: " << line.text;
            }
        }
    }
    TappedGame(const TappedGame&) = delete;
    TappedGame& operator=(const TappedGame&) = delete;

    // The whole game on this engine, as every front-end assembles it; `Start` opens it.
    GameAssembly& Assemble(GameBackends backends) {
        assembly = std::make_unique<GameAssembly>(engine, std::move(backends));
        return *assembly;
    }
    void Start() { assembly->Start(); }

    void Frames(int frames) { RunFrames(engine, frames); }
    void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Frame by frame until `done` holds; false when it never did within `seconds`.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) && !done(); ++i) {
            Frames(1);
        }
        return done();
    }

    // Depth first below `under` (the whole scene when null), inactive objects included.
    SceneObject& Object(const std::string& name, SceneObject* under = nullptr) {
        std::vector<SceneObject*> roots =
            under != nullptr ? std::vector<SceneObject*>{under} : engine.RootObjects();
        for (SceneObject* root : roots) {
            if (SceneObject* found = Search(root->GetTransform(), name)) {
                return *found;
            }
        }
        throw std::runtime_error("no object named '" + name + "'");
    }

    static Vector2 CentreOf(const SceneObject& widget) {
        const RectTransform* rect = widget.GetBehaviour<RectTransform>();
        if (rect == nullptr) {
            throw std::runtime_error("'" + widget.Name() + "' has no rectangle");
        }
        const auto corners = rect->GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    // A press in one frame and the release in the next.
    void TapAt(Vector2 at) {
        pointer->Tap(at);
        Frames(2);
    }
    // A tap at the middle of a widget, which must be what a click there reaches.
    ::testing::AssertionResult TapWidget(SceneObject& widget) {
        const Vector2 at = CentreOf(widget);
        const SceneObject* target = EventSystem::Current(engine)->ClickTargetAt(at);
        if (target != &widget) {
            return ::testing::AssertionFailure()
                   << "a tap on '" << widget.Name() << "' lands on '"
                   << (target != nullptr ? target->Name() : "nothing") << "'";
        }
        TapAt(at);
        return ::testing::AssertionSuccess();
    }

    static bool Settled(const ShowHidable& panel) {
        return panel.CurrentShowState() == ShowState::Show;
    }

    // Depth first from `at`, `at` itself included.
    static SceneObject* Search(Transform& at, const std::string& name) {
        if (at.Object().Name() == name) {
            return &at.Object();
        }
        for (Transform* child : at.Children()) {
            if (SceneObject* found = Search(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    Engine engine;
    PointerScript* pointer = nullptr;
    // Made after the engine and gone before it.
    std::unique_ptr<GameAssembly> assembly;
};

}  // namespace slicefall::testing
