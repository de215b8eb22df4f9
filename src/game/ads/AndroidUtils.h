#pragma once

#include <memory>
#include <string>

#include "game/ads/Toast.h"

namespace slicefall {

// Device services. The toast host is given by the platform layer at start-up; without one a
// toast is dropped, as it is on a phone before its activity exists.
class AndroidUtils {
  public:
    static void SetToast(std::shared_ptr<Toast> toast);
    static Toast* GetToast();
    static void ShowAndroidToastMessage(const std::string& message);
};

}  // namespace slicefall
