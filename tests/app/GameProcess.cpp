/*
 * Starts the game with fork and execv, while a reader thread cuts its stdout into timestamped
 * lines. The reader and the callers share _lines under _mutex. Wait reaps the child, then joins
 * the reader; _waited lets later calls return the stored result and keeps the destructor from
 * signalling a reaped pid.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace slicefall::testing {

GameProcess::GameProcess(const std::filesystem::path& game, const std::vector<std::string>& args,
                         const std::filesystem::path& log, OnLine onLine)
    : _onLine(std::move(onLine)) {
    // The argv pointers lead into program and copies, which must stay unchanged until execv. All
    // is built before the fork, so the child need not allocate.
    std::string program = game.string();
    std::vector<std::string> copies = args;
    std::vector<char*> argv{program.data()};
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (err < 0) {
        throw std::runtime_error("cannot write " + log.string());
    }
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(err);
        throw std::runtime_error("pipe failed");
    }
    // A failed execv shows up as exit code 127 from Wait, not as an exception here. The parent
    // closes its own write end, or the reader would never meet the end of the pipe.
    _pid = ::fork();
    if (_pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(err);
    ::close(out[1]);
    if (_pid < 0) {
        ::close(out[0]);
        throw std::runtime_error("fork failed");
    }
    _reader = std::thread([this, fd = out[0]] { Read(fd); });
}

GameProcess::~GameProcess() {
    if (!_waited) {
        Kill();
        Wait();
    }
}

GameProcess::Clock::time_point GameProcess::Kill() {
    // Taken before the signal, so the kill cannot have come earlier than the time returned.
    const Clock::time_point now = Clock::now();
    ::kill(_pid, SIGKILL);
    return now;
}

GameProcess::End GameProcess::Wait() {
    if (_waited) {
        return _end;
    }
    int status = 0;
    rusage usage{};
    while (::wait4(_pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("wait4 failed");
        }
    }
    _reader.join();
    _waited = true;
    _end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    _end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    _end.peakRssKiB = usage.ru_maxrss;
    return _end;
}

long GameProcess::StatusKiB(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(_pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == field + ":") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
}

std::vector<GameProcess::Line> GameProcess::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

void GameProcess::Read(int fd) {
    std::string pending;
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        const Clock::time_point arrived = Clock::now();
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t start = 0;
        // With "ab\ncd" pending, "ab" becomes a line and "cd" stays for the next read. Text
        // without a final newline is not reported.
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos;
             start = end + 1) {
            Line line{arrived, pending.substr(start, end - start)};
            // Called without the lock, so the callback may use Lines, which does not hold this
            // line yet.
            if (_onLine) {
                _onLine(*this, line);
            }
            std::lock_guard lock(_mutex);
            _lines.push_back(std::move(line));
        }
        pending.erase(0, start);
    }
    ::close(fd);
}

}  // namespace slicefall::testing
