#pragma once

#include <functional>
#include <string>

#include "engine/core/UrlOpener.h"

namespace slicefall {

// The desktop's browser, reached through SDL.
class DesktopUrlOpener : public UrlOpener {
  public:
    // Hands a web address to the browser; true when it was handed over.
    using Launch = std::function<bool(const std::string& url)>;

    // The system's browser unless a test gives a launch of its own.
    explicit DesktopUrlOpener(Launch launch = LaunchBrowser) : _launch(std::move(launch)) {}

    // SDL's opener: on Linux it starts xdg-open detached with the address as its one argument,
    // never through a shell.
    static bool LaunchBrowser(const std::string& url);

  protected:
    bool OpenWebAddress(const std::string& url) override { return _launch && _launch(url); }

  private:
    Launch _launch;
};

}  // namespace slicefall
