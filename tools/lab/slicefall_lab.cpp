/*
 * Command line program that plays the bot's games and writes their samples and a report. main
 * parses the options, checks the data files, runs the games while a printer thread reports on
 * them, then writes the files and prints one summary line per data file. The game threads and the
 * printer share only the atomic counters in Progress. Progress and messages go to stderr, so
 * stdout carries just the summary lines. Errors after parsing arrive as exceptions at the end of
 * main, which returns 1.
 */
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lab/LabCsv.h"
#include "lab/LabGame.h"
#include "lab/LabReport.h"
#include "lab/LabRun.h"
#include "lab/LabSummaryLine.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::vector<std::string> dataFiles;
    int seeds = 16;
    double hours = 4.0;
    // 0 stands for "not given"; main then works out a number. The option itself accepts only 1 and
    // up.
    int jobs = 0;
    std::string out = "lab";
    bool png = false;
};

// "3/16 games, 1.2 game-h/s (4320× real time), 25 s left" from what the games have played so far.
std::string ProgressText(const slicefall::LabRun::Progress& progress, int games,
                         double secondsPerGame, double elapsed) {
    const double played = static_cast<double>(progress.gameMillisecondsPlayed.load()) / 1000.0;
    const double total = secondsPerGame * games;
    // Say 16 games of 4 hours, 230400 s in all, have played 57600 s after 10 s. That is 1.6
    // game-hours per second, 5760 times real time, and the 172800 s left take 30 s more.
    const double hoursPerSecond = elapsed > 0.0 ? played / 3600.0 / elapsed : 0.0;
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(1);
    line << progress.gamesDone.load() << '/' << games << " games, " << hoursPerSecond
         << " game-h/s (";
    line.precision(0);
    line << hoursPerSecond * 3600.0 << "\u00d7 real time), ";
    // Before the first report of time played, the estimate would divide by 0.
    if (played > 0.0) {
        line << (total - played) * elapsed / played << " s left";
    } else {
        line << "time left not known yet";
    }
    return line.str();
}

// One line rewritten in place on a terminal; elsewhere (a log, a pipe) a plain line now and then.
class ProgressPrinter {
  public:
    // The thread holds `progress` by reference, so it must outlive the printer; the other
    // arguments are copied.
    ProgressPrinter(const slicefall::LabRun::Progress& progress, int games, double secondsPerGame)
        : _terminal(isatty(STDERR_FILENO) == 1), _thread([=, this, &progress] {
              const auto start = Clock::now();
              const auto every =
                  _terminal ? std::chrono::milliseconds(250) : std::chrono::milliseconds(5000);
              std::unique_lock<std::mutex> lock(_mutex);
              // wait_for gives back the predicate's value: false when the interval has passed, so
              // a line is printed, and true once the destructor has asked to stop, without waiting
              // out the interval.
              while (!_done.wait_for(lock, every, [this] { return _stopped; })) {
                  const std::chrono::duration<double> elapsed = Clock::now() - start;
                  const std::string text =
                      ProgressText(progress, games, secondsPerGame, elapsed.count());
                  if (_terminal) {
                      // Goes back to the line's start, then clears what a longer earlier text left
                      // behind.
                      std::cerr << '\r' << text << "\033[K" << std::flush;
                  } else {
                      std::cerr << "slicefall-lab: " << text << std::endl;
                  }
              }
              if (_terminal) {
                  // Leaves an empty line for the messages that follow.
                  std::cerr << "\r\033[K" << std::flush;
              }
          }) {}
    ProgressPrinter(const ProgressPrinter&) = delete;
    ProgressPrinter& operator=(const ProgressPrinter&) = delete;
    ~ProgressPrinter() {
        {
            // Set under the lock, so the change can't slip in between the thread's look at the
            // flag and its wait, where the notification would be lost.
            const std::lock_guard<std::mutex> lock(_mutex);
            _stopped = true;
        }
        _done.notify_one();
        // The thread uses this object's members, so it has to end before they are destroyed.
        _thread.join();
    }

