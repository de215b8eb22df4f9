// Preloaded into a program by window_start_bench: at the program's first SDL_RenderPresent it
// writes the monotonic clock's reading (seconds) to the descriptor named in
// SLICEFALL_PRESENT_PROBE_FD and ends the process, so both programs are timed at the same call.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    real(renderer);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* fd = std::getenv("SLICEFALL_PRESENT_PROBE_FD");
    if (fd == nullptr) {
        return;
    }
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%lld.%09ld\n",
                                     static_cast<long long>(now.tv_sec), now.tv_nsec);
    if (write(std::atoi(fd), line, static_cast<std::size_t>(length)) != length) {
        _exit(2);
    }
    _exit(0);
}
