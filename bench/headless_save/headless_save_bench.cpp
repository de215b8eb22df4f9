// What a file save costs a headless game: the bot's run with the in-memory store next to the same
// run on a fresh save file, in turn, several times. Both are whole processes, timed by the wall
// clock and by the CPU they and their threads used (the writer thread's share included), with
// the writer thread's context switches. Run it under `taskset -c 0,1` to see the game on two
// cores, where the writer competes with the game thread for them.
//   headless_save_bench [--runs N] [--seconds S] [--game PATH]
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr int kDefaultRuns = 5;
constexpr const char* kDefaultSeconds = "1800";

double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

struct Run {
    double wall = 0.0;
    double cpu = 0.0;
    double switches = 0.0;  // voluntary and involuntary, of every thread
};

// One whole run of the game, its output thrown away; false when it failed.
bool RunGame(std::vector<std::string> args, Run& run) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const double start = Now();
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        return false;
    }
    run.wall = Now() - start;
    run.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    run.switches = static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

struct Side {
    const char* name;
    bool file;
    std::vector<double> wall, cpu, switches;
};

void PrintRow(const Side& side, double gameSeconds) {
    const auto [low, high] = std::minmax_element(side.wall.begin(), side.wall.end());
    std::printf("  %-12s wall median %6.3f s (min %.3f, max %.3f) = %5.0fx real time   "
                "cpu %6.3f s   context switches %8.0f\n",
                side.name, Median(side.wall), *low, *high, gameSeconds / Median(side.wall),
                Median(side.cpu), Median(side.switches));
}

}  // namespace

int main(int argc, char** argv) {
    int runs = kDefaultRuns;
    std::string seconds = kDefaultSeconds;
    std::string game = SLICEFALL_GAME;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = argv[++i];
        } else if (arg == "--game" && i + 1 < argc) {
            game = argv[++i];
        } else if (!arg.starts_with("--benchmark_")) {  // what `make bench` gives every bench
            std::cerr << "usage: " << argv[0] << " [--runs N] [--seconds S] [--game PATH]\n";
            return 2;
        }
    }
    char pattern[] = "/tmp/slicefall-headless-save-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::cerr << "headless_save_bench: cannot make a work folder\n";
        return 1;
    }
    const std::filesystem::path work = pattern;
    std::vector<Side> sides = {{"memory store", false, {}, {}, {}}, {"file save", true, {}, {}, {}}};
    bool failed = false;
    // One round more than counted: the first warms the disk cache.
    for (int round = 0; round <= runs && !failed; ++round) {
        for (Side& side : sides) {
            const std::filesystem::path save = work / "save.db";
            std::error_code ignored;
            for (const char* suffix : {"", "-wal", "-shm"}) {
                std::filesystem::remove(save.string() + suffix, ignored);
            }
            Run run;
            if (!RunGame({game, "--headless", "--autoplay", "--seed", "1", "--seconds", seconds,
                          "--save", side.file ? save.string() : ":memory:"},
                         run)) {
                std::cerr << "headless_save_bench: the " << side.name << " run failed\n";
                failed = true;
                break;
            }
            if (round > 0) {
                side.wall.push_back(run.wall);
                side.cpu.push_back(run.cpu);
                side.switches.push_back(run.switches);
            }
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    if (failed) {
        return 1;
    }
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
    const double gameSeconds = std::strtod(seconds.c_str(), nullptr);
    std::printf("headless --autoplay --seed 1 --seconds %s, %d runs each in turn on %d cores\n",
                seconds.c_str(), runs, cores);
    PrintRow(sides[0], gameSeconds);
    PrintRow(sides[1], gameSeconds);
    std::vector<double> ratios;
    for (std::size_t i = 0; i < sides[0].wall.size(); ++i) {
        ratios.push_back(sides[1].wall[i] / sides[0].wall[i]);
    }
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("  ratio file / memory: wall %.3f (min %.3f, max %.3f over the rounds), cpu %.3f\n",
                Median(sides[1].wall) / Median(sides[0].wall), *low, *high,
                Median(sides[1].cpu) / Median(sides[0].cpu));
    return 0;
}
