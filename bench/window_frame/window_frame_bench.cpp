// What a visible window costs a minute: the game with six cutters (the level-12 save) at
// 540x960, next to a bare SDL2 loop that clears and presents at 60 fps. Both run at the same
// time, each on a virtual display of its own, with the renderer SDL picks there (Mesa's
// software GL under Xvfb, so the frame's filling is the GL library's raster threads and shows
// in the process's CPU). Measured twice in each run: while the Welcome Back pop-up the save
// opens with is up, and playing after a tap has claimed it. CPU time is the process's (every
// thread), its main thread's alone, and the display server's; frames are the presents counted
// by a preloaded probe.
//   window_frame_bench [--seconds N] [--popup-seconds N] [--runs N]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

#include "../window_support/BenchProcess.h"

namespace {

using slicefall::bench::Now;
using slicefall::bench::Pointers;
using slicefall::bench::Sleep;

namespace fs = std::filesystem;

constexpr const char* kScreen = "1080x1920x24";
// Where the pop-up's Claim button is in a 540x960 window, pixels from the bottom-left.
constexpr int kClaimX = 157;
constexpr int kClaimY = 332;
// Start-up and the pop-up's entrance, before the first sample; the exit after the claim.
constexpr double kSettleSeconds = 4.0;

pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnv,
            const fs::path& log, int keepFd = -1) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view value = *entry;
        if (!value.starts_with("DISPLAY=") && !value.starts_with("SDL_VIDEODRIVER=") &&
            !value.starts_with("LD_PRELOAD=")) {
            env.emplace_back(value);
        }
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (keepFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
    }
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

// A virtual display of its own: the server says its number on a pipe once it listens.
struct Display {
    pid_t server = -1;
    std::string name;
};

