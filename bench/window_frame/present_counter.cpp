// Preloaded into a program by window_frame_bench: counts its SDL_RenderPresent calls in the
// first eight bytes of the file named in SLICEFALL_PRESENT_COUNT_FILE, which the bench reads
// while the program runs.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

std::atomic<std::uint64_t>* Counter() {
    static std::atomic<std::uint64_t>* counter = [] {
        const char* path = std::getenv("SLICEFALL_PRESENT_COUNT_FILE");
        const int fd = path != nullptr ? open(path, O_RDWR) : -1;
        if (fd < 0) {
            return static_cast<std::atomic<std::uint64_t>*>(nullptr);
        }
        void* mapped =
            mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return mapped == MAP_FAILED ? nullptr : static_cast<std::atomic<std::uint64_t>*>(mapped);
    }();
    return counter;
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    real(renderer);
    if (std::atomic<std::uint64_t>* counter = Counter()) {
        counter->fetch_add(1, std::memory_order_relaxed);
    }
}
