/*
 * Turns a text script of pointer events into a checked list and replays it into Input as time
 * advances. Load vets the file and passes the stream to Parse, which throws at the first bad line,
 * so a list is returned whole or not at all. Poll walks that list with one cursor, _next, and
 * depends on the time order Parse enforces: an event out of order would hold back those behind it.
 */
#include "engine/input/InputScript.h"

#include <cmath>
#include <fstream>
#include <istream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "engine/core/NumberText.h"
#include "engine/data/RegularFile.h"

namespace slicefall {

namespace {

// The engine's unscaled time is a sum of float frame times; an event written at a frame's time
// must not slip to the next frame over rounding.
constexpr double kTimeTolerance = 1e-6;

// Splits on blanks without copying: the tokens are views into the line and last only as long as
// its buffer. '\r' counts as a blank, so files with CRLF line ends read the same.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) {
            ++at;
        }
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') {
            ++at;
        }
        // Trailing blanks bring the scan to the end with nothing collected; without this test they
        // would add an empty token.
        if (at > start) {
            tokens.push_back(line.substr(start, at - start));
        }
    }
    return tokens;
}

// Whole token, finite, in the C locale whatever the process's locale is.
template <class T>
bool ParseNumber(std::string_view token, T& value) {
    const auto read = NumberText::Read<T>(token);
    // The value stays untouched on failure. A NaN time would pass both of Parse's time checks, as
    // comparisons with NaN are false, and Poll would then never get past it.
    if (!read || !std::isfinite(*read)) {
        return false;
    }
    value = *read;
    return true;
}

}  // namespace

std::vector<InputScript::Event> InputScript::Parse(std::istream& in, const std::string& name) {
    std::vector<Event> events;
    std::string line;
    int lineNumber = 0;
    // Throws on each call, so the code after a failed check can count on what was checked.
    const auto fail = [&](const std::string& why) {
        throw std::runtime_error(name + ":" + std::to_string(lineNumber) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        std::string_view text = line;
        if (const auto hash = text.find('#'); hash != std::string_view::npos) {
            text = text.substr(0, hash);
        }
        const std::vector<std::string_view> tokens = Tokens(text);
        if (tokens.empty()) {
            continue;
        }
        if (tokens.size() != 4) {
            fail("expected 'time down|up|move x y', got " + std::to_string(tokens.size()) +
                 " fields");
        }
        Event event;
        if (!ParseNumber(tokens[0], event.time) || event.time < 0.0) {
            fail("bad time '" + std::string(tokens[0]) + "'");
        }
        // Equal times are allowed and keep their file order, so a down and an up can share one
        // time.
        if (!events.empty() && event.time < events.back().time) {
            fail("time " + std::string(tokens[0]) + " is earlier than the line before");
        }
        if (tokens[1] == "down") {
            event.type = Event::Type::Down;
        } else if (tokens[1] == "up") {
            event.type = Event::Type::Up;
        } else if (tokens[1] == "move") {
            event.type = Event::Type::Move;
        } else {
            fail("unknown event '" + std::string(tokens[1]) + "' (down, up or move)");
        }
        if (!ParseNumber(tokens[2], event.position.x) ||
            !ParseNumber(tokens[3], event.position.y)) {
            fail("bad position '" + std::string(tokens[2]) + " " + std::string(tokens[3]) + "'");
        }
        events.push_back(event);
    }
    // getline stops the loop at the end of the file and on a read error alike; only bad() tells a
    // broken read from a finished script.
    if (in.bad()) {
        throw std::runtime_error(name + ": read error");
    }
    return events;
}

std::vector<InputScript::Event> InputScript::Load(const std::string& path) {
    if (const std::string problem = RegularFile::Problem(path, MAX_BYTES); !problem.empty()) {
        throw std::runtime_error(path + ": the input script " + problem);
    }
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error(path + ": cannot open the input script");
    }
    return Parse(file, path);
}

void InputScript::Poll(Input& input, double realTime) {
    // A long frame delivers its whole backlog here. With an event at 0.5 and realTime at
    // 0.4999995, the tolerance makes the limit 0.5000005, so the event still lands in this frame.
    // The cursor only moves forward, so no event is delivered twice.
    for (; _next < _events.size() && _events[_next].time <= realTime + kTimeTolerance; ++_next) {
        const Event& event = _events[_next];
        switch (event.type) {
            case Event::Type::Down:
                input.Press(event.position);
                break;
            case Event::Type::Up:
                input.Release(event.position);
                break;
            case Event::Type::Move:
                input.Move(event.position);
                break;
        }
    }
}

}  // namespace slicefall
