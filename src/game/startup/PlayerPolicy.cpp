/*
 * Turns a policy's text into a PlayerPolicy: each accepted word starts from the default values and
 * changes only the field it stands for, and other text gives an empty optional.
 */
#include "game/startup/PlayerPolicy.h"

#include "engine/core/NumberText.h"

namespace slicefall {

namespace {

constexpr int kDefaultVisitMinutes = 30;
// One day, 1440 minutes; Choices spells the number out, so the two must change together.
constexpr int kMaxVisitMinutes = 24 * 60;

}  // namespace

std::optional<PlayerPolicy> PlayerPolicy::Parse(std::string_view text) {
    PlayerPolicy policy;
    // The whole text is kept, so "casual:45" stays the name, minutes included.
    policy.name = std::string(text);
    if (text == "cheapest") {
        return policy;
    }
    if (text == "best-value") {
        policy.buying = Buying::BestValue;
        return policy;
    }
    if (text == "no-videos") {
        policy.watchesVideos = false;
        return policy;
    }
    constexpr std::string_view kCasual = "casual";
    // Only the beginning is compared: "casually" passes here and is refused below for lacking the
    // colon.
    if (text.substr(0, kCasual.size()) != kCasual) {
        return std::nullopt;
    }
    std::string_view rest = text.substr(kCasual.size());
    int minutes = kDefaultVisitMinutes;
    if (!rest.empty()) {
        if (rest.front() != ':') {
            return std::nullopt;
        }
        rest.remove_prefix(1);
        const auto read = NumberText::Read<int>(rest);
        if (!read || *read < 1 || *read > kMaxVisitMinutes) {
            return std::nullopt;
        }
        minutes = *read;
    }
    policy.minutesBetweenVisits = minutes;
    return policy;
}

std::string PlayerPolicy::Choices() {
    return "cheapest, best-value, no-videos, casual or casual:N (a visit every N minutes, 1 to "
           "1440; casual is casual:30)";
}

}  // namespace slicefall
