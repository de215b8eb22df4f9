#pragma once

// What the window benches share to start processes and time them.

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace slicefall::bench {

// Monotonic seconds.
inline double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// An argument or environment list as posix_spawn takes it; the strings must outlive it.
inline std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// With no display, runs this bench again under a virtual one at the game's portrait size;
// false when that cannot start, after saying why.
inline bool RunUnderVirtualDisplayIfNone(const char* bench, int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && display[0] != '\0') {
        return true;
    }
    std::vector<std::string> again = {"xvfb-run", "-a", "-s", "-screen 0 1080x1920x24"};
    again.insert(again.end(), argv, argv + argc);
    std::vector<char*> pointers = Pointers(again);
    execvp(pointers[0], pointers.data());
    std::cerr << bench << ": no display, and no xvfb-run to make one: " << std::strerror(errno)
              << '\n';
    return false;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

}  // namespace slicefall::bench
