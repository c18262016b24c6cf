#pragma once
// A sound described in text: instruments (waveform, envelope, filter, echo) and the notes they play.
// The file format is written up in sounds/README.md.
#include <string>
#include <vector>

namespace synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Instrument {
    std::string name;
    Wave wave = Wave::Sine;
    double duty = 0.5;                                                   // square: share of the cycle that is high
    double attack = 0.005, decay = 0.08, sustain = 0.7, release = 0.08;  // seconds, sustain level 0..1
    double volume = 0.5;
    double pan = 0;         // -1 left .. 1 right (music)
    double cutoffHz = 0;    // low-pass on the instrument, 0 = none
    double highpassHz = 0;  // high-pass on the instrument, 0 = none
    double vibratoHz = 0, vibratoSemitones = 0;
    double echoSeconds = 0, echoFeedback = 0, echoMix = 0;
    double detuneCents = 0;                     // a second voice this far above, for width
    double dropSemitones = 0, dropSeconds = 0;  // pitch starts this far above and falls (drums, blips)
    double octave = 0;                          // every note shifted by whole octaves
};

struct Note {
    int instrument = 0;
    double start = 0, length = 0;  // seconds
    double fromHz = 0, toHz = 0;   // toHz differs from fromHz for a slide over the note
    double velocity = 1;
};

struct SoundScript {
    bool music = false;  // music: stereo and looping; effects: mono, trimmed
    double tempo = 0;    // beats per minute; 0: times are seconds
    int meter = 4;       // beats per bar
    int bars = 0;        // loop length (music)
    double length = 0;   // effects: fixed length in seconds (0: until the last tail ends)
    double peak = 0.5;   // the loudest sample after normalising, 0..1
    unsigned seed = 1;   // noise
    std::vector<Instrument> instruments;
    std::vector<Note> notes;

    /// Seconds of the loop (music), from tempo, meter and bars.
    double LoopSeconds() const { return tempo > 0 ? bars * meter * 60.0 / tempo : length; }
};

/// Reads a description. On a mistake returns false with "line N: what" in `error`.
bool ParseSoundScript(const std::string& text, SoundScript& out, std::string& error);

/// Hz of a pitch written as a note name ("A4", "C#5", "Bb3") or a number of Hz ("440"). 0 if neither.
double PitchHz(const std::string& token);

}  // namespace synth
