// Preloaded into the game by the hidden-window test and bench: each SDL_RenderPresent appends
// one byte to the file named in SLICEFALL_PRESENT_LOG, so the file's size counts the presents.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static const int log = [] {
        const char* path = std::getenv("SLICEFALL_PRESENT_LOG");
        return path != nullptr ? open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644) : -1;
    }();
    real(renderer);
    if (log >= 0 && write(log, "p", 1) != 1) {
        _exit(2);
    }
}
