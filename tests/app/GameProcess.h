#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace slicefall::testing {

// The built game as a child process (no shell between): what it prints on stdout is read line
// by line as it comes, each line with the moment it arrived; stderr goes to a log file.
class GameProcess {
  public:
    using Clock = std::chrono::steady_clock;
    struct Line {
        Clock::time_point arrived;
        std::string text;
    };
    // Called on the reading thread as each line arrives, while the game runs on.
    using OnLine = std::function<void(const GameProcess& game, const Line& line)>;

    struct End {
        bool killed = false;
        // The exit status of a game that ended by itself; -1 after any other signal.
        int exitCode = -1;
        // The largest resident set the game had, from the kernel's account of it.
        long peakRssKiB = 0;
    };

    // Throws std::runtime_error when the game cannot be started.
    GameProcess(const std::filesystem::path& game, const std::vector<std::string>& args,
                const std::filesystem::path& log, OnLine onLine = {});
    // A game still running is killed.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t Pid() const { return _pid; }
    // A size the kernel keeps for the running game ("VmRSS", "VmHWM": its resident set now and
    // at its largest), in KiB; 0 once it is gone.
    long StatusKiB(const std::string& field) const;
    // Sends SIGKILL; returns the moment just before it went.
    Clock::time_point Kill();
    // Waits for the game to end and for its last line to be read.
    End Wait();
    // Every line read so far; complete after Wait.
    std::vector<Line> Lines() const;

  private:
    void Read(int fd);

    pid_t _pid = -1;
    bool _waited = false;
    End _end;
    OnLine _onLine;
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    std::thread _reader;
};

}  // namespace slicefall::testing
