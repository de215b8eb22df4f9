#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace slicefall {

// The platform log: every line is kept for tests to read; some can also be echoed to stderr.
// Control characters in a line are kept and shown escaped (Escaped), one line per line.
class Log {
  public:
    // Info lines are diagnostics ("Clicked" at every tap); warnings and errors are problems.
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };
    // Which lines are also written to stderr as they come.
    enum class Echo { None, Problems, Everything };

    void Info(std::string text) { Write(Level::Info, std::move(text)); }
    void Warning(std::string text) { Write(Level::Warning, std::move(text)); }
    void Error(std::string text) { Write(Level::Error, std::move(text)); }
    void Write(Level level, std::string text);

    const std::deque<Line>& Lines() const { return _lines; }
    bool Contains(std::string_view fragment) const;
    std::size_t Count(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

    void SetEcho(Echo echo) { _echo = echo; }
    // Long runs keep only the newest lines.
    static constexpr std::size_t MAX_LINES = 10000;

  private:
    bool Echoes(Level level) const;

    std::deque<Line> _lines;
    Echo _echo = Echo::None;
};

}  // namespace slicefall