  private:
    bool _terminal;
    std::mutex _mutex;
    std::condition_variable _done;
    bool _stopped = false;
    // Last on purpose: members are initialised in this order, and the thread uses all those above
    // as soon as it starts.
    std::thread _thread;
};

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the check, because buffered text may fail to reach the disk only now.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Slicefall's balance lab: the bot on many seeds and data files at once"};
    Options options;
    app.add_option("--data", options.dataFiles,
                   "game data file, once per file to compare (default: " SLICEFALL_DEFAULT_DATA
                   ")");
    app.add_option("--seeds", options.seeds, "games per data file, seeds 1 to N")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    app.add_option("--hours", options.hours, "game-hours each game runs (fractions allowed)")
        ->check(CLI::Range(1.0 / 3600.0, 10.0 * 365 * 24))
        ->capture_default_str();
    app.add_option("--jobs", options.jobs,
                   "games played at once (default: every game, up to four per core)")
        ->check(CLI::Range(1, 4096));
    app.add_option("--out", options.out, "folder for samples.csv and report.html")
        ->capture_default_str();
    app.add_flag("--png", options.png, "also draw the report's plots as PNG files");
    CLI11_PARSE(app, argc, argv);
    // Filled in after parsing, so the default isn't added to files named on the command line.
    if (options.dataFiles.empty()) {
        options.dataFiles.push_back(SLICEFALL_DEFAULT_DATA);
    }
    if (options.jobs == 0) {
        // Games of one run take about as long as each other, so a few more threads than cores
        // finish sooner than a second round that plays the last games alone.
        const long long cores = std::max(1u, std::thread::hardware_concurrency());
        const long long games = static_cast<long long>(options.seeds) *
                                static_cast<long long>(options.dataFiles.size());
        // On 8 cores, 16 games get 16 threads and 100 games get 32. 4 games give 8 here, which
        // LabRun::Run cuts down to 4.
        options.jobs = static_cast<int>(std::clamp(games, cores, 4 * cores));
    }
    try {
        // The samples of a data file are told apart by its name.
        for (std::size_t i = 0; i < options.dataFiles.size(); ++i) {
            // Looks only at the entries before this one; finding nothing returns the end of that
            // range.
            if (std::find(options.dataFiles.begin(), options.dataFiles.begin() + i,
                          options.dataFiles[i]) != options.dataFiles.begin() + i) {
                throw std::runtime_error("--data names " + options.dataFiles[i] + " twice");
            }
        }
        // A table the game would refuse stops the lab before any game starts.
        slicefall::LabRun::CheckData(options.dataFiles);
        const double seconds = options.hours * 3600.0;
        // Counts the games of all data files, for the progress line; the summary lines count per
        // file.
        const int games = options.seeds * static_cast<int>(options.dataFiles.size());
        slicefall::LabRun::Progress progress;
        const auto start = Clock::now();
        std::vector<slicefall::LabRun::Game> played;
        {
            // The block ends the printer, and joins its thread, before anything else is written to
            // stderr. That also holds when Run throws, so the error message gets a line of its
            // own.
            const ProgressPrinter printer(progress, games, seconds);
            played = slicefall::LabRun::Run(options.dataFiles, options.seeds, seconds, options.jobs,
                                            progress);
        }
        const std::chrono::duration<double> wall = Clock::now() - start;

        std::vector<slicefall::LabSample> samples;
        for (slicefall::LabRun::Game& game : played) {
            // Keeps the order of Run: data file, then seed.
            samples.insert(samples.end(), game.result.samples.begin(), game.result.samples.end());
        }
        const std::filesystem::path out(options.out);
        // Makes parent folders as well and accepts a folder that is already there.
        std::filesystem::create_directories(out);
        WriteFile(out / "samples.csv", slicefall::LabCsv::Text(samples));
        std::cerr << "slicefall-lab: wrote " << (out / "samples.csv").string() << '\n';
        WriteFile(out / "report.html", slicefall::LabReport::Html(samples));
        std::cerr << "slicefall-lab: wrote " << (out / "report.html").string() << '\n';
        if (options.png) {
            // Looked up beside the default data file, whatever --data names.
            const std::filesystem::path font =
                std::filesystem::path(SLICEFALL_DEFAULT_DATA).parent_path() / "fonts" /
                "DejaVuSans.ttf";
            for (const auto& file : slicefall::LabReport::Png(samples, out, font.string())) {
                std::cerr << "slicefall-lab: wrote " << file.string() << '\n';
            }
        }
        // Each file had one game per seed, so options.seeds is its number of games. The wall time
        // is that of the whole run, the same on each line.
        for (const std::string& file : options.dataFiles) {
            std::vector<slicefall::LabSample> ofFile;
            for (const slicefall::LabSample& sample : samples) {
                if (sample.dataFile == file) {
                    ofFile.push_back(sample);
                }
            }
            std::cout << (options.dataFiles.size() > 1 ? file + ": " : std::string())
                      << slicefall::LabSummaryLine::Text(ofFile, options.seeds, options.hours,
                                                         wall.count())
                      << '\n';
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "slicefall-lab: " << e.what() << '\n';
        return 1;
    }
}
