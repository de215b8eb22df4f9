#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace slicefall {

// The platform log: lines are kept for tests to read and can be echoed to stderr.
class Log {
  public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };

    void Info(std::string text) { Write(Level::Info, std::move(text)); }
    void Warning(std::string text) { Write(Level::Warning, std::move(text)); }
    void Error(std::string text) { Write(Level::Error, std::move(text)); }
    void Write(Level level, std::string text);

    const std::deque<Line>& Lines() const { return _lines; }
    bool Contains(std::string_view fragment) const;
    std::size_t Count(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

    void SetEcho(bool echo) { _echo = echo; }
    // Long runs keep only the newest lines.
    static constexpr std::size_t MAX_LINES = 10000;

  private:
    std::deque<Line> _lines;
    bool _echo = false;
};

}  // namespace slicefall
