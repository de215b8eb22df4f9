// What the window game costs while nobody can see it: the game with six cutters (a copy of the
// level-12 save) in a window on a virtual display, its CPU time (every thread, the software
// rasteriser's included) over stretches shown and stretches unmapped, in turn, with the presents
// counted in each. Unmapping is how a display without a window manager hides a window.
//   window_hidden_bench [--rounds N] [--seconds S] [--game PATH]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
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

// Spawns the game on an X display with a preloaded present counter, finds its window with xdotool,
// then alternates measured stretches with the window mapped and unmapped. CPU time comes from the
// child's /proc entry and presents from a file shared with the counter. Both are running totals,
// so each stretch is the difference between two readings. The medians, spreads and per-round
// ratios are printed before the child is stopped and its work folder removed.
extern char** environ;

#include "../window_support/BenchProcess.h"

namespace {

using slicefall::bench::Median;
using slicefall::bench::Pointers;
using slicefall::bench::Sleep;

constexpr int kDefaultRounds = 3;
constexpr double kDefaultSeconds = 8.0;
// Slept once, after the window is found, so that start-up work stays out of the first shown
// stretch.
constexpr double kWarmUpSeconds = 4.0;
// The game sees an unmap or a map at its next frame; this lets it settle.
constexpr double kSettleSeconds = 0.5;

// utime + stime of the process and all its threads, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The command name may hold spaces; the fields are counted after its closing parenthesis.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return -1.0;
    }
    // Skipping the parenthesis and the space after it makes the first token field 3, the process
    // state. In "12 (a b) S 1 ..." the stream starts at "S", which is why the index below starts
    // at 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            utime = std::atoll(field.c_str());
        } else if (index == 15) {
            stime = std::atoll(field.c_str());
            break;
        }
    }
    // The kernel counts in clock ticks: at 100 ticks a second, utime 250 and stime 50 give 3.0
    // seconds.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// What the counter keeps in the file's first eight bytes.
std::uint64_t Presents(const std::filesystem::path& log) {
    // Stays zero when the file cannot be opened.
    std::uint64_t count = 0;
    std::ifstream(log, std::ios::binary).read(reinterpret_cast<char*>(&count), sizeof count);
    return count;
}

// Runs a shell command and returns what it printed, blocking until it ends, so xdotool's --sync
// also holds up the caller. Trailing newlines and spaces go, which lets a window id be pasted into
// the next command. Empty when the command printed nothing or could not be started.
std::string Run(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) {
        output.pop_back();
    }
    return output;
}

struct Stretch {
    double cpuPerMinute;
    double presentsPerSecond;
};

// CPU-seconds a minute and presents a second over the next `seconds`.
Stretch Measure(pid_t pid, const std::filesystem::path& log, double seconds) {
    const double cpu = CpuSeconds(pid);
    const std::uint64_t presents = Presents(log);
    const auto start = std::chrono::steady_clock::now();
    Sleep(seconds);
    // The sleep may overrun, so the rates divide by the time that really passed, not by the
    // requested seconds.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 2 CPU-seconds over 8 seconds of wall time become 15 a minute. Several busy threads can push
    // this above 60.
    return {(CpuSeconds(pid) - cpu) / wall * 60.0,
            static_cast<double>(Presents(log) - presents) / wall};
}

