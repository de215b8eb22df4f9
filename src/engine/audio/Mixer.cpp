/*
 * Sums voices into blocks of samples, turning music into voices as its notes come due. Play and
 * StartMusic only queue work at stream positions; Render does the mixing. It starts due notes,
 * sums the voices, moves the position on, drops finished voices and limits the sum last. The
 * position must not move before the sum, since Add places each voice relative to it.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace slicefall {

Mixer::Mixer(int sampleRate) : _rate(sampleRate), _limiter(sampleRate) {}

void Mixer::Play(const Voice& voice, std::int64_t at) {
    // The rate test is written as a negation so that NaN is turned away too.
    if (voice.sound == nullptr || voice.sound->samples.empty() || !(voice.rate > 0.0f)) {
        return;
    }
    _voices.push_back({voice, std::max(at, _position)});
}

void Mixer::StartMusic(std::shared_ptr<const Score> music, std::int64_t at) {
    // Must come before the new music joins the list, or that music would be stopped at its own
    // start.
    StopMusic(at);
    if (music == nullptr || music->length <= 0) {
        return;
    }
    _music.push_back({std::move(music), std::max(at, _position)});
}

void Mixer::StopMusic(std::int64_t at) {
    for (Music& music : _music) {
        music.stop = std::min(music.stop, std::max(at, _position));
    }
}

void Mixer::StartNotes(Music& music, std::int64_t end) {
    const Score& score = *music.score;
    const std::int64_t last = std::min(end, music.stop);
    // Ends at the first note not yet due, which relies on notes ordered by offset and a length
    // above 0. With start 0, length 1000 and loop 2, a note at 50 falls at 2050.
    while (!score.notes.empty()) {
        const Score::Note& note = score.notes[music.next];
        const std::int64_t at = music.start + music.loop * score.length + note.at;
        if (at >= last) {
            return;
        }
        _voices.push_back({note.voice, at});
        if (++music.next == score.notes.size()) {
            music.next = 0;
            ++music.loop;
        }
    }
}

void Mixer::Add(const Playing& playing, std::span<float> out) const {
    const std::vector<float>& samples = playing.voice.sound->samples;
    const double rate = playing.voice.rate;
    const std::size_t size = samples.size();
    const std::int64_t first = std::max<std::int64_t>(0, playing.start - _position);
    for (auto i = static_cast<std::size_t>(first); i < out.size(); ++i) {
        const double along =
            static_cast<double>(_position + static_cast<std::int64_t>(i) - playing.start) * rate;
        const auto at = static_cast<std::size_t>(along);
        // The last sample serves only as the far end of an interpolation, so reading stops one
        // short of it; Render drops voices by the same test.
        if (at + 1 >= size) {
            return;
        }
        const auto part = static_cast<float>(along - static_cast<double>(at));
        out[i] += playing.voice.gain * (samples[at] + (samples[at + 1] - samples[at]) * part);
    }
}

void Mixer::Render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const std::int64_t end = _position + static_cast<std::int64_t>(out.size());
    for (Music& music : _music) {
        StartNotes(music, end);
    }
    std::erase_if(_music, [end](const Music& music) { return music.stop <= end; });
    for (const Playing& playing : _voices) {
        Add(playing, out);
    }
    _position = end;
    std::erase_if(_voices, [this](const Playing& playing) {
        const double read =
            static_cast<double>(_position - playing.start) * playing.voice.rate;
        return read + 1.0 >= static_cast<double>(playing.voice.sound->samples.size());
    });
    _limiter.Process(out);
}

}  // namespace slicefall
