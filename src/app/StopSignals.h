#pragma once

namespace slicefall {

// SIGTERM, SIGINT and SIGHUP each end a run as its last frame would: the save written, the
// summary and the picture left. The handler only notes the signal; the run loops read it
// between frames.
class StopSignals {
  public:
    // Before SDL starts, which then leaves them to us. A second signal of the same kind ends
    // the game at once, as it would have without us.
    static void Catch();
    static bool Asked();
    // The signal's name without "SIG"; empty while none came.
    static const char* Name();
    // A run a signal stopped ends with the status a shell gives a game that signal ended, 128 +
    // its number, so that scripts and make see it cut short; the save is whole all the same.
    static int StatusAfter(int status);
};

}  // namespace slicefall
