#pragma once

#include <string>

#include "app/DesktopOptions.h"

namespace slicefall {

// A desktop without a display: instead of the window, the bot plays a short headless run on a
// throw-away save in the build tree, leaving the last frame and the summary to look at.
class NoDisplay {
  public:
    // Whether a window can be asked for at all. Without a display SDL tries every driver it
    // has, and the libraries under it print their own complaints on the way; a driver named in
    // SDL_VIDEODRIVER (a console's, say) is always tried.
    static bool DisplayExpected();
    // Only the kind of display that is named: an X server that cannot be reached would
    // otherwise send SDL on to Wayland, whose library complains on stderr when it has no
    // runtime folder.
    static void TryOnlyTheNamedDisplay();
    // Whatever the command line named stays as given.
    static void PlayInstead(DesktopOptions& options, bool saveGiven);
    // The one line such a run prints, once it has done what it says.
    static void Report(const DesktopOptions& options, const std::string& reason);
};

}  // namespace slicefall
