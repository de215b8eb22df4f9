// How long the game takes from its process start to its first frame on screen, next to a bare
// SDL2 program that opens the same window and presents once. Both run in turn, many times, on
// one display (a virtual one when there is none); the first present of each is caught by a
// preloaded probe that reports the clock and ends the process.
//   window_start_bench [--runs N]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

#include "../window_support/BenchProcess.h"

namespace {

using slicefall::bench::Median;
using slicefall::bench::Now;
using slicefall::bench::Pointers;

constexpr int kDefaultRuns = 30;
constexpr int kProbeFd = 3;

std::vector<std::string> ProbedEnvironment() {
    std::vector<std::string> env;
    std::string preload = std::string("LD_PRELOAD=") + SLICEFALL_PRESENT_PROBE;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view value = *entry;
        if (value.starts_with("LD_PRELOAD=")) {
            preload += ":" + std::string(value.substr(std::strlen("LD_PRELOAD=")));
        } else if (!value.starts_with("SLICEFALL_PRESENT_PROBE_FD=")) {
            env.emplace_back(value);
        }
    }
    env.push_back(preload);
    env.push_back("SLICEFALL_PRESENT_PROBE_FD=" + std::to_string(kProbeFd));
    return env;
}

// Seconds from the spawn to the first present, or nothing when the program ended without one
// (its output is then in the log file).
std::optional<double> TimeToFirstPresent(std::vector<std::string> args,
                                         const std::filesystem::path& log) {
    int probe[2];
    // Close-on-exec: the child keeps only the copy made at kProbeFd.
    if (pipe2(probe, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, probe[1], kProbeFd);
    std::vector<std::string> env = ProbedEnvironment();
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    pid_t child = 0;
    const double start = Now();
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(probe[1]);
    std::string reported;
    if (spawned == 0) {
        char buffer[64];
        ssize_t got = 0;
        while ((got = read(probe[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
            reported.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    close(probe[0]);
    if (reported.empty()) {
        return std::nullopt;
    }
    return std::strtod(reported.c_str(), nullptr) - start;
}

void PrintRow(const char* name, const std::vector<double>& seconds) {
    const auto [low, high] = std::minmax_element(seconds.begin(), seconds.end());
    std::printf("  %-34s median %7.2f ms   (min %.2f, max %.2f)\n", name, Median(seconds) * 1e3,
                *low * 1e3, *high * 1e3);
}

struct Side {
    const char* name;
    std::vector<std::string> args;
    // The game's save, a fresh file each run as a first start has.
    bool save = false;
    std::vector<double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = kDefaultRuns;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (!arg.starts_with("--benchmark_")) {  // what `make bench` gives every bench
            std::cerr << "usage: " << argv[0] << " [--runs N]\n";
            return 2;
        }
    }
    if (!slicefall::bench::RunUnderVirtualDisplayIfNone("window_start_bench", argc, argv)) {
        return 1;
    }
    unsetenv("SDL_VIDEODRIVER");

    char pattern[] = "/tmp/slicefall-window-start-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::cerr << "window_start_bench: cannot make a work folder\n";
        return 1;
    }
    const std::filesystem::path work = pattern;
    // The probe ends each run at its first present; the frame limit only bounds a run that
    // never presents.
    std::vector<Side> sides = {
        {"reference (SDL2, window + present)", {SLICEFALL_REFERENCE}, false, {}},
        {"slicefall", {SLICEFALL_GAME, "--seed", "1", "--frames", "600"}, true, {}},
    };
    int failed = 0;
    // One round more than counted: the first warms the disk cache and the display.
    for (int round = 0; round <= runs && failed == 0; ++round) {
        for (Side& side : sides) {
            std::vector<std::string> args = side.args;
            if (side.save) {
                args.push_back("--save");
                args.push_back((work / ("save-" + std::to_string(round) + ".db")).string());
            }
            const std::filesystem::path log = work / "output.txt";
            const std::optional<double> seconds = TimeToFirstPresent(args, log);
            if (!seconds) {
                std::ifstream printed(log);
                std::cerr << "window_start_bench: " << side.name
                          << " ended without presenting a frame:\n"
                          << std::string(std::istreambuf_iterator<char>(printed), {}) << '\n';
                failed = 1;
                break;
            }
            if (round > 0) {
                side.seconds.push_back(*seconds);
            }
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    if (failed != 0) {
        return 1;
    }
    std::printf("window: first frame on screen after the process starts, %d runs each on %s\n",
                runs, std::getenv("DISPLAY"));
    PrintRow(sides[0].name, sides[0].seconds);
    PrintRow(sides[1].name, sides[1].seconds);
    std::printf("  ratio of the medians, slicefall / reference: %.2f\n",
                Median(sides[1].seconds) / Median(sides[0].seconds));
    return 0;
}
