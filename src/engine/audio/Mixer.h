#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/Score.h"

namespace slicefall {

// Sums the voices and the music into one stream and limits it: what a player sends to the
// speakers and what a file holds. Positions count samples of the stream from its start; a
// voice asked for at a position already rendered starts with the next sample.
class Mixer {
  public:
    explicit Mixer(int sampleRate);

    int SampleRate() const { return _rate; }
    // The next sample Render gives.
    std::int64_t Position() const { return _position; }
    // Samples a sound lags behind its position: the limiter's look-ahead.
    int Latency() const { return _limiter.Latency(); }

    void Play(const Voice& voice, std::int64_t at);
    // The music's loop starts at `at`; a music already playing stops there.
    void StartMusic(std::shared_ptr<const Score> music, std::int64_t at);
    // Notes already begun ring out; no new one starts from `at` on.
    void StopMusic(std::int64_t at);

    // Fills `out` with the next samples, each within the limiter's ceiling.
    void Render(std::span<float> out);

    // Voices sounding or waiting to start.
    std::size_t Voices() const { return _voices.size(); }

  private:
    struct Playing {
        Voice voice;
        std::int64_t start = 0;
    };
    struct Music {
        std::shared_ptr<const Score> score;
        std::int64_t start = 0;
        std::int64_t stop = INT64_MAX;
        // The next note to start: its loop and its index in the score.
        std::int64_t loop = 0;
        std::size_t next = 0;
    };

    void StartNotes(Music& music, std::int64_t end);
    void Add(const Playing& playing, std::span<float> out) const;

    int _rate;
    std::int64_t _position = 0;
    std::vector<Playing> _voices;
    std::vector<Music> _music;
    Limiter _limiter;
};

}  // namespace slicefall
