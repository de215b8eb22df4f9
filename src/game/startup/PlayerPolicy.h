#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slicefall {

// A way of playing for the bot: which affordable upgrade it buys first, whether it watches
// videos, and whether it stays with the game or visits it now and then.
struct PlayerPolicy {
    enum class Buying {
        Cheapest,   // the lowest price first
        BestValue,  // the most income gained per coin first
    };

    std::string name = "cheapest";
    Buying buying = Buying::Cheapest;
    bool watchesVideos = true;
    // 0: stays all the time. Else a casual player: it opens the game every so many minutes,
    // collects and buys what it can, and closes the game again.
    double minutesBetweenVisits = 0.0;

    bool Visits() const { return minutesBetweenVisits > 0.0; }

    // "cheapest", "best-value", "no-videos", "casual" (every 30 minutes) or "casual:N" (every N
    // minutes, 1 to 1440); nothing for any other text.
    static std::optional<PlayerPolicy> Parse(std::string_view text);
    // What Parse takes, for messages and help texts.
    static std::string Choices();
};

}  // namespace slicefall
