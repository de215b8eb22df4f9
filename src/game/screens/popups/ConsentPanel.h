#pragma once

#include "game/screens/widgets/ShowHidable.h"

namespace slicefall {

// The start-up question whether ads may use the player's data. Either answer starts the ad
// networks; the answer only decides the consent they are told.
class ConsentPanel : public ShowHidable {
  public:
    void OnClickYes() { Answer(true); }
    void OnClickNo() { Answer(false); }
    // Opens the privacy page with the engine's opener; the panel stays up while it is open.
    void OnClickPrivacy();

  private:
    void Answer(bool consent);
};

}  // namespace slicefall
