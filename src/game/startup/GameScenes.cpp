/*
 * Ties each scene name to the builder that fills it, and can run both builders on a throwaway
 * engine.
 */
#include "game/startup/GameScenes.h"

#include <string_view>

#include "engine/scene/Engine.h"
#include "game/startup/MainSceneBuilder.h"
#include "game/startup/Splash.h"
#include "game/startup/StartupSceneBuilder.h"

namespace slicefall {

void GameScenes::Add(Engine& engine, std::shared_ptr<const DataFile> data) {
    // The splash holds the next scene's name in its own constant; a mismatch with MAIN stops
    // compilation.
    static_assert(std::string_view(Splash::NEXT_SCENE) == MAIN);
    engine.AddScene(STARTUP, [data](Engine& e) { StartupSceneBuilder::Build(e, data->Root()); });
    engine.AddScene(MAIN, [data](Engine& e) { MainSceneBuilder::Build(e, data->Root()); });
}

void GameScenes::Check(const DataFile& data) {
    Engine scratch;
    StartupSceneBuilder::Build(scratch, data.Root());
    MainSceneBuilder::Build(scratch, data.Root());
}

}  // namespace slicefall
