/*
 * Collects sound requests during play and turns them into a mono 16-bit WAV file afterwards. Play,
 * StartMusic and StopMusic only append to one shared list, each request stamped with a sample
 * position. Write has Mix replay that list through a new Mixer, then stores the result behind a
 * WAV header. Requests must arrive in time order, because the replay walks the list once from the
 * front.
 */
#include "backends/wav_audio/WavFileAudio.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <span>
#include <stdexcept>

#include "engine/audio/Mixer.h"

namespace slicefall {

namespace {

// Low byte first, as WAV requires, whatever the byte order of the machine: 0x1234 is written as 34
// 12.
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

// Rounds to the nearest sample, so 1/60 s at 44100 Hz gives 735. Times before zero become sample
// 0.
std::int64_t WavFileAudio::SampleAt(double seconds) const {
    return std::max<std::int64_t>(0, std::llround(seconds * _sampleRate));
}

void WavFileAudio::Play(const Voice& voice, double atSeconds) {
    _asked.push_back({Asked::Kind::Play, SampleAt(atSeconds), voice, nullptr});
}

void WavFileAudio::StartMusic(const std::shared_ptr<const Score>& music, double atSeconds) {
    _asked.push_back({Asked::Kind::StartMusic, SampleAt(atSeconds), {}, music});
}

void WavFileAudio::StopMusic(double atSeconds) {
    _asked.push_back({Asked::Kind::StopMusic, SampleAt(atSeconds), {}, nullptr});
}

std::vector<float> WavFileAudio::Mix(double endSeconds) const {
    constexpr std::size_t kBlock = 512;
    Mixer mixer(_sampleRate);
    // The limiter's look-ahead is rendered and dropped, so that each sound starts at the
    // sample of its frame.
    const auto lag = static_cast<std::size_t>(mixer.Latency());
    const auto total = static_cast<std::size_t>(SampleAt(endSeconds));
    std::vector<float> mix(lag + total, 0.0f);
    std::size_t next = 0;
    for (std::size_t from = 0; from < mix.size(); from += kBlock) {
        const std::size_t count = std::min(kBlock, mix.size() - from);
        const auto end = static_cast<std::int64_t>(from + count);
        // Frames come in time order; whatever one asked for is placed before its block plays.
        for (; next < _asked.size() && _asked[next].at < end; ++next) {
            const Asked& asked = _asked[next];
            switch (asked.kind) {
                case Asked::Kind::Play:
                    mixer.Play(asked.voice, asked.at);
                    break;
                case Asked::Kind::StartMusic:
                    mixer.StartMusic(asked.music, asked.at);
                    break;
                case Asked::Kind::StopMusic:
                    mixer.StopMusic(asked.at);
                    break;
            }
        }
        mixer.Render(std::span<float>(mix).subspan(from, count));
    }
    // With a lag of 200, a sound asked for at 1000 comes out at 1200 and is back at 1000 after
    // this cut.
    mix.erase(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(lag));
    return mix;
}

void WavFileAudio::Write(double endSeconds) const {
    // Mixed before the file is opened, so an exception while mixing leaves an existing file
    // untouched.
    const std::vector<float> mix = Mix(endSeconds);
    std::ofstream out(_path, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot write " + _path);
    }
    const auto dataBytes = static_cast<std::uint32_t>(mix.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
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
        Put16(out, static_cast<std::uint16_t>(
                       static_cast<std::int16_t>(std::lround(sample * 32767.0f))));
    }
    if (!out) {
        throw std::runtime_error("cannot write " + _path);
    }
}

}  // namespace slicefall
