#pragma once

namespace slicefall {

// The page's sound. A browser starts an audio context suspended until the page has user
// activation, and only some inputs give that: a finger's touchend, not its touchstart. Nor does
// a context that was suspended resume by itself.
class BrowserAudio {
  public:
    // Resumes the audio context SDL made whenever it is found suspended: on each input that
    // gives user activation (pointerup, touchend, click, keydown) and as the page is shown
    // again. While the page is hidden it is suspended, as the desktop pauses a minimised window.
    static void KeepResumed();
    // The game has moved to another tab: silent from now on.
    static void Silence();
};

}  // namespace slicefall
