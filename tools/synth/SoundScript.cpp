/*
 * Turns the text of a sound description into a SoundScript with times in seconds and pitches in
 * Hz. ParseSoundScript splits each line into words and hands them to a Parser, which stores a
 * setting or instrument, records a pattern line, or expands an event into notes at once. Pattern
 * lines stay as words until a play line replays them with an offset and a transposition. Order
 * matters: beats are converted with the tempo known at that moment, and an instrument must exist
 * when a note using it is expanded. The first mistake ends the parse.
 */
#include "tools/synth/SoundScript.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace synth {
namespace {

// Keeps empty pieces: "a,,b" gives three parts and an empty string gives one empty part. Callers
// can count the parts, and Number rejects the empty ones.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    out.push_back(cur);
    return out;
}

// The whole string must be one finite number: "12x" fails because strtod stops at the x, and "inf"
// fails isfinite. v may be overwritten even when the result is false.
bool Number(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}

struct Parser {
    SoundScript& out;
    std::string& error;
    int line = 0;
    // Name to position in out.instruments, which is the number each Note carries.
    std::map<std::string, int> instrumentIndex;
    struct Pattern {
        double length = 0;                                            // in the script's time unit
        std::vector<std::pair<int, std::vector<std::string>>> lines;  // line number, tokens
    };
    std::map<std::string, Pattern> patterns;
    // The pattern being recorded, null outside one. It points into `patterns`; std::map leaves its
    // elements in place when others are added.
    Pattern* open = nullptr;

    // Returns false so callers can write `return Fail(...)`. A second Fail on the way out replaces
    // the first message, so a bad adsr value is reported as the expected form.
    bool Fail(const std::string& what) {
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    }
    // Script time (beats with a tempo, else seconds) to seconds.
    double Seconds(double units) const { return out.tempo > 0 ? units * 60.0 / out.tempo : units; }

    // The value stays in script units; Add converts it later, once the offset of a play has been
    // added.
    bool Time(const std::string& s, double& v) {
        if (!Number(s, v) || v < 0) return Fail("not a time: " + s);
        return true;
    }
    // Instrument times are seconds; a trailing 'b' makes them beats.
    bool InstrumentSeconds(const std::string& s, double& v) {
        // At tempo 120, "0.5b" becomes 0.5 * 60 / 120 = 0.25 seconds.
        if (!s.empty() && s.back() == 'b') {
            if (out.tempo <= 0) return Fail("beats need a tempo first: " + s);
            if (!Number(s.substr(0, s.size() - 1), v)) return Fail("not a number of beats: " + s);
            v *= 60.0 / out.tempo;
            return true;
        }
        if (!Number(s, v)) return Fail("not a number of seconds: " + s);
        return true;
    }

