#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Vector2.h"

namespace slicefall {

// Pointer events replayed from a text file, so a test or a bug report can run a session again.
// One event a line: `TIME down|up|move X Y`, the time in seconds of unscaled time since the
// engine started, the position in screen pixels from the bottom-left corner (the same frame of
// reference as Input). `move` moves the pointer without pressing, so a drag is a `down`, a
// series of `move`s and an `up`; nothing is interpolated between lines. A `#` starts a comment
// that runs to the end of the line; blank lines are skipped. Times never go backwards.
class InputScript : public Input::Source {
  public:
    struct Event {
        enum class Type { Down, Up, Move };
        double time = 0.0;
        Type type = Type::Down;
        Vector2 position;

        friend bool operator==(const Event&, const Event&) = default;
    };

    explicit InputScript(std::vector<Event> events) : _events(std::move(events)) {}

    // Throws std::runtime_error naming the file (and the line, for a bad line).
    static std::vector<Event> Parse(std::istream& in, const std::string& name);
    // Also refuses what is not a regular file of at most MAX_BYTES (a FIFO would never end).
    static std::vector<Event> Load(const std::string& path);
    // Hours of events; a bigger file is a mistake.
    static constexpr std::uintmax_t MAX_BYTES = 64 * 1024 * 1024;

    // Delivers every event whose time has come, in file order; several may land in one frame.
    void Poll(Input& input, double realTime) override;

    const std::vector<Event>& Events() const { return _events; }
    bool Finished() const { return _next >= _events.size(); }

  private:
    std::vector<Event> _events;
    std::size_t _next = 0;
};

}  // namespace slicefall
