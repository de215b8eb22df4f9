#pragma once

#include <functional>
#include <string>

#include "game/ads/Toast.h"

namespace slicefall {

// The desktop's toast: hands the message to whatever draws the overlay text and keeps the
// latest one for it to redraw.
class DesktopToast : public Toast {
  public:
    using Presenter = std::function<void(const std::string&)>;

    void Show(const std::string& message) override;
    void SetPresenter(Presenter presenter) { _presenter = std::move(presenter); }
    const std::string& LastMessage() const { return _lastMessage; }
    int ShownCount() const { return _shownCount; }

  private:
    Presenter _presenter;
    std::string _lastMessage;
    int _shownCount = 0;
};

}  // namespace slicefall
