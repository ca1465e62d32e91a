/*
 * Parses the text of a sound description, line by line, into a SoundDesc, and works out how long
 * the sound lasts. parseSoundScript() splits each line into words and hands them to
 * Parser::line(), which checks keyword, section and word count against kStatements before a
 * handler stores the values. The first voice statement ends the sound-wide section for good; later
 * statements go to the newest voice. The first error stops the reading, and finish() returns it,
 * or makes the checks that need the whole description.
 */
#include "platform/audio/SoundScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <span>

#include "platform/audio/AudioClip.h"

namespace tl {
namespace {

using Words = std::vector<std::string_view>;

/// What a statement takes, and where it may stand.
struct Statement {
    std::string_view keyword;
    bool inVoice;
    int minArgs, maxArgs;
    std::string_view usage;
};

// Parser::line() enforces these counts before calling a handler, which is why handlers may read
// their required words unchecked. voice and volume have a row for each section, since a row
// matches in one section only.
constexpr Statement kStatements[] = {
    {"tempo", false, 1, 1, "tempo BPM"},
    {"volume", false, 1, 1, "volume V"},
    {"seed", false, 1, 1, "seed N"},
    {"length", false, 1, 1, "length SECONDS"},
    {"loop", false, 0, 0, "loop"},
    {"voice", false, 0, 1, "voice [NAME]"},
    {"voice", true, 0, 1, "voice [NAME]"},
    {"wave", true, 1, 2, "wave sine|square [DUTY]|triangle|saw|noise"},
    {"envelope", true, 4, 4, "envelope ATTACK DECAY SUSTAIN RELEASE"},
    {"volume", true, 1, 1, "volume V"},
    {"gate", true, 1, 1, "gate F"},
    {"slide", true, 1, 1, "slide SEMITONES"},
    {"lowpass", true, 1, 1, "lowpass HZ"},
    {"highpass", true, 1, 1, "highpass HZ"},
    {"step", true, 1, 1, "step BEATS"},
    {"notes", true, 1, 100000, "notes TOKEN... [xN]"},
};

/// A closed or open interval of allowed numbers, with its wording for messages.
struct Range {
    // As an example, {0, 300, true} allows 300 but not 0 and reads "above 0, at most 300".
    double lo, hi;
    bool loOpen = false, hiOpen = false;
    bool contains(double v) const {
        return (loOpen ? v > lo : v >= lo) && (hiOpen ? v < hi : v <= hi);
    }
    std::string describe() const {
        char buf[96];
        const auto a = lo, b = hi;
        if (!loOpen && !hiOpen) std::snprintf(buf, sizeof buf, "from %g to %g", a, b);
        else if (loOpen && !hiOpen) std::snprintf(buf, sizeof buf, "above %g, at most %g", a, b);
        else if (loOpen) std::snprintf(buf, sizeof buf, "between %g and %g", a, b);
        else std::snprintf(buf, sizeof buf, "from %g, below %g", a, b);
        return buf;
    }
};

// Frequencies and cut-offs must stay below half the sample rate, the limit of what a sampled
// signal can hold.
constexpr double kNyquist = kAudioRate / 2.0;

Words split(std::string_view line) {
    Words out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        std::size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        if (j == i) break;
        // Only a # that begins a word starts a comment, so the sharp in D#5 survives.
        if (line[i] == '#') break;  // a comment to the end of the line
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

std::optional<double> toNumber(std::string_view w) {
    double v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // from_chars stops at the first character it cannot use, so the end check rejects words like
    // 12abc; it also accepts inf and nan, which isfinite() turns away.
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> toInteger(std::string_view w) {
    int v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size()) return std::nullopt;
    return v;
}

// Equal temperament, A4 = 440 Hz: "C4", "D#5", "Bb3"; nullopt if the word is no note name.
std::optional<double> noteFrequency(std::string_view w) {
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (w.size() < 2 || w[0] < 'A' || w[0] > 'G') return std::nullopt;
    int semi = semitones[w[0] - 'A'];
    std::size_t i = 1;
    if (w[i] == '#') ++semi, ++i;
    else if (w[i] == 'b') --semi, ++i;
    // The last character must be a single octave digit. For a word like C# i is already 2, so the
    // size test fails before w[i] is read.
    if (i + 1 != w.size() || w[i] < '0' || w[i] > '9') return std::nullopt;
    // C4 gives 12 * 5 + 0 = 60; A4 gives 69 and so exactly 440 Hz; Bb3 gives 12 * 4 + 10 = 58,
    // about 233.1 Hz.
    const int midi = 12 * (w[i] - '0' + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

class Parser {
public:
    explicit Parser(std::string_view file) : file_(file) {}

    bool line(int number, const Words& words);
    SoundParse finish();

private:
    // Returns false so that a check can end with return fail(...). A second call would overwrite
    // the first message, so callers of number() and pitch(), which report for themselves, just
    // pass the failure on.
    bool fail(const std::string& what) {
        error_ = file_ + ":" + std::to_string(line_) + ": " + what;
        return false;
    }
    std::optional<double> number(std::string_view w, Range r, std::string_view what);
    bool soundStatement(std::string_view key, std::span<const std::string_view> args);
    bool voiceStatement(std::string_view key, std::span<const std::string_view> args);
    bool wave(std::span<const std::string_view> args);
    bool envelope(std::span<const std::string_view> args);
    bool notes(std::span<const std::string_view> args);
    bool token(std::string_view w, std::vector<SynthNote>& out, double& at);
    std::optional<double> pitch(std::string_view w);
    // The pointer goes stale when the next voice is added to the vector, so fetch it anew for each
    // statement.
    SynthVoice* voice() { return desc_.voices.empty() ? nullptr : &desc_.voices.back(); }

    std::string file_;
    int line_ = 0;
    std::string error_;
    SoundDesc desc_;
    double step_ = 1;
    std::set<std::string, std::less<>> seen_;  // statements given in the current section
};

std::optional<double> Parser::number(std::string_view w, Range r, std::string_view what) {
    auto v = toNumber(w);
    if (!v || !r.contains(*v)) {
        fail(std::string(what) + ": expected a number " + r.describe() + ", got '" + std::string(w) + "'");
        return std::nullopt;
    }
    return v;
}

bool Parser::line(int number, const Words& words) {
    line_ = number;
    if (words.empty()) return true;
    const std::string_view key = words[0];
    const bool inVoice = voice() != nullptr;
    const Statement* st = nullptr;
    std::string known;
    for (const Statement& s : kStatements) {
        if (s.inVoice != inVoice) continue;
        if (s.keyword == key) st = &s;
        known += (known.empty() ? "" : ", ") + std::string(s.keyword);
    }
    if (!st) {
        // No row matched in the current section, so a match here belongs to the other one: a row
        // with inVoice set means the statement came before any voice.
        for (const Statement& s : kStatements)
            if (s.keyword == key && s.inVoice)
                return fail("'" + std::string(key) + "' belongs to a voice; start one with 'voice NAME' first");
            else if (s.keyword == key)
                return fail("'" + std::string(key) + "' belongs before the first voice");
        return fail("unknown statement '" + std::string(key) + "'; expected one of " + known);
    }
    const int args = static_cast<int>(words.size()) - 1;
    if (args < st->minArgs || args > st->maxArgs)
        return fail("wrong number of words after '" + std::string(key) + "'; expected: " + std::string(st->usage));
    // insert() reports false for a keyword already in seen_. A voice statement clears the set, so
    // volume may stand once for the sound and once in each voice; step and notes may repeat, as
    // each step applies to the notes after it.
    if (key != "notes" && key != "step" && key != "voice" && !seen_.insert(std::string(key)).second)
        return fail("'" + std::string(key) + "' is given twice" + (inVoice ? " in this voice" : ""));
    const auto rest = std::span<const std::string_view>(words).subspan(1);
    return inVoice ? voiceStatement(key, rest) : soundStatement(key, rest);
}

bool Parser::soundStatement(std::string_view key, std::span<const std::string_view> a) {
    if (key == "voice") return voiceStatement(key, a);
    if (key == "loop") {
        desc_.loop = true;
        return true;
    }
    if (key == "seed") {
        auto v = toInteger(a[0]);
        if (!v || *v < 0) return fail("seed: expected a whole number from 0, got '" + std::string(a[0]) + "'");
        desc_.seed = static_cast<std::uint32_t>(*v);
        return true;
    }
    std::optional<double> v;
    if (key == "tempo" && (v = number(a[0], {1, 1000}, "tempo"))) desc_.tempo = *v;
    else if (key == "volume" && (v = number(a[0], {0, 4}, "volume"))) desc_.volume = static_cast<float>(*v);
    else if (key == "length" && (v = number(a[0], {0, kMaxSoundSeconds, true}, "length"))) desc_.length = *v;
    return v.has_value();
}

bool Parser::voiceStatement(std::string_view key, std::span<const std::string_view> a) {
    if (key == "voice") {
        desc_.voices.emplace_back();
        SynthVoice& v = desc_.voices.back();
        v.name = a.empty() ? "voice " + std::to_string(desc_.voices.size()) : std::string(a[0]);
        v.line = line_;
        // The step and the duplicate check start over, so neither carries over from the voice
        // before.
        step_ = 1;
        seen_.clear();
        return true;
    }
    if (key == "wave") return wave(a);
    if (key == "envelope") return envelope(a);
    if (key == "notes") return notes(a);
    SynthVoice& v = *voice();
    std::optional<double> x;
    if (key == "volume" && (x = number(a[0], {0, 4}, "volume"))) v.volume = static_cast<float>(*x);
    else if (key == "gate" && (x = number(a[0], {0, 1, true}, "gate"))) v.gate = static_cast<float>(*x);
    else if (key == "slide" && (x = number(a[0], {-48, 48}, "slide"))) v.slide = static_cast<float>(*x);
    else if (key == "lowpass" && (x = number(a[0], {0, kNyquist, true, true}, "lowpass")))
        v.lowpass = static_cast<float>(*x);
    else if (key == "highpass" && (x = number(a[0], {0, kNyquist, true, true}, "highpass")))
        v.highpass = static_cast<float>(*x);
    else if (key == "step" && (x = number(a[0], {0, 1000, true}, "step"))) step_ = *x;
    return x.has_value();
}

bool Parser::wave(std::span<const std::string_view> a) {
    static constexpr std::pair<std::string_view, Wave> waves[] = {
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle},
        {"saw", Wave::Saw}, {"noise", Wave::Noise}};
    SynthVoice& v = *voice();
    auto it = std::find_if(std::begin(waves), std::end(waves), [&](auto& w) { return w.first == a[0]; });
    if (it == std::end(waves))
        return fail("unknown wave '" + std::string(a[0]) + "'; expected sine, square, triangle, saw or noise");
    v.wave = it->second;
    if (a.size() == 2 && v.wave != Wave::Square) return fail("only the square wave takes a duty");
    if (a.size() == 2) {
        auto d = number(a[1], {0, 1, true, true}, "square duty");
        if (!d) return false;
        v.duty = static_cast<float>(*d);
    }
    return true;
}

bool Parser::envelope(std::span<const std::string_view> a) {
    Envelope& e = voice()->envelope;
    auto at = number(a[0], {0, 60}, "envelope attack");
    // Each number is read only if the one before was good, which keeps the first message; re is
    // set only when all four are, so a bad line leaves the envelope as it was.
    auto de = at ? number(a[1], {0, 60}, "envelope decay") : std::nullopt;
    auto su = de ? number(a[2], {0, 1}, "envelope sustain") : std::nullopt;
    auto re = su ? number(a[3], {0, 60}, "envelope release") : std::nullopt;
    if (!re) return false;
    e = {static_cast<float>(*at), static_cast<float>(*de), static_cast<float>(*su), static_cast<float>(*re)};
    return true;
}

std::optional<double> Parser::pitch(std::string_view w) {
    // Tested before note names: 220hz passes 220 to number(). The bare word hz is too short for
    // this and is reported as not a pitch.
    if (w.size() > 2 && w.substr(w.size() - 2) == "hz")
        return number(w.substr(0, w.size() - 2), {0, kNyquist, true, true}, "frequency in hz");
    if (auto f = noteFrequency(w)) return f;
    fail("'" + std::string(w) + "' is not a pitch; expected a note like C4, D#5 or Bb3, a frequency like 220hz, "
         "or r for a rest");
    return std::nullopt;
}

// Reads one word such as C4+E4:2: both pitches start at the same beat and last 2 beats, and at
// then moves on by 2 once, not per pitch. A rest r only moves at. Without a colon the length is
// the current step.
bool Parser::token(std::string_view w, std::vector<SynthNote>& out, double& at) {
    const std::size_t colon = w.find(':');
    double beats = step_;
    if (colon != std::string_view::npos) {
        auto b = number(w.substr(colon + 1), {0, 1000, true}, "note length in beats");
        if (!b) return false;
        beats = *b;
    }
    std::string_view pitches = w.substr(0, colon);
    if (pitches != "r") {
        while (true) {
            const std::size_t plus = pitches.find('+');
            auto f = pitch(pitches.substr(0, plus));
            if (!f) return false;
            out.push_back({at, beats, *f});
            if (plus == std::string_view::npos) break;
            pitches = pitches.substr(plus + 1);
        }
    }
    at += beats;
    return true;
}

bool Parser::notes(std::span<const std::string_view> a) {
    int times = 1;
    // The repeat mark needs at least one word before it and a character after the x; no pitch
    // starts with x, so the two cannot be confused.
    if (a.size() > 1 && a.back().size() > 1 && a.back()[0] == 'x') {
        auto n = toInteger(a.back().substr(1));
        if (!n || *n < 1 || *n > 1000)
            return fail("repeat: expected x and a whole number from 1 to 1000, got '" + std::string(a.back()) + "'");
        times = *n;
        a = a.first(a.size() - 1);
    }
    std::vector<SynthNote> line;
    double beats = 0;
    for (std::string_view w : a)
        if (!token(w, line, beats)) return false;
    SynthVoice& v = *voice();
    // With step 1, C4 E4:2 x2 gives starts 0 and 1 and beats 3; the copies land at 0, 1, 3 and 4,
    // and v.beats ends at 6. A further notes line carries on from there, since starts are offset
    // by v.beats.
    for (int i = 0; i < times; ++i) {
        for (SynthNote n : line) {
            n.start += v.beats;
            v.notes.push_back(n);
        }
        v.beats += beats;
    }
    return true;
}

SoundParse Parser::finish() {
    if (!error_.empty()) return {{}, error_};
    if (desc_.voices.empty()) return {{}, file_ + ": no voice; a sound needs a 'voice' line and its 'notes'"};
    for (const SynthVoice& v : desc_.voices) {
        // Beats are tested rather than notes, so a voice of rests alone passes.
        if (v.beats > 0) continue;
        line_ = v.line;
        fail("voice '" + v.name + "' has no notes; expected a 'notes' line after it");
        return {{}, error_};
    }
    // A given length is already capped by its range, so this catches sounds whose notes run too
    // long.
    if (const double s = soundLength(desc_); s > kMaxSoundSeconds) {
        char buf[128];
        std::snprintf(buf, sizeof buf, ": the sound would last %.1f s; at most %g s are allowed", s, kMaxSoundSeconds);
        return {{}, file_ + buf};
    }
    return {std::move(desc_), {}};
}

}  // namespace

double soundLength(const SoundDesc& d) {
    if (d.length > 0) return d.length;
    const double beat = 60.0 / d.tempo;
    double sequence = 0, tails = 0;
    // At tempo 120 a beat is 0.5 s. A last note from beat 3 to 4 with gate 1 and release 0.2 s
    // gives a sequence of 2 s and tails of 2.2 s: the sound lasts 2.2 s, but 2 s as a loop, where
    // the renderer wraps the tail round to the start.
    for (const SynthVoice& v : d.voices) {
        sequence = std::max(sequence, v.beats * beat);
        for (const SynthNote& n : v.notes)
            tails = std::max(tails, (n.start + n.length * v.gate) * beat + v.envelope.release);
    }
    return d.loop ? sequence : std::max(sequence, tails);
}

SoundParse parseSoundScript(std::string_view text, std::string_view file) {
    Parser p(file);
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // On a last line without a newline find() gives npos, and end + 1 would wrap to 0 and read
        // the same text for ever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!p.line(++number, split(line))) break;
    }
    return p.finish();
}

}  // namespace tl
