/*
 * Plays the bot over every combination of data file, policy and seed, split over processes and
 * threads, and turns the samples into a CSV file, an HTML report and a summary line per file and
 * policy. main settles the options, turns a sweep into variant files and has the data checked
 * before a game starts. Each process then plays its own share, while the first also shows progress
 * from counters the running games update. The samples travel as JSON to the first process, which
 * restores the order of the games and writes the results; the others end once they have sent
 * theirs.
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
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Escaped.h"
#include "game/startup/PlayerPolicy.h"
#include "lab/LabCsv.h"
#include "lab/LabGame.h"
#include "lab/LabProcesses.h"
#include "lab/LabReport.h"
#include "lab/LabRun.h"
#include "lab/LabSamplesJson.h"
#include "lab/LabSummaryLine.h"
#include "lab/LabSweep.h"

namespace {

using Clock = std::chrono::steady_clock;

// Zero jobs and empty lists mean "not given"; main replaces them after parsing, apart from an
// empty sweep, which means that no sweep is played.
struct Options {
    std::vector<std::string> dataFiles;
    std::vector<std::string> policies;
    std::string sweep;
    std::vector<int> levels;
    int seeds = 16;
    double hours = 4.0;
    int jobs = 0;
    std::string out = "lab";
    bool png = false;
};

// "3/16 games, 1.2 game-h/s (4320× real time), 25 s left" from what the games have played so far.
std::string ProgressText(const slicefall::LabRun::Progress& progress, int games,
                         double secondsPerGame, double elapsed) {
    const double played = static_cast<double>(progress.gameMillisecondsPlayed.load()) / 1000.0;
    const double total = secondsPerGame * games;
    // No time may have passed at the first call, so the division is guarded.
    const double hoursPerSecond = elapsed > 0.0 ? played / 3600.0 / elapsed : 0.0;
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(1);
    line << progress.gamesDone.load() << '/' << games << " games, " << hoursPerSecond
         << " game-h/s (";
    // Applies to the rest of the line, so both the real-time factor and the seconds left print as
    // whole numbers.
    line.precision(0);
    line << hoursPerSecond * 3600.0 << "\u00d7 real time), ";
    if (played > 0.0) {
        // Assumes the pace so far holds: 3600 of 14400 game seconds played in 10 s leave 10800 *
        // 10 / 3600 = 30 s.
        line << (total - played) * elapsed / played << " s left";
    } else {
        line << "time left not known yet";
    }
    return line.str();
}

// One line rewritten in place on a terminal; elsewhere (a log, a pipe) a plain line now and then.
class ProgressPrinter {
  public:
    // The thread keeps a reference to progress, which must outlive the printer; games and
    // secondsPerGame are copied.
    ProgressPrinter(const slicefall::LabRun::Progress& progress, int games, double secondsPerGame)
        : _terminal(isatty(STDERR_FILENO) == 1), _thread([=, this, &progress] {
              const auto start = Clock::now();
              const auto every =
                  _terminal ? std::chrono::milliseconds(250) : std::chrono::milliseconds(5000);
              std::unique_lock<std::mutex> lock(_mutex);
              // A timeout with _stopped still false gives false and prints another line; a stop
              // gives true and ends the loop at once, without waiting out the interval. The mutex
              // is free only while the thread waits, so the destructor cannot set the flag halfway
              // through a line.
              while (!_done.wait_for(lock, every, [this] { return _stopped; })) {
                  const std::chrono::duration<double> elapsed = Clock::now() - start;
                  const std::string text =
                      ProgressText(progress, games, secondsPerGame, elapsed.count());
                  if (_terminal) {
                      // The carriage return goes back to the start of the row, and the escape
                      // sequence erases what a longer earlier text left behind it.
                      std::cerr << '\r' << text << "\033[K" << std::flush;
                  } else {
                      std::cerr << "slicefall-lab: " << text << std::endl;
                  }
              }
              // Leaves an empty row, so that the next message does not run into the last progress
              // text.
              if (_terminal) {
                  std::cerr << "\r\033[K" << std::flush;
              }
          }) {}
    ProgressPrinter(const ProgressPrinter&) = delete;
    ProgressPrinter& operator=(const ProgressPrinter&) = delete;
    ~ProgressPrinter() {
        {
            // Set under the mutex so that the change cannot fall between the thread's test of the
            // flag and its going to sleep, where the notification would be missed.
            const std::lock_guard<std::mutex> lock(_mutex);
            _stopped = true;
        }
        _done.notify_one();
        // The thread uses this object's members, so it has to end before they do; destroying a
        // std::thread that is still joinable would also terminate the program.
        _thread.join();
    }

  private:
    bool _terminal;
    std::mutex _mutex;
    std::condition_variable _done;
    bool _stopped = false;
    // Declared last because members are initialised in this order: the thread starts running at
    // once and needs the mutex, the condition and the flag to exist already.
    std::thread _thread;
};

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test because buffered text may reach the disk only now, and a failure of
    // that shows in the stream's state.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Reading through rdbuf does not touch the state of `in`, so this reports a file that could
    // not be opened; an empty file gives an empty string.
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return text.str();
}

// Written whole under a name of its own, then renamed: processes sharing a folder (MPI ranks on
// one machine) write the same bytes without tearing each other's.
void WriteFileWhole(const std::filesystem::path& path, const std::string& text, int rank) {
    // Kept beside its target so that the rename stays within one folder: rank 2 writes
    // variant-1.json.part2 first.
    const std::filesystem::path part = path.string() + ".part" + std::to_string(rank);
    WriteFile(part, text);
    std::filesystem::rename(part, path);
}

// A sweep's variants as data files of their own under <out>/variants, and what the report shows
// of them.
std::vector<slicefall::LabRun::Data> SweepData(const Options& options, int rank,
                                               slicefall::LabReport::Sweep& view) {
    const slicefall::LabSweep::Plan plan = slicefall::LabSweep::Parse(options.sweep);
    if (options.dataFiles.size() != 1) {
        throw std::runtime_error("--sweep makes its variants from one --data file");
    }
    const auto variants = slicefall::LabSweep::Make(ReadFile(options.dataFiles.front()), plan);
    const std::filesystem::path folder = std::filesystem::path(options.out) / "variants";
    std::filesystem::create_directories(folder);
    std::vector<slicefall::LabRun::Data> data;
    view.target = plan.target;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        // Numbered: the target may hold anything a file name should not.
        const std::filesystem::path file = folder / ("variant-" + std::to_string(i + 1) + ".json");
        WriteFileWhole(file, variants[i].json, rank);
        // The label, not the path, is what the samples of this variant are later matched by.
        data.push_back({variants[i].label, file.string()});
        view.variants.push_back(variants[i].label);
        // Relies on a label beginning with the target and one separating character: for the target
        // Earnings, eight characters long, the factor starts at index 9.
        view.factors.push_back(variants[i].label.substr(plan.target.size() + 1));
    }
    view.levels = options.levels;
    return data;
}

}  // namespace

int main(int argc, char** argv) {
    // Made before the command line is parsed, because the rank decides which process may report a
    // mistake in it.
    const slicefall::LabProcesses processes(argc, argv);
    const bool first = processes.Rank() == 0;
    CLI::App app{"Slicefall's balance lab: the bot on many seeds and data files at once"};
    Options options;
    app.add_option("--data", options.dataFiles,
                   "game data file, once per file to compare (default: " SLICEFALL_DEFAULT_DATA
                   ")");
    app.add_option("--seeds", options.seeds, "games per data file, seeds 1 to N")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    // From one game second to ten years of 365 days.
    app.add_option("--hours", options.hours, "game-hours each game runs (fractions allowed)")
        ->check(CLI::Range(1.0 / 3600.0, 10.0 * 365 * 24))
        ->capture_default_str();
    app.add_option("--jobs", options.jobs,
                   "games played at once (default: every game, up to four per core)")
        ->check(CLI::Range(1, 4096));
    app.add_option("--out", options.out, "folder for samples.csv and report.html")
        ->capture_default_str();
    app.add_flag("--png", options.png, "also draw the report's plots as PNG files");
    app.add_option("--policy", options.policies,
                   "how the bot plays, once per way to compare (default cheapest): " +
                       slicefall::PlayerPolicy::Choices())
        ->check([](const std::string& text) {
            // CLI11 takes an empty string as acceptance and any other text as the error to show.
            return slicefall::PlayerPolicy::Parse(text)
                       ? std::string()
                       : "must be one of " + slicefall::PlayerPolicy::Choices();
        });
    app.add_option("--sweep", options.sweep,
                   "TARGET=FROM:TO:STEPS: play copies of the --data file with TARGET (an upgrade "
                   "table's id such as Earnings, the same with .price, or a JSON pointer such as "
                   "/physics/gravity) scaled by STEPS factors from FROM to TO");
    app.add_option("--levels", options.levels,
                   "levels whose time the sweep's table and plot show (default 5 10 15 20)")
        ->check(CLI::Range(1, 100000));
    // Only the first process says what was wrong with the command line.
    if (!first) {
        app.failure_message([](const CLI::App*, const CLI::Error&) { return std::string(); });
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = first ? app.exit(e) : app.exit(e, std::cout, std::cout);
        // A request for help also arrives as a ParseError, but with status 0, so it ends normally;
        // only a real mistake aborts the other processes.
        if (status != 0 && processes.Count() > 1) {
            processes.Abort(status);
        }
        return status;
    }
    // Filled in before the sweep is prepared, so a sweep without --data works on the default file.
    if (options.dataFiles.empty()) {
        options.dataFiles.push_back(SLICEFALL_DEFAULT_DATA);
    }
    if (options.policies.empty()) {
        options.policies.push_back("cheapest");
    }
    if (options.levels.empty()) {
        options.levels = {5, 10, 15, 20};
    }
    try {
        // The samples of a data file are told apart by its name.
        for (std::size_t i = 0; i < options.dataFiles.size(); ++i) {
            // Searches only the entries before this one; find returns the end of that range when
            // the name is new.
            if (std::find(options.dataFiles.begin(), options.dataFiles.begin() + i,
                          options.dataFiles[i]) != options.dataFiles.begin() + i) {
                throw std::runtime_error("--data names " + options.dataFiles[i] + " twice");
            }
        }
        for (std::size_t i = 0; i < options.policies.size(); ++i) {
            if (std::find(options.policies.begin(), options.policies.begin() + i,
                          options.policies[i]) != options.policies.begin() + i) {
                throw std::runtime_error("--policy names " + options.policies[i] + " twice");
            }
        }
        std::vector<slicefall::PlayerPolicy> policies;
        for (const std::string& name : options.policies) {
            // Each name given on the command line has already passed Parse in the option's check,
            // so the result is dereferenced without another test.
            policies.push_back(*slicefall::PlayerPolicy::Parse(name));
        }
        std::optional<slicefall::LabReport::Sweep> sweep;
        std::vector<slicefall::LabRun::Data> data;
        if (!options.sweep.empty()) {
            // emplace creates the view that SweepData fills in. Without a sweep the optional stays
            // empty and goes to the report that way.
            data = SweepData(options, processes.Rank(), sweep.emplace());
        } else {
            for (const std::string& file : options.dataFiles) {
                data.push_back({file, file});
            }
        }
        // A table the game would refuse stops the lab before any game starts.
        std::vector<std::string> paths;
        for (const slicefall::LabRun::Data& file : data) {
            paths.push_back(file.path);
        }
        slicefall::LabRun::CheckData(paths);
        const double seconds = options.hours * 3600.0;
        // 16 seeds with 2 data files and 3 policies make 96 games over all processes together.
        const int games = options.seeds * static_cast<int>(data.size() * policies.size());
        const slicefall::LabRun::Share share{processes.Rank(), processes.Count()};
        // Counts this process's own games, which set its thread count and the total in the
        // progress line.
        int mine = 0;
        for (int game = 0; game < games; ++game) {
            mine += share.Mine(static_cast<std::size_t>(game)) ? 1 : 0;
        }
        if (options.jobs == 0) {
            // Games of one run take about as long as each other, so a few more threads than
            // cores finish sooner than a second round that plays the last games alone. The
            // processes on one machine share its cores.
            const long long cores = std::max<long long>(
                1, std::thread::hardware_concurrency() / processes.OnThisMachine());
            // With 8 cores, 3 games get 8 threads, 16 games get 16, and 100 games get 32.
            options.jobs = static_cast<int>(std::clamp<long long>(mine, cores, 4 * cores));
        }
        slicefall::LabRun::Progress progress;
        const auto start = Clock::now();
        std::vector<slicefall::LabRun::Game> played;
        {
            // The inner scope ends the printer, clearing its row and joining its thread, before
            // anything else is written. This also happens when Run throws, and progress, declared
            // outside, is still there for the thread's last read.
            std::optional<ProgressPrinter> printer;
            if (first) {
                printer.emplace(progress, mine, seconds);
            }
            played = slicefall::LabRun::Run(data, policies, options.seeds, seconds, options.jobs,
                                            progress, share);
        }
        // Every process sends its games' samples to the first, which puts each game back in
        // its place: the same samples, in the same order, as one process alone.
        std::vector<slicefall::LabSample> ownSamples;
        // The index runs over the games of all processes, so Mine picks out those whose samples
        // this one has to send.
        for (std::size_t i = 0; i < played.size(); ++i) {
            if (share.Mine(i)) {
                ownSamples.insert(ownSamples.end(), played[i].result.samples.begin(),
                                  played[i].result.samples.end());
            }
        }
        const std::vector<std::string> sent =
            processes.GatherToFirst(slicefall::LabSamplesJson::Write(ownSamples));
        if (!first) {
            return 0;
        }
        std::vector<std::vector<slicefall::LabSample>> byProcess;
        for (const std::string& text : sent) {
            byProcess.push_back(slicefall::LabSamplesJson::Read(text));
        }
        // For each process, how many of its samples have been put in place so far.
        std::vector<std::size_t> read(byProcess.size(), 0);
        std::vector<slicefall::LabSample> samples;
        for (std::size_t i = 0; i < played.size(); ++i) {
            // Games are dealt out in turn: with 3 processes, game 7 comes from process 1. This
            // must agree with the split that share.Mine makes, or the samples would be looked for
            // in the wrong list.
            const std::size_t from = i % byProcess.size();
            const slicefall::LabRun::Game& game = played[i];
            std::vector<slicefall::LabSample>& list = byProcess[from];
            // A process sends its games in ascending order, each game's samples together, so the
            // run at the cursor belongs to this game as long as file, policy and seed match. A
            // game without samples leaves the cursor where it is. Refusing repeated files and
            // policies earlier keeps these three keys distinct between games.
            while (read[from] < list.size() && list[read[from]].dataFile == game.dataFile &&
                   list[read[from]].policy == game.policy && list[read[from]].seed == game.seed) {
                samples.push_back(std::move(list[read[from]++]));
            }
        }
        // Covers playing, gathering and ordering, but not the writing of the files below.
        const std::chrono::duration<double> wall = Clock::now() - start;

        const std::filesystem::path out(options.out);
        std::filesystem::create_directories(out);
        WriteFile(out / "samples.csv", slicefall::LabCsv::Text(samples));
        std::cerr << "slicefall-lab: wrote " << (out / "samples.csv").string() << '\n';
        WriteFile(out / "report.html", slicefall::LabReport::Html(samples, sweep));
        std::cerr << "slicefall-lab: wrote " << (out / "report.html").string() << '\n';
        if (options.png) {
            for (const auto& file : slicefall::LabReport::Png(samples, out)) {
                std::cerr << "slicefall-lab: wrote " << file.string() << '\n';
            }
        }
        // A single series needs no name in front of its summary line.
        const bool named = data.size() > 1 || policies.size() > 1;
        for (const slicefall::LabRun::Data& file : data) {
            for (const slicefall::PlayerPolicy& policy : policies) {
                std::vector<slicefall::LabSample> ofSeries;
                for (const slicefall::LabSample& sample : samples) {
                    if (sample.dataFile == file.label && sample.policy == policy.name) {
                        ofSeries.push_back(sample);
                    }
                }
                // Only what differs between the series is named: the file, the policy, or both
                // joined by a dot.
                std::string name = data.size() > 1 ? file.label : std::string();
                if (policies.size() > 1) {
                    name += (name.empty() ? "" : " · ") + policy.name;
                }
                std::cout << (named ? slicefall::Escaped(name) + ": " : std::string())
                          << slicefall::LabSummaryLine::Text(ofSeries, options.seeds,
                                                             options.hours, wall.count())
                          << '\n';
            }
        }
        return 0;
    } catch (const std::exception& e) {
        if (first) {
            std::cerr << "slicefall-lab: " << slicefall::Escaped(e.what()) << '\n';
        }
        // The other processes may still be waiting for this one's samples, so returning alone is
        // not enough.
        if (processes.Count() > 1) {
            processes.Abort(1);
        }
        return 1;
    }
}