Display StartDisplay(const fs::path& log) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        return {};
    }
    Display display;
    display.server = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", kScreen, "-nolisten", "tcp"},
                           {}, log, ready[1]);
    close(ready[1]);
    std::string number;
    char c = 0;
    while (display.server > 0 && read(ready[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        return {};
    }
    display.name = ":" + number;
    return display;
}

// utime + stime in seconds, of a process (all its threads) or of one thread.
double CpuSeconds(const fs::path& stat) {
    std::ifstream in(stat);
    std::string line;
    std::getline(in, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return 0.0;
    }
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    double ticks = 0.0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number >= 14) {
            ticks += std::strtod(field.c_str(), nullptr);
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::uint64_t Presents(const fs::path& counter) {
    std::uint64_t count = 0;
    std::ifstream in(counter, std::ios::binary);
    in.read(reinterpret_cast<char*>(&count), sizeof count);
    return count;
}

struct Sample {
    double time = 0;
    double process = 0;
    double mainThread = 0;
    double server = 0;
    std::uint64_t presents = 0;
};

struct Side {
    const char* name;
    Display display;
    pid_t pid = -1;
    fs::path counter;
    Sample from;
    Sample to;

    Sample Take() const {
        const fs::path proc = "/proc/" + std::to_string(pid);
        return {Now(), CpuSeconds(proc / "stat"),
                CpuSeconds(proc / "task" / std::to_string(pid) / "stat"),
                CpuSeconds("/proc/" + std::to_string(display.server) + "/stat"), Presents(counter)};
    }
};

struct Figures {
    double cpuPerMinute = 0;  // the process's CPU-seconds a wall minute
    double serverPerMinute = 0;
    double fps = 0;
    double mainMsPerFrame = 0;
};

Figures Between(const Sample& a, const Sample& b) {
    const double wall = b.time - a.time;
    const double frames = static_cast<double>(b.presents - a.presents);
    return {(b.process - a.process) * 60.0 / wall, (b.server - a.server) * 60.0 / wall,
            frames / wall, frames > 0 ? (b.mainThread - a.mainThread) * 1e3 / frames : 0.0};
}

void PrintPhase(const char* phase, double seconds, const Figures& reference, const Figures& game) {
    std::printf("  %s, %.0f s:\n", phase, seconds);
    for (const auto& [name, f] :
         {std::pair{"reference (SDL2 clear + present)", reference}, std::pair{"slicefall", game}}) {
        std::printf(
            "    %-33s %6.2f CPU-s a minute, %5.1f fps, main thread %5.2f ms a frame, display "
            "server %5.2f CPU-s a minute\n",
            name, f.cpuPerMinute, f.fps, f.mainMsPerFrame, f.serverPerMinute);
    }
    std::printf("    ratio slicefall / reference: %.2f (with the display servers: %.2f)\n",
                game.cpuPerMinute / reference.cpuPerMinute,
                (game.cpuPerMinute + game.serverPerMinute) /
                    (reference.cpuPerMinute + reference.serverPerMinute));
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one;
    std::string five;
    std::string fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void Stop(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

int Run(const fs::path& work, int round, double popupSeconds, double seconds) {
    // The pop-up is claimed once its phase is measured.
    const double claimAt = kSettleSeconds + popupSeconds + 0.2;
    const fs::path input = work / "claim.txt";
    std::ofstream(input) << claimAt << " down " << kClaimX << ' ' << kClaimY << '\n'
                         << claimAt + 0.1 << " up " << kClaimX << ' ' << kClaimY << '\n';
    const fs::path save = work / ("save-" + std::to_string(round) + ".db");
    fs::copy_file(SLICEFALL_SIX_CUTTER_SAVE, save, fs::copy_options::overwrite_existing);
    const double total = claimAt + kSettleSeconds + seconds + 30.0;

    Side sides[] = {{"reference", {}, -1, work / "reference.count", {}, {}},
                    {"slicefall", {}, -1, work / "slicefall.count", {}, {}}};
    for (Side& side : sides) {
        side.display = StartDisplay(work / (std::string(side.name) + "-display.txt"));
        if (side.display.server <= 0 || side.display.name.empty()) {
            std::cerr << "window_frame_bench: cannot start Xvfb\n";
            return 1;
        }
        std::ofstream(side.counter, std::ios::binary).write("\0\0\0\0\0\0\0\0", 8);
    }
    const auto env = [](const Side& side) {
        return std::vector<std::string>{"DISPLAY=" + side.display.name,
                                        std::string("LD_PRELOAD=") + SLICEFALL_PRESENT_COUNTER,
                                        "SLICEFALL_PRESENT_COUNT_FILE=" + side.counter.string()};
    };
    sides[0].pid = Spawn({SLICEFALL_REFERENCE}, env(sides[0]), work / "reference.txt");
    char seconds_[32];
    std::snprintf(seconds_, sizeof seconds_, "%.0f", total);
    sides[1].pid =
        Spawn({SLICEFALL_GAME, "--save", save.string(), "--input", input.string(), "--seconds",
               seconds_, "--screenshot", SLICEFALL_PICTURES_DIR "/window-frame-bench-last.png"},
              env(sides[1]), work / "slicefall.txt");

    const double start = Now();
    Sleep(kSettleSeconds);
    for (Side& side : sides) {
        side.from = side.Take();
    }
    Sleep(popupSeconds);
    Figures popup[2];
    for (int i = 0; i < 2; ++i) {
        sides[i].to = sides[i].Take();
        popup[i] = Between(sides[i].from, sides[i].to);
    }
    Sleep(std::max(0.0, claimAt + kSettleSeconds - (Now() - start)));
    for (Side& side : sides) {
        side.from = side.Take();
    }
    Sleep(seconds);
    Figures playing[2];
    for (int i = 0; i < 2; ++i) {
        sides[i].to = sides[i].Take();
        playing[i] = Between(sides[i].from, sides[i].to);
    }
    const std::string load = LoadAverage();
    bool ended = false;
    for (Side& side : sides) {
        int status = 0;
        ended = ended || waitpid(side.pid, &status, WNOHANG) != 0;
        Stop(side.pid);
        Stop(side.display.server);
    }
    if (ended || playing[0].fps <= 0 || playing[1].fps <= 0) {
        for (const char* log : {"reference.txt", "slicefall.txt"}) {
            std::ifstream printed(work / log);
            std::cerr << "window_frame_bench: " << log << ":\n" << printed.rdbuf() << '\n';
        }
        return 1;
    }
    std::ifstream renderer(work / "reference.txt");
    std::string line;
    std::getline(renderer, line);
    std::printf("window frame, 540x960, run %d (%s; load average %s)\n", round + 1, line.c_str(),
                load.c_str());
    PrintPhase("Welcome Back pop-up up", popupSeconds, popup[0], popup[1]);
    PrintPhase("playing", seconds, playing[0], playing[1]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 30.0;
    double popupSeconds = 10.0;
    int runs = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::max(1.0, std::atof(argv[++i]));
        } else if (arg == "--popup-seconds" && i + 1 < argc) {
            popupSeconds = std::max(1.0, std::atof(argv[++i]));
        } else if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (!arg.starts_with("--benchmark_")) {  // what `make bench` gives every bench
            std::cerr << "usage: " << argv[0] << " [--seconds N] [--popup-seconds N] [--runs N]\n";
            return 2;
        }
    }
    char pattern[] = "/tmp/slicefall-window-frame-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::cerr << "window_frame_bench: cannot make a work folder\n";
        return 1;
    }
    const fs::path work = pattern;
    int failed = 0;
    for (int round = 0; round < runs && failed == 0; ++round) {
        failed = Run(work, round, popupSeconds, seconds);
    }
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return failed;
}
