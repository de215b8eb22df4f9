#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataFile.h"

namespace slicefall {

class Engine;

// Which simulated ad networks have videos to give; the others exist but never fill.
enum class AdsChoice { None, Primary, Fallback, Both };

// The desktop's ads: the two simulated networks behind the ads manager, the overlay that
// shows their videos and the toast. Both networks always exist, so that with no fill their
// load retries run as they would on a phone without ads.
class AdsSetup {
  public:
    // The command line's texts, in the enum's order.
    static std::vector<std::string> ChoiceNames();
    static std::optional<AdsChoice> ParseChoice(std::string_view text);

    // Reads the ad settings (a bad field throws before anything is made) and creates the
    // manager, the overlay and the toast. Call it after the scene's event system exists, with
    // `engine` the current engine.
    static void Install(Engine& engine, const DataFile& data, AdsChoice choice);
};

}  // namespace slicefall
