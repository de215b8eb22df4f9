#pragma once

#include "backends/desktop/UrlOpener.h"
#include "game/screens/ShowHidable.h"

namespace slicefall {

// The start-up question whether ads may use the player's data. Either answer starts the ad
// networks; the answer only decides the consent they are told.
class ConsentPanel : public ShowHidable {
  public:
    void OnClickYes() { Answer(true); }
    void OnClickNo() { Answer(false); }
    // The panel stays up while the page is open.
    void OnClickPrivacy();

    // What starts the browser; the system's opener unless a test gives its own.
    void SetOpener(UrlOpener::Exec opener) { _opener = std::move(opener); }

  private:
    void Answer(bool consent);

    UrlOpener::Exec _opener = UrlOpener::Spawn;
};

}  // namespace slicefall
