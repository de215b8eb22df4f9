/*
 * Turns the music's data into a score of timed notes. Read checks the fields and that each form
 * entry points at an existing section and variation, which Compose and Length rely on when they
 * index without checks. Compose walks the form in order, keeping a running step count, and lays
 * down each section's melody and optional bass. Notes of the same pitch and length share one
 * rendered sound.
 */
#include "engine/audio/Composer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <utility>

#include "engine/audio/Synth.h"

namespace slicefall {

namespace {

// A bar's first note stands out a little, so the phrase has a pulse.
constexpr float kAccent = 1.25f;
constexpr float kBassVolume = 0.7f;

int Steps(const MusicParams::Section& section) {
    return std::accumulate(section.steps.begin(), section.steps.end(), 0);
}

MusicParams::Section ReadSection(const DataFile::Node& node) {
    node.RequireObject();
    const DataFile::Node notes = node.Array("notes");
    const DataFile::Node steps = node.Array("steps");
    if (notes.Size() == 0 || notes.Size() > 256) {
        notes.Fail("must hold 1 to 256 notes");
    }
    if (steps.Size() != notes.Size()) {
        steps.Fail("must hold one length for each note");
    }
    MusicParams::Section section;
    for (std::size_t i = 0; i < notes.Size(); ++i) {
        const float hz = notes.At(i).AsFloat();
        // Put as a negated range so that a NaN, which fails every comparison, is refused too.
        if (!(hz == 0.0f || (hz >= 20.0f && hz <= 10000.0f))) {
            notes.At(i).Fail("must be 0 (a rest) or from 20 to 10000 Hz");
        }
        const int length = steps.At(i).AsInt();
        if (length < 1 || length > 64) {
            steps.At(i).Fail("must be from 1 to 64 steps");
        }
        section.notes.push_back(hz);
        section.steps.push_back(length);
    }
    return section;
}

MusicParams::Variation ReadVariation(const DataFile::Node& node) {
    node.RequireObject();
    MusicParams::Variation variation;
    variation.transpose = Synth::Ranged(node, "transpose", -24.0f, 24.0f);
    variation.volume = Synth::Ranged(node, "volume", 0.0f, 2.0f);
    variation.every = node.Int("every");
    if (variation.every < 1 || variation.every > 8) {
        node["every"].Fail("must be from 1 to 8");
    }
    variation.bass = node.Bool("bass");
    return variation;
}

}  // namespace

// Sections and variations are read before the form, because the form's indices are checked against
// their counts.
MusicParams Composer::Read(const DataFile::Node& node) {
    MusicParams music;
    music.tone = Synth::ReadTone(node);
    music.step = Synth::Ranged(node, "step", 0.05f, 2.0f);
    const auto list = [&](const char* field, std::size_t most) {
        const DataFile::Node items = node.Array(field);
        if (items.Size() == 0 || items.Size() > most) {
            items.Fail("must hold 1 to " + std::to_string(most) + " entries");
        }
        return items;
    };
    const DataFile::Node sections = list("sections", 32);
    for (std::size_t i = 0; i < sections.Size(); ++i) {
        music.sections.push_back(ReadSection(sections.At(i)));
    }
    const DataFile::Node variations = list("variations", 32);
    for (std::size_t i = 0; i < variations.Size(); ++i) {
        music.variations.push_back(ReadVariation(variations.At(i)));
    }
    const DataFile::Node form = list("form", 256);
    for (std::size_t i = 0; i < form.Size(); ++i) {
        const DataFile::Node part = form.At(i);
        part.RequireArray();
        if (part.Size() != 2) {
            part.Fail("must be [section, variation]");
        }
        const int section = part.At(0).AsInt();
        const int variation = part.At(1).AsInt();
        // The sign is tested first: cast to size_t, a negative index would turn into a huge one.
        if (section < 0 || static_cast<std::size_t>(section) >= music.sections.size()) {
            part.At(0).Fail("must name one of the sections, from 0");
        }
        if (variation < 0 || static_cast<std::size_t>(variation) >= music.variations.size()) {
            part.At(1).Fail("must name one of the variations, from 0");
        }
        music.form.push_back({section, variation});
    }
    return music;
}

double Composer::Length(const MusicParams& params) {
    // Within Read's limits the sum stays small enough for an int: 256 parts of 256 notes of 64
    // steps make 4194304.
    int steps = 0;
    for (const MusicParams::Part& part : params.form) {
        steps += Steps(params.sections[static_cast<std::size_t>(part.section)]);
    }
    return steps * static_cast<double>(params.step);
}

Score Composer::Compose(const MusicParams& params, int sampleRate) {
    Score score;
    score.sampleRate = sampleRate;
    std::map<std::pair<long, int>, std::shared_ptr<const Sound>> made;
    const auto note = [&](float hz, int steps) {
        // Keyed by pitch in hundredths of a hertz and length in steps, so 440 and 440.001 Hz both
        // give 44000 and share a sound. The reference lets the first request fill the slot.
        auto& slot = made[{std::lround(hz * 100.0f), steps}];
        if (!slot) {
            SoundParams tone = params.tone;
            tone.startHz = tone.endHz = hz;
            // The tone's own hold serves a one-step note; longer ones add the rest. Three steps of
            // 0.25 s add 0.5 s.
            tone.hold += static_cast<float>(steps - 1) * params.step;
            auto sound = std::make_shared<Sound>();
            sound->name = "music";
            sound->sampleRate = sampleRate;
            sound->samples = Synth::Render(tone, sampleRate);
            slot = std::move(sound);
        }
        return slot;
    };
    const auto sampleAt = [&](int step) {
        // Computed from the whole step count rather than by adding rounded lengths, so rounding
        // errors don't pile up. Step 3 at 0.25 s and 44100 Hz is sample 33075.
        return std::llround(step * static_cast<double>(params.step) * sampleRate);
    };
    int start = 0;
    for (const MusicParams::Part& part : params.form) {
        const MusicParams::Section& section = params.sections[static_cast<std::size_t>(part.section)];
        const MusicParams::Variation& variation =
            params.variations[static_cast<std::size_t>(part.variation)];
        // Semitones to a frequency ratio: 12 gives 2, -12 gives 0.5. A rest stays 0 after the
        // multiplication.
        const float shift = std::exp2(variation.transpose / 12.0f);
        const int length = Steps(section);
        int at = 0;
        float sounding = 0.0f;  // the last note begun, for the bass
        for (std::size_t i = 0; i < section.notes.size(); ++i) {
            const int steps = section.steps[i];
            const float hz = section.notes[i] * shift;
            // Counts positions in the section, rests included: with every at 2, notes 0, 2 and 4
            // may play. A skipped note still takes up its steps and still sets the pitch the bass
            // follows; a rest leaves that pitch as it was.
            const bool plays = hz > 0.0f && i % static_cast<std::size_t>(variation.every) == 0;
            if (hz > 0.0f) {
                sounding = hz;
            }
            if (plays) {
                const float accent = at % BAR == 0 ? kAccent : 1.0f;
                score.notes.push_back({sampleAt(start + at), {note(hz, steps), variation.volume * accent}});
            }
            // A bass note under each bar that begins within this note.
            for (int bar = (at + BAR - 1) / BAR * BAR; variation.bass && bar < at + steps;
                 bar += BAR) {
                // The loop starts at the first bar line not before this note: if BAR were 8, a
                // note at step 5 would start it at 8. The bass is an octave below the last pitch,
                // and is left out under 20 Hz or while the section has had only rests.
                if (sounding > 0.0f && sounding / 2.0f >= 20.0f) {
                    // A section may end inside a bar, and its last bass note is cut to fit: with a
                    // BAR of 8 and 20 steps, the one at 16 is held for 4.
                    const int held = std::min(BAR, length - bar);
                    score.notes.push_back({sampleAt(start + bar),
                                           {note(sounding / 2.0f, held), variation.volume * kBassVolume}});
                }
            }
            at += steps;
        }
        start += length;
    }
    // Taken from the step total, not from the rendered samples, so it matches Length, rounded to a
    // whole sample.
    score.length = sampleAt(start);
    // Stable, so a melody note stays ahead of the bass note that begins on the same sample.
    std::stable_sort(score.notes.begin(), score.notes.end(),
                     [](const Score::Note& a, const Score::Note& b) { return a.at < b.at; });
    return score;
}

}  // namespace slicefall
