#pragma once

#include <string>

namespace slicefall {

// Where a short notice to the player is shown: the system's toast on a phone, an overlay text
// on the desktop.
class Toast {
  public:
    virtual ~Toast() = default;
    virtual void Show(const std::string& message) = 0;
};

}  // namespace slicefall
