// A `--input` script is a file anyone can hand the game. Whatever it holds, the reader must
// refuse it with its message or give events in time order that replay without harm.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<slicefall::InputScript::Event> events;
    try {
        events = slicefall::InputScript::Parse(in, "fuzz.txt");
    } catch (const std::runtime_error&) {
        return 0;
    }
    double last = 0.0;
    for (const auto& event : events) {
        if (!std::isfinite(event.time) || event.time < last || !std::isfinite(event.position.x) ||
            !std::isfinite(event.position.y)) {
            std::fputs("an accepted event is out of order or not finite\n", stderr);
            std::abort();
        }
        last = event.time;
    }

    // Replay in two halves, as frames would.
    slicefall::Input input;
    input.AddSource(std::make_unique<slicefall::InputScript>(std::move(events)));
    input.BeginFrame(last / 2.0);
    input.BeginFrame(last);
    return 0;
}
