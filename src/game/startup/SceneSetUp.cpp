/*
 * Prepares an engine for a scene by registering shapes, setting the feedback's look and loading
 * sounds, then checks that each sound the game names is there.
 */
#include "game/startup/SceneSetUp.h"

#include "engine/audio/Audio.h"
#include "engine/render/ShapeRegistry.h"
#include "engine/scene/Engine.h"
#include "game/look/GameShapes.h"
#include "game/look/GameSounds.h"
#include "game/look/Juice.h"
#include "game/screens/settings/SoundSettings.h"

namespace slicefall {

void SceneSetUp::Apply(Engine& engine, const DataFile::Node& root) {
    GameShapes::Register(ShapeRegistry::Of(engine));
    Juice::Of(engine).SetLook(JuiceLook::Read(root));
    Audio& audio = Audio::Of(engine);
    if (!audio.Loaded()) {
        audio.Load(root.Object("sounds"), engine);
    }
    SoundSettings::Apply(engine);
    // Checked on each call, even when the sounds were loaded earlier, and reported against the
    // sound's own entry in the data.
    for (const char* name : GameSounds::ALL) {
        if (!audio.Has(name)) {
            root.Object("sounds")[name].Fail("is missing");
        }
    }
}

}  // namespace slicefall
