#pragma once

#include <string>

#include "engine/scene/Template.h"
#include "game/startup/screens/ScreenLayout.h"

namespace slicefall {

class SceneObject;

// The settings panel the gear opens: over the whole screen, so taps stay on it, with the sound,
// music and battery switches, the save's export and import where the platform has them, the
// reset with its question, and a close button.
class SettingsBuilder {
  public:
    // The template keeps its own copy of the layout. After a reset, `sceneAfterReset` opens.
    static Template MakeTemplate(const ScreenLayout& layout, std::string sceneAfterReset);
    static void Build(SceneObject& root, const ScreenLayout& layout,
                      const std::string& sceneAfterReset);
};

}  // namespace slicefall
