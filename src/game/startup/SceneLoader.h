#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"

namespace slicefall {

// Opens a scene on its first frame.
class SceneLoader : public Behaviour {
  public:
    void SetSceneName(std::string name) { _sceneName = std::move(name); }
    const std::string& SceneName() const { return _sceneName; }

  protected:
    void OnStart() override { GetEngine().LoadScene(_sceneName); }

  private:
    std::string _sceneName;
};

}  // namespace slicefall
