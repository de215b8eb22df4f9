#pragma once

namespace slicefall {

class Engine;

// What every video offer tells the player when no network has a video.
class NoAdsMessage {
  public:
    static constexpr const char* TITLE = "No Ads";
    static constexpr const char* MESSAGE = "Please turn on your internet connection!";

    // On the message pop-up, with no close action. A pop-up already up keeps its place.
    static void Show(Engine& engine);
};

}  // namespace slicefall
