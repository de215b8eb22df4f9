#pragma once

#include <memory>
#include <string>

#include "game/ads/Toast.h"

namespace slicefall {

class Engine;

// Device services. The toast host is given by the platform layer at start-up; without one a
// toast is dropped, as it is on a phone before its activity exists.
class AndroidUtils {
  public:
    static void SetToast(Engine& engine, std::shared_ptr<Toast> toast);
    static Toast* GetToast(Engine& engine);
    static void ShowAndroidToastMessage(Engine& engine, const std::string& message);
};

}  // namespace slicefall
