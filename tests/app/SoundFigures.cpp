/*
 * Turns a WAV file into samples, and samples into numbers a test can set limits on. ReadWav throws
 * unless the header has the one layout it knows. Measure and LoudnessRepeat work on the samples
 * alone, so they take sounds built in memory just as well, and both rest on the same loudness of
 * 50 ms windows.
 */
#include "SoundFigures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace slicefall::testing {

namespace {

// Puts the last byte on top, so the bytes 0x22 0x56 read as 0x5622, which is 22050. The cast to
// unsigned char keeps bytes above 0x7F from spilling sign bits into the rest. The caller must keep
// at + size within the bytes.
std::uint32_t Le(const std::vector<char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// RMS in dBFS of `count` samples from `from`, floored at -60.
double Loudness(const Wav& wav, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i) {
        const double s = wav.samples[i] / 32767.0;
        sum += s * s;
    }
    const double rms = std::sqrt(sum / static_cast<double>(count));
    // The inner limit keeps log10 away from zero: silence becomes 1e-9, or -180 dB, which the
    // floor then lifts to -60.
    return std::max(-60.0, 20.0 * std::log10(std::max(rms, 1e-9)));
}

}  // namespace

Wav ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    const auto refuse = [&](const std::string& why) {
        throw std::runtime_error(path.string() + ": " + why);
    };
    // The length is tested first, because the fixed offsets read from here to the data size all
    // lie in these 44 bytes.
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVEfmt ", 8) != 0) {
        refuse("not a WAV file");
    }
    if (Le(bytes, 20, 2) != 1 || Le(bytes, 22, 2) != 1 || Le(bytes, 34, 2) != 16 ||
        std::memcmp(bytes.data() + 36, "data", 4) != 0) {
        refuse("not 16-bit mono PCM");
    }
    const std::uint32_t size = Le(bytes, 40, 4);
    if (44 + static_cast<std::size_t>(size) > bytes.size()) {
        refuse("shorter than its header says");
    }
    Wav wav;
    wav.sampleRate = static_cast<int>(Le(bytes, 24, 4));
    wav.samples.resize(size / 2);
    for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        wav.samples[i] = static_cast<std::int16_t>(Le(bytes, 44 + 2 * i, 2));
    }
    return wav;
}

SoundFigures Measure(const Wav& wav) {
    SoundFigures figures;
    figures.clipped = std::count_if(wav.samples.begin(), wav.samples.end(),
                                    [](std::int16_t s) { return s >= 32767 || s <= -32767; });
    const auto window = static_cast<std::size_t>(wav.sampleRate / 20);
    std::size_t windows = 0;
    std::size_t loud = 0;
    for (std::size_t from = 0; from + window <= wav.samples.size(); from += window) {
        ++windows;
        loud += Loudness(wav, from, window) > -30.0 ? 1 : 0;
    }
    figures.loudShare = windows == 0 ? 0.0 : static_cast<double>(loud) / windows;
    return figures;
}

std::optional<double> LoudnessRepeat(const Wav& wav, double longest) {
    const auto window = static_cast<std::size_t>(wav.sampleRate / 20);
    const auto hop = static_cast<std::size_t>(wav.sampleRate / 100);
    std::vector<double> loudness;
    for (std::size_t from = 0; from + window <= wav.samples.size(); from += hop) {
        loudness.push_back(Loudness(wav, from, window));
    }
    const auto first = std::find_if(loudness.begin(), loudness.end(),
                                    [](double db) { return db > -60.0; });
    // A wholly silent sound is erased to nothing; `most` is then 0, no lag is tried and the answer
    // is none.
    loudness.erase(loudness.begin(), first);
    const double secondsPerHop = static_cast<double>(hop) / wav.sampleRate;
    const std::size_t most =
        std::min(loudness.size() / 2, static_cast<std::size_t>(longest / secondsPerHop));
    // At 22050 Hz a hop is 220 samples, a little under 10 ms, so 1 s rounds up to lag 101. Lags
    // rise, so the first one that fits is the shortest.
    for (auto lag = static_cast<std::size_t>(std::ceil(1.0 / secondsPerHop)); lag <= most; ++lag) {
        double differs = 0.0;
        for (std::size_t i = 0; i + lag < loudness.size(); ++i) {
            differs += std::fabs(loudness[i] - loudness[i + lag]);
        }
        if (differs / static_cast<double>(loudness.size() - lag) < 2.0) {
            return static_cast<double>(lag) * secondsPerHop;
        }
    }
    return std::nullopt;
}

}  // namespace slicefall::testing