    // Starts from the defaults of Instrument, and a repeated key overwrites the earlier value.
    // Nothing reaches `out` until every setting has parsed.
    bool ParseInstrument(const std::vector<std::string>& t) {
        if (t.size() < 2) return Fail("inst needs a name");
        Instrument in;
        in.name = t[1];
        for (size_t i = 2; i < t.size(); ++i) {
            const size_t eq = t[i].find('=');
            if (eq == std::string::npos) return Fail("expected key=value: " + t[i]);
            const std::string key = t[i].substr(0, eq), val = t[i].substr(eq + 1);
            const std::vector<std::string> parts = Split(val, ',');
            double v = 0;
            auto num = [&](size_t k, double& dst) {
                if (k >= parts.size() || !Number(parts[k], dst)) return Fail("bad value for " + key + ": " + val);
                return true;
            };
            if (key == "wave") {
                static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},
                                                                  {"triangle", Wave::Triangle},
                                                                  {"square", Wave::Square},
                                                                  {"saw", Wave::Saw},
                                                                  {"noise", Wave::Noise}};
                auto it = waves.find(val);
                if (it == waves.end()) return Fail("unknown wave " + val);
                in.wave = it->second;
            } else if (key == "duty") {
                if (!num(0, in.duty)) return false;
            } else if (key == "adsr") {
                if (parts.size() != 4 || !num(0, in.attack) || !num(1, in.decay) || !num(2, in.sustain) ||
                    !num(3, in.release))
                    return Fail("adsr=attack,decay,sustain,release");
            } else if (key == "vol") {
                if (!num(0, in.volume)) return false;
            } else if (key == "pan") {
                if (!num(0, in.pan)) return false;
            } else if (key == "cutoff") {
                if (!num(0, in.cutoffHz)) return false;
            } else if (key == "highpass") {
                if (!num(0, in.highpassHz)) return false;
            } else if (key == "vibrato") {
                if (parts.size() != 2 || !num(0, in.vibratoHz) || !num(1, in.vibratoSemitones))
                    return Fail("vibrato=rateHz,depthSemitones");
            } else if (key == "echo") {
                if (parts.size() != 3 || !InstrumentSeconds(parts[0], in.echoSeconds) || !num(1, in.echoFeedback) ||
                    !num(2, in.echoMix))
                    return Fail("echo=delay,feedback,mix");
                // Each repeat of the echo is scaled by the feedback, so near 1 it fades very
                // slowly and from 1 upwards it would not fade at all.
                if (in.echoFeedback >= 0.95) return Fail("echo feedback must stay below 0.95");
            } else if (key == "detune") {
                if (!num(0, in.detuneCents)) return false;
            } else if (key == "drop") {
                if (parts.size() != 2 || !num(0, in.dropSemitones) || !InstrumentSeconds(parts[1], in.dropSeconds))
                    return Fail("drop=semitones,seconds");
            } else if (key == "octave") {
                if (!num(0, in.octave)) return false;
            } else {
                return Fail("unknown instrument setting " + key);
            }
            (void)v;
        }
        if (instrumentIndex.count(in.name)) return Fail("instrument defined twice: " + in.name);
        // The size before push_back is the slot this instrument is about to take.
        instrumentIndex[in.name] = int(out.instruments.size());
        out.instruments.push_back(in);
        return true;
    }

    bool FindInstrument(const std::string& name, int& index) {
        auto it = instrumentIndex.find(name);
        if (it == instrumentIndex.end()) return Fail("unknown instrument " + name);
        index = it->second;
        return true;
    }

    // PitchHz answers 0 for anything that is not a pitch. Twelve semitones double the frequency,
    // so "A4" under t12 gives 440 * 2 = 880 Hz; pitches written in Hz are transposed too.
    bool Pitch(const std::string& s, double transpose, double& hz) {
        hz = PitchHz(s);
        if (hz <= 0) return Fail("not a pitch: " + s);
        hz *= std::pow(2.0, transpose / 12.0);
        return true;
    }

    // Converts with the tempo in force now: at 120, a start of 3 becomes 1.5 seconds. A later
    // tempo line does not move notes already added.
    void Add(int inst, double startUnits, double lengthUnits, double from, double to, double vel) {
        Note n;
        n.instrument = inst;
        n.start = Seconds(startUnits);
        n.length = Seconds(lengthUnits);
        n.fromHz = from;
        n.toHz = to;
        n.velocity = vel;
        out.notes.push_back(n);
    }

    // note INST START LEN PITCH [vel=V] [to=PITCH]
    bool ParseNote(const std::vector<std::string>& t, double offset, double transpose) {
        if (t.size() < 5) return Fail("note INST START LEN PITCH [vel=V] [to=PITCH]");
        int inst = 0;
        double start = 0, len = 0, from = 0, to = 0, vel = 1;
        if (!FindInstrument(t[1], inst) || !Time(t[2], start) || !Time(t[3], len) || !Pitch(t[4], transpose, from))
            return false;
        // Without to= the pitch holds. With it, both ends get the same transposition, which keeps
        // the interval of the slide.
        to = from;
        for (size_t i = 5; i < t.size(); ++i) {
            if (t[i].rfind("vel=", 0) == 0) {
                if (!Number(t[i].substr(4), vel)) return Fail("bad velocity " + t[i]);
            } else if (t[i].rfind("to=", 0) == 0) {
                if (!Pitch(t[i].substr(3), transpose, to)) return false;
            } else {
                return Fail("unexpected " + t[i]);
            }
        }
        Add(inst, offset + start, len, from, to, vel);
        return true;
    }

    // seq INST START TOKEN...: PITCH[+PITCH...]/LEN[@VEL], PITCH>PITCH/LEN (a slide), -/LEN (a rest)
    bool ParseSeq(const std::vector<std::string>& t, double offset, double transpose) {
        if (t.size() < 4) return Fail("seq INST START NOTE/LEN...");
        int inst = 0;
        double at = 0;
        if (!FindInstrument(t[1], inst) || !Time(t[2], at)) return false;
        for (size_t i = 3; i < t.size(); ++i) {
            std::string tok = t[i];
            double vel = 1;
            if (const size_t amp = tok.find('@'); amp != std::string::npos) {
                if (!Number(tok.substr(amp + 1), vel)) return Fail("bad velocity in " + t[i]);
                tok = tok.substr(0, amp);
            }
            const size_t slash = tok.find('/');
            if (slash == std::string::npos) return Fail("expected PITCH/LEN: " + t[i]);
            double len = 0;
            if (!Time(tok.substr(slash + 1), len)) return false;
            const std::string pitches = tok.substr(0, slash);
            if (pitches != "-") {
                for (const std::string& p : Split(pitches, '+')) {
                    double from = 0, to = 0;
                    const size_t arrow = p.find('>');
                    if (arrow == std::string::npos) {
                        if (!Pitch(p, transpose, from)) return false;
                        to = from;
                    } else if (!Pitch(p.substr(0, arrow), transpose, from) ||
                               !Pitch(p.substr(arrow + 1), transpose, to)) {
                        return false;
                    }
                    Add(inst, offset + at, len, from, to, vel);
                }
            }
            // Advances once per token, rests included, so the notes of a chord share their start.
            // From START 0, "C4/1 -/0.5 E4/0.5" puts C4 at 0 and E4 at 1.5.
            at += len;
        }
        return true;
    }

    // steps INST START STEP PITCH PATTERN [len=L]: x a hit, o a soft hit, . a rest, | ignored
    bool ParseSteps(const std::vector<std::string>& t, double offset, double transpose) {
        if (t.size() < 6) return Fail("steps INST START STEP PITCH PATTERN");
        int inst = 0;
        double at = 0, step = 0, hz = 0, len = -1;
        if (!FindInstrument(t[1], inst) || !Time(t[2], at) || !Time(t[3], step) || !Pitch(t[4], transpose, hz))
            return false;
        for (size_t i = 6; i < t.size(); ++i) {
            if (t[i].rfind("len=", 0) != 0 || !Number(t[i].substr(4), len)) return Fail("unexpected " + t[i]);
        }
        // A negative len means none was given. It sets how long each hit sounds, not the spacing
        // between hits.
        if (len < 0) len = step;
        for (char c : t[5]) {
            // Skipped before the step is added, so a bar line takes no time: with START 0 and STEP
            // 0.25, "x.o.|x" hits at 0, 0.5 and 1.
            if (c == '|') continue;
            if (c == 'x' || c == 'o')
                Add(inst, offset + at, len, hz, hz, c == 'x' ? 1.0 : 0.55);
            else if (c != '.')
                return Fail(std::string("unknown step '") + c + "'");
            at += step;
        }
        return true;
    }

    // `offset` is in script units and `transpose` in semitones; both are zero for a line outside a
    // pattern. Words that ParseLine does not know also end up here, including an "end" with no
    // pattern open.
    bool ParseEvent(const std::vector<std::string>& t, double offset, double transpose) {
        if (t[0] == "note") return ParseNote(t, offset, transpose);
        if (t[0] == "seq") return ParseSeq(t, offset, transpose);
        if (t[0] == "steps") return ParseSteps(t, offset, transpose);
        return Fail("unknown line " + t[0]);
    }

    // play NAME AT [xCOUNT] [tSEMITONES]
    bool ParsePlay(const std::vector<std::string>& t) {
        if (t.size() < 3) return Fail("play PATTERN AT [xCOUNT] [tSEMITONES]");
        auto it = patterns.find(t[1]);
        if (it == patterns.end()) return Fail("unknown pattern " + t[1]);
        double at = 0, count = 1, transpose = 0;
        if (!Time(t[2], at)) return false;
        for (size_t i = 3; i < t.size(); ++i) {
            // A fractional count is cut to a whole one by the loop below, so x2.5 plays twice.
            if (t[i][0] == 'x' && Number(t[i].substr(1), count) && count >= 1) continue;
            if (t[i][0] == 't' && Number(t[i].substr(1), transpose)) continue;
            return Fail("unexpected " + t[i]);
        }
        // During the replay `line` names the recorded line, so a mistake is reported where it was
        // written. It must be put back, because ParseSoundScript goes on counting from it.
        const int here = line;
        for (int k = 0; k < int(count); ++k) {
            for (const auto& [ln, tokens] : it->second.lines) {
                line = ln;
                // With length 4, `play riff 8 x2` runs at offsets 8 and 12. The length only spaces
                // the repeats; a note running past it is not cut and overlaps the next one.
                if (!ParseEvent(tokens, at + k * it->second.length, transpose)) return false;
            }
        }
        line = here;
        return true;
    }

    // Needs at least one word; ParseSoundScript skips lines that have none.
    bool ParseLine(const std::vector<std::string>& t) {
        const std::string& w = t[0];
        if (open) {
            if (w == "end") {
                open = nullptr;
                return true;
            }
            if (w != "note" && w != "seq" && w != "steps") return Fail("only notes inside a pattern");
            // Only the first word has been checked. A bad pitch or unknown instrument shows up
            // when the pattern is played, so an instrument may be defined after the pattern but
            // before its play.
            open->lines.push_back({line, t});
            return true;
        }
        double v = 0;
        auto one = [&](double& dst, double lo) {
            if (t.size() != 2 || !Number(t[1], dst) || dst < lo) return Fail("bad " + w);
            return true;
        };
        if (w == "kind") {
            if (t.size() != 2 || (t[1] != "music" && t[1] != "sfx")) return Fail("kind music|sfx");
            out.music = t[1] == "music";
            return true;
        }
        // The minimum of 1 keeps a given tempo apart from 0, which means times are seconds.
        if (w == "tempo") return one(out.tempo, 1);
        if (w == "length") return one(out.length, 0);
        if (w == "peak") {
            if (!one(out.peak, 0.01)) return false;
            if (out.peak > 1) return Fail("peak above full scale");
            return true;
        }
        if (w == "meter" || w == "bars" || w == "seed") {
            // Checked before the fraction is dropped, so the stored value is at least 1: 8.5 bars
            // become 8.
            if (!one(v, 1)) return false;
            if (w == "meter") out.meter = int(v);
            if (w == "bars") out.bars = int(v);
            if (w == "seed") out.seed = unsigned(v);
            return true;
        }
        if (w == "inst") return ParseInstrument(t);
        if (w == "pattern") {
            if (t.size() != 3) return Fail("pattern NAME LENGTH");
            Pattern p;
            if (!Time(t[2], p.length)) return false;
            // Reusing a name replaces the earlier pattern; notes from plays already expanded
            // remain.
            open = &(patterns[t[1]] = p);
            return true;
        }
        if (w == "play") return ParsePlay(t);
        return ParseEvent(t, 0, 0);
    }
};

}  // namespace

