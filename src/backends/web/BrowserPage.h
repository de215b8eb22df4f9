#pragma once

#include <string>

namespace slicefall {

// The page around the game's canvas (web/index.html).
class BrowserPage {
  public:
    // Shows a line of text above the game until the player closes it.
    static void ShowMessage(const std::string& text);
    static void HideMessage();
    // Calls the game's exported C function `name` as the page is left (pagehide), the last
    // moment a closing tab runs anything.
    static void CallWhenLeft(const char* name);
    // Tells the page the first frame is on the canvas: the loading note goes, and the time since
    // navigation is kept in window.slicefallFirstFrameMs for the budgets.
    static void FirstFrameShown();
    // Tells the page the game has read its save and runs: Module.slicefallStarted and the
    // window's "slicefallstarted" event, which the tab that hands the game over waits for.
    static void GameStarted();
    // The canvas size in CSS pixels, which the window starts with.
    static int ViewportWidth();
    static int ViewportHeight();
};

}  // namespace slicefall
