/*
 * Playing here is bookkeeping: starting a sound or music only records its samples and a start
 * index, and stopping music only sets where its repeats end. Nothing is summed until Mix walks
 * those records up to the requested end. Write mixes afresh and stores the result behind a WAV
 * header. Neither changes the records, so both can be called again with another end.
 */
#include "backends/wav_audio/WavFileAudio.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace slicefall {

namespace {

// Low byte first whatever the host's byte order, as WAV requires.
void Put16(std::ofstream& out, std::uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

WavFileAudio::WavFileAudio(std::string path, int sampleRate)
    : _path(std::move(path)), _sampleRate(sampleRate) {}

// Rounds to the nearest sample and lifts negative times to 0, so a start can index the mix
// directly: 0.5 s at 44100 Hz gives 22050.
std::int64_t WavFileAudio::SampleAt(double seconds) const {
    return std::max<std::int64_t>(0, std::llround(seconds * _sampleRate));
}

void WavFileAudio::Play(const std::shared_ptr<const Sound>& sound, double atSeconds) {
    _placed.push_back({sound, SampleAt(atSeconds), -1});
}

void WavFileAudio::StartMusic(const std::shared_ptr<const Sound>& music, double atSeconds) {
    // Only one track is remembered in _music, so the earlier one must get its end before the index
    // is replaced.
    StopMusic(atSeconds);
    _placed.push_back({music, SampleAt(atSeconds), std::numeric_limits<std::int64_t>::max()});
    _music = static_cast<int>(_placed.size()) - 1;
}

void WavFileAudio::StopMusic(double atSeconds) {
    if (_music >= 0) {
        _placed[static_cast<std::size_t>(_music)].loopUntil = SampleAt(atSeconds);
        _music = -1;
    }
}

std::vector<float> WavFileAudio::Mix(double endSeconds) const {
    std::vector<float> mix(static_cast<std::size_t>(SampleAt(endSeconds)), 0.0f);
    const auto total = static_cast<std::int64_t>(mix.size());
    for (const Placed& placed : _placed) {
        const auto length = static_cast<std::int64_t>(placed.sound->samples.size());
        // A zero length would make the remainder below divide by zero.
        if (length == 0) {
            continue;
        }
        const bool loops = placed.loopUntil >= 0;
        const std::int64_t end = std::min(total, loops ? placed.loopUntil : placed.start + length);
        // Music of length 3 with start 2 and loopUntil 7 fills indices 2 to 6 from its samples 0,
        // 1, 2, 0, 1.
        for (std::int64_t i = placed.start; i < end; ++i) {
            const std::int64_t at = (i - placed.start) % length;
            mix[static_cast<std::size_t>(i)] += placed.sound->samples[static_cast<std::size_t>(at)];
        }
    }
    for (float& sample : mix) {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
    return mix;
}

void WavFileAudio::Write(double endSeconds) const {
    const std::vector<float> mix = Mix(endSeconds);
    std::ofstream out(_path, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot write " + _path);
    }
    const auto dataBytes = static_cast<std::uint32_t>(mix.size() * 2);
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes: 100 samples make 200 data bytes, so 236 here and a
    // 244-byte file.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(_sampleRate));
    Put32(out, static_cast<std::uint32_t>(_sampleRate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (const float sample : mix) {
        // Passing through the signed type keeps the two's complement bits: -0.5 becomes -16384,
        // stored as 0xC000.
        Put16(out, static_cast<std::uint16_t>(
                       static_cast<std::int16_t>(std::lround(sample * 32767.0f))));
    }
    if (!out) {
        throw std::runtime_error("cannot write " + _path);
    }
}

}  // namespace slicefall