double PitchHz(const std::string& s) {
    if (s.empty()) return 0;
    double hz;
    if (Number(s, hz)) return hz > 0 ? hz : 0;
    // Semitones above C, because octave numbers change at C.
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // Clearing this bit makes an ASCII letter uppercase, so "a4" reads as "A4".
    const char letter = char(s[0] & ~0x20);
    if (letter < 'A' || letter > 'G') return 0;
    int semi = semis[letter - 'A'];
    size_t i = 1;
    if (i < s.size() && s[i] == '#')
        semi++, i++;
    else if (i < s.size() && s[i] == 'b')
        semi--, i++;
    double octave;
    if (!Number(s.substr(i), octave)) return 0;
    // A4 is number 69: 12 * 5 + 9. "Bb3" gives 12 * 4 + 10 = 58, eleven semitones lower, about 233
    // Hz.
    const double midi = 12 * (octave + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// After a failure `out` holds whatever was read before the mistake. `error` is written only on
// failure.
bool ParseSoundScript(const std::string& text, SoundScript& out, std::string& error) {
    out = SoundScript{};
    Parser p{out, error, 0, {}, {}, nullptr};
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        ++p.line;
        // A comment starts with '#' at the start of a word ("F#5" is a pitch).
        for (size_t k = 0; k < raw.size(); ++k) {
            if (raw[k] == '#' && (k == 0 || raw[k - 1] == ' ' || raw[k - 1] == '\t')) {
                raw.resize(k);
                break;
            }
        }
        std::istringstream words(raw);
        std::vector<std::string> t;
        // Extraction treats '\r' as white space, so Windows line ends leave nothing behind.
        for (std::string w; words >> w;) t.push_back(w);
        if (t.empty()) continue;
        if (!p.ParseLine(t)) return false;
    }
    // These checks need the whole text, so their message carries the number of the last line.
    if (p.open) return p.Fail("pattern without end");
    if (out.music && (out.tempo <= 0 || out.bars <= 0)) return p.Fail("music needs a tempo and bars");
    if (out.notes.empty()) return p.Fail("no notes");
    return true;
}

}  // namespace synth