void PrintRow(const char* name, const std::vector<Stretch>& stretches) {
    std::vector<double> cpu;
    std::vector<double> presents;
    for (const Stretch& s : stretches) {
        cpu.push_back(s.cpuPerMinute);
        presents.push_back(s.presentsPerSecond);
    }
    // The iterators are dereferenced below, so there must be at least one stretch; main keeps
    // rounds at 1 or more.
    const auto [low, high] = std::minmax_element(cpu.begin(), cpu.end());
    std::printf("  %-8s %6.2f CPU-s a minute (min %.2f, max %.2f)   %5.1f presents a second\n",
                name, Median(cpu), *low, *high, Median(presents));
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = kDefaultRounds;
    double seconds = kDefaultSeconds;
    std::string game = SLICEFALL_GAME;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            // Text that is no number reads as 0 and is raised to 1.
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::max(1.0, std::atof(argv[++i]));
        } else if (arg == "--game" && i + 1 < argc) {
            game = argv[++i];
        } else if (!arg.starts_with("--benchmark_")) {  // what `make bench` gives every bench
            std::cerr << "usage: " << argv[0] << " [--rounds N] [--seconds S] [--game PATH]\n";
            return 2;
        }
    }
    // Without a display this replaces the process and main starts over with the same arguments, so
    // it comes before anything is created that would need cleaning up.
    if (!slicefall::bench::RunUnderVirtualDisplayIfNone("window_hidden_bench", argc, argv)) {
        return 1;
    }
    // An inherited driver choice could keep the game off X11, where xdotool looks for its window.
    // It must go before the environment is copied below.
    unsetenv("SDL_VIDEODRIVER");
    char pattern[] = "/tmp/slicefall-window-hidden-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::cerr << "window_hidden_bench: cannot make a work folder\n";
        return 1;
    }
    const std::filesystem::path work = pattern;
    const std::filesystem::path save = work / "save.db";
    const std::filesystem::path log = work / "presents";
    // The game runs on a copy, so its writes do not change the save the next run starts from.
    std::filesystem::copy_file(SLICEFALL_SIX_CUTTER_SAVE, save);
    // The length is explicit because the literal starts with a zero byte and would otherwise count
    // as empty.
    std::ofstream(log, std::ios::binary).write("\0\0\0\0\0\0\0\0", 8);

    std::vector<std::string> args = {game, "--save", save.string()};
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        env.emplace_back(*entry);
    }
    env.push_back(std::string("LD_PRELOAD=") + SLICEFALL_PRESENT_COUNTER);
    env.push_back("SLICEFALL_PRESENT_COUNT_FILE=" + log.string());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // These point into the strings of args and env, so neither list may change until the spawn is
    // done.
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    pid_t child = 0;
    // posix_spawn does not search PATH, so the game must be given as a path. It returns an error
    // number instead of setting errno.
    const int spawned = posix_spawn(&child, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::cerr << "window_hidden_bench: cannot start " << game << '\n';
        return 1;
    }
    // The search waits for a window to appear, and the timeout ends that wait after 30 seconds,
    // leaving the result empty.
    const std::string window =
        Run("timeout 30 xdotool search --sync --pid " + std::to_string(child) + " | head -n 1");
    int result = 0;
    if (window.empty()) {
        std::cerr << "window_hidden_bench: the game showed no window\n";
        result = 1;
    } else {
        Sleep(kWarmUpSeconds);
        std::vector<Stretch> shown;
        std::vector<Stretch> hidden;
        for (int round = 0; round < rounds; ++round) {
            shown.push_back(Measure(child, log, seconds));
            Run("xdotool windowunmap --sync " + window);
            Sleep(kSettleSeconds);
            hidden.push_back(Measure(child, log, seconds));
            Run("xdotool windowmap --sync " + window);
            Sleep(kSettleSeconds);
        }
        std::printf("window game, six cutters, %d rounds of %.0f s shown then %.0f s unmapped on %s\n",
                    rounds, seconds, seconds, std::getenv("DISPLAY"));
        PrintRow("shown", shown);
        PrintRow("hidden", hidden);
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            // Each hidden stretch is compared with the shown one just before it, so slow drift in
            // the machine's load largely cancels out. 3 against 12 CPU-seconds a minute gives
            // 0.25.
            ratios.push_back(hidden[round].cpuPerMinute / shown[round].cpuPerMinute);
        }
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        std::printf("  ratio hidden / shown CPU: %.3f (min %.3f, max %.3f over the rounds)\n",
                    Median(ratios), *low, *high);
    }
    // Also reached when no window appeared. Waiting for the child to exit comes before the
    // removal, so the game is no longer using the folder.
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    return result;
}
