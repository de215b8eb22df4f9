/*
 * Draws the engine's current scene through the main camera into a software target of the screen's
 * size and saves that, so no window is needed.
 */
#include "app/FramePicture.h"

#include "backends/sdl/SoftwareBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"

namespace slicefall {

void FramePicture::Save(Engine& engine, const std::string& path, const std::string& fontPath,
                        const std::string& atlasFolder) {
    const Screen& screen = Screen::Of(engine);
    SoftwareBackend target(screen.width, screen.height, fontPath);
    if (!atlasFolder.empty()) {
        target.UseAtlas(atlasFolder);
    }
    DrawList list;
    // Built afresh here, as nothing is kept from the engine's own frames.
    Renderer::BuildDrawList(engine, list);
    target.Draw(list, Camera::Main(engine));
    target.SaveScreenshot(path);
}

}  // namespace slicefall
