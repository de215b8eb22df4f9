/*
 * Stores the number of a stop signal for the run to query. The handler writes that one variable
 * and does nothing else.
 */
#include "app/StopSignals.h"

#include <signal.h>
#include <string.h>

#include <csignal>
#include <initializer_list>

namespace slicefall {

namespace {

// The signal that asked the game to stop, 0 until one came.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
}

}  // namespace

void StopSignals::Catch() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Each signal resets on its own: SIGINT after SIGTERM is still caught and replaces the number.
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

bool StopSignals::Asked() {
    return stopSignal != 0;
}

const char* StopSignals::Name() {
    return Asked() ? sigabbrev_np(stopSignal) : "";
}

// SIGTERM is 15, so its run ends with 143.
int StopSignals::StatusAfter(int status) {
    return Asked() ? 128 + stopSignal : status;
}

}  // namespace slicefall
