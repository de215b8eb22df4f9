#pragma once

#include "engine/core/UrlOpener.h"

namespace slicefall {

// Web pages open in a new tab, which gets no hold on the game's page.
class BrowserUrlOpener : public UrlOpener {
  protected:
    bool OpenWebAddress(const std::string& url) override;
};

}  // namespace slicefall
