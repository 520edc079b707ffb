// modulo.xm: "Big Top Bounce", an original fairground tune in C major at 125 BPM (speed 6, 16 rows a
// bar). Intro, two verses, a chorus, a breakdown, a snare build, the chorus again, a last verse and a
// two-bar tail that leads back into the intro: 12 x 64 + 32 = 800 rows = 96 s, then it loops.
#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "assets.h"
#include "synth.h"
#include "xm_writer.h"

namespace {

enum channel { kick_ch, snare_ch, hat_ch, bass_ch, lead_ch, arp_ch, pad1_ch, pad2_ch, pad3_ch, fx_ch, channel_count };
enum instrument : uint8_t { kick = 1, snare, closed, open, crash, bass, calliope, pluck, pad };

constexpr uint8_t key_off = 97;

// "C4" = note 49, "F#5" = note 66.
uint8_t note(const std::string& name) {
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') fatal_error(nullptr, ("make-data: bad note " + name).c_str());
    int n = semitone[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') ++n, ++i;
    return static_cast<uint8_t>(12 * (name[i] - '0') + n + 1);
}

struct chord {
    uint8_t root;                 // bass root, octave 2
    std::array<uint8_t, 3> pad;   // close voicing around middle C
    std::array<uint8_t, 4> arp;   // broken-chord tones, octave 5
};

chord make_chord(const char* root, const char* p1, const char* p2, const char* p3, const char* a1, const char* a2,
                 const char* a3, const char* a4) {
    return {note(root), {note(p1), note(p2), note(p3)}, {note(a1), note(a2), note(a3), note(a4)}};
}

const chord C = make_chord("C2", "G3", "C4", "E4", "C5", "E5", "G5", "C6");
const chord Am = make_chord("A1", "A3", "C4", "E4", "A4", "C5", "E5", "A5");
const chord F = make_chord("F1", "A3", "C4", "F4", "F4", "A4", "C5", "F5");
const chord G = make_chord("G1", "B3", "D4", "G4", "G4", "B4", "D5", "G5");
const chord E = make_chord("E2", "B3", "E4", "G#4", "E4", "G#4", "B4", "E5");

using progression = std::array<const chord*, 4>;
const progression verse = {&C, &Am, &F, &G};
const progression chorus = {&F, &G, &E, &Am};
const progression breakdown = {&Am, &F, &C, &G};

// The tunes, one token per row: a note, '.' to hold, '=' for key off.
const char* const melody_a1 =
    "G5 . . . E5 . G5 . C6 . . . . . B5 . "
    "A5 . . . E5 . . . A5 . G5 . E5 . . . "
    "F5 . . . A5 . C6 . D6 . C6 . A5 . F5 . "
    "G5 . . . . . . . B5 . A5 . G5 . D5 . ";
const char* const melody_a2 =
    "G5 . . . E5 . G5 . C6 . . . . . B5 . "
    "A5 . . . E5 . . . A5 . G5 . E5 . . . "
    "F5 . . . A5 . C6 . D6 . C6 . A5 . F5 . "
    "G5 . A5 . B5 . . . D6 . . . B5 . . . ";
const char* const melody_b1 =
    "C6 . . . A5 . C6 . F6 . . . E6 . C6 . "
    "D6 . . . B5 . D6 . G6 . . . F6 . D6 . "
    "E6 . . . . . D6 . B5 . . . G#5 . B5 . "
    "A5 . . . . . . . C6 . B5 . A5 . E5 . ";
const char* const melody_b2 =
    "C6 . . . A5 . C6 . F6 . . . E6 . C6 . "
    "D6 . . . B5 . D6 . G6 . . . F6 . D6 . "
    "E6 . . . . . D6 . B5 . . . G#5 . B5 . "
    "A5 . . . E6 . . . A6 . . . = . . . ";
const char* const melody_break =
    "E5 . . . . . . . A5 . . . C6 . . . "
    "C6 . . . . . . . A5 . . . F5 . . . "
    "G5 . . . . . . . E5 . . . G5 . . . "
    "D6 . . . . . . . B5 . . . G5 . . = ";
const char* const melody_last =
    "G5 . . . E5 . G5 . C6 . . . . . B5 . "
    "A5 . . . E5 . . . A5 . G5 . E5 . . . "
    "F5 . . . A5 . C6 . D6 . C6 . A5 . F5 . "
    "G5 . . . . . . . . . . . = . . . ";
const char* const melody_tail =
    "E6 . . . D6 . C6 . . . . . . . . . "
    "B5 . . . . . . . D6 . . . = . . . ";

// The mix: every volume written for an instrument is scaled by its gain in percent.
int gain(uint8_t inst) {
    static const int percent[] = {100, 100, 100, 165, 165, 135, 80, 100, 100, 100};
    return percent[inst];
}

uint8_t vol(int v, uint8_t inst) { return static_cast<uint8_t>(0x10 + std::clamp(v * gain(inst) / 100, 0, 64)); }

struct writer {
    xm_pattern& p;

    void put(int row, int ch, uint8_t n, uint8_t inst, int volume) {
        if (row < 0 || row >= p.rows) return;
        xm_cell& c = p.at(row, ch);
        c.note = n;
        c.instrument = n == key_off ? 0 : inst;
        c.volume = volume >= 0 ? vol(volume, inst) : 0;
    }
    void bars(int first, int count, const progression& prog, auto&& each) {
        for (int b = first; b < first + count && b * 16 < p.rows; ++b) each(b * 16, *prog[static_cast<size_t>(b % 4)]);
    }

    void pads(const progression& prog, int volume) {
        bars(0, 4, prog, [&](int r, const chord& c) {
            for (int v = 0; v < 3; ++v) put(r, pad1_ch + v, c.pad[static_cast<size_t>(v)], pad, volume);
        });
    }
    void bass_held(const progression& prog, int volume) {
        bars(0, 4, prog, [&](int r, const chord& c) {
            put(r, bass_ch, c.root, bass, volume);
            put(r + 14, bass_ch, key_off, 0, -1);
        });
    }
    void bass_groove(const progression& prog, int volume) {
        static const int rows[] = {0, 3, 6, 8, 10, 12, 14}, steps[] = {0, 12, 0, 7, 12, 0, 7};
        bars(0, 4, prog, [&](int r, const chord& c) {
            for (int i = 0; i < 7; ++i)
                put(r + rows[i], bass_ch, static_cast<uint8_t>(c.root + steps[i]), bass, i == 0 ? volume : volume - 8);
        });
    }
    void bass_bounce(const progression& prog, int volume) {
        static const int steps[] = {0, 0, 12, 0, 7, 0, 12, 7};
        bars(0, 4, prog, [&](int r, const chord& c) {
            for (int i = 0; i < 8; ++i)
                put(r + 2 * i, bass_ch, static_cast<uint8_t>(c.root + steps[i]), bass, i % 2 ? volume - 10 : volume);
        });
    }
    void arpeggio(const progression& prog, int every, int volume, int octave) {
        static const int order[] = {0, 1, 2, 3, 2, 1, 2, 3};
        bars(0, 4, prog, [&](int r, const chord& c) {
            for (int i = 0; i < 16 / every; ++i)
                put(r + i * every, arp_ch, static_cast<uint8_t>(c.arp[static_cast<size_t>(order[i % 8])] + 12 * octave), pluck,
                    i % 2 ? volume - 6 : volume);
        });
    }
    void tune(const char* tokens, int volume) {
        std::istringstream in(tokens);
        std::string token;
        for (int row = 0; in >> token; ++row) {
            if (token == ".") continue;
            if (token == "=") put(row, lead_ch, key_off, 0, -1);
            else put(row, lead_ch, note(token), calliope, volume);
        }
    }

    // Drum grooves, one bar at a time.
    void hats_only(int bar, int volume) {
        for (int i = 0; i < 16; i += 2) put(bar * 16 + i, hat_ch, note("C4"), closed, i % 4 ? volume : volume - 10);
    }
    void basic_beat(int bar) {
        int r = bar * 16;
        put(r, kick_ch, note("C4"), kick, 60);
        put(r + 8, kick_ch, note("C4"), kick, 60);
        put(r + 10, kick_ch, note("C4"), kick, 36);
        put(r + 4, snare_ch, note("C4"), snare, 50);
        put(r + 12, snare_ch, note("C4"), snare, 50);
        for (int i = 0; i < 16; i += 2) put(r + i, hat_ch, note("C4"), closed, i % 4 ? 36 : 26);
        put(r + 14, hat_ch, note("C4"), open, 30);
    }
    void full_beat(int bar) {
        int r = bar * 16;
        for (int i = 0; i < 16; i += 4) put(r + i, kick_ch, note("C4"), kick, 62);
        put(r + 4, snare_ch, note("C4"), snare, 54);
        put(r + 12, snare_ch, note("C4"), snare, 54);
        put(r + 15, snare_ch, note("C4"), snare, 16);
        for (int i = 0; i < 16; ++i) put(r + i, hat_ch, note("C4"), closed, i % 2 ? 18 : 32);
        put(r + 6, hat_ch, note("C4"), open, 28);
        put(r + 14, hat_ch, note("C4"), open, 28);
    }
    void half_time(int bar) {
        int r = bar * 16;
        put(r, kick_ch, note("C4"), kick, 56);
        put(r + 11, kick_ch, note("C4"), kick, 34);
        put(r + 8, snare_ch, note("C4"), snare, 46);
        hats_only(bar, 28);
    }
    void fill(int bar) {
        int r = bar * 16;
        static const int volumes[] = {30, 38, 46, 56};
        for (int i = 0; i < 4; ++i) put(r + 12 + i, snare_ch, note("C4"), snare, volumes[i]);
        put(r + 14, hat_ch, 0, 0, -1);
    }
    void roll(int bar, int every, int from, int to) {
        int r = bar * 16;
        for (int i = 0; i < 16; i += every) put(r + i, snare_ch, note("C4"), snare, from + (to - from) * i / 15);
    }
    void crash_at(int row) { put(row, fx_ch, note("C4"), crash, 44); }
};

xm_pattern intro() {
    xm_pattern p(64, channel_count);
    writer w{p};
    w.pads(verse, 40);
    w.arpeggio(verse, 2, 26, 0);
    w.hats_only(2, 22);
    w.hats_only(3, 26);
    return p;
}

xm_pattern intro_bass() {
    xm_pattern p(64, channel_count);
    writer w{p};
    w.pads(verse, 42);
    w.arpeggio(verse, 2, 28, 0);
    w.bass_held(verse, 48);
    for (int b = 0; b < 4; ++b) {
        w.hats_only(b, 30);
        w.put(b * 16, kick_ch, note("C4"), kick, 56);
        w.put(b * 16 + 8, kick_ch, note("C4"), kick, 56);
    }
    w.fill(3);
    return p;
}

xm_pattern verse_pattern(const char* tune, bool with_fill, bool with_crash) {
    xm_pattern p(64, channel_count);
    writer w{p};
    w.pads(verse, 34);
    w.arpeggio(verse, 2, 24, 0);
    w.bass_groove(verse, 52);
    for (int b = 0; b < 4; ++b) w.basic_beat(b);
    if (with_fill) w.fill(3);
    if (with_crash) w.crash_at(0);
    w.tune(tune, 44);
    return p;
}

xm_pattern chorus_pattern(const char* tune, bool with_fill, int arp_octave) {
    xm_pattern p(64, channel_count);
    writer w{p};
    w.pads(chorus, 38);
    w.arpeggio(chorus, 1, arp_octave ? 18 : 22, arp_octave);  // softer when it climbs an octave
    w.bass_bounce(chorus, 54);
    for (int b = 0; b < 4; ++b) w.full_beat(b);
    if (with_fill) w.fill(3);
    w.crash_at(0);
    w.tune(tune, 48);
    return p;
}

xm_pattern breakdown_pattern() {
    xm_pattern p(64, channel_count);
    writer w{p};
    w.pads(breakdown, 44);
    w.arpeggio(breakdown, 2, 28, 0);
    w.bass_held(breakdown, 50);
    for (int b = 0; b < 4; ++b) w.half_time(b);
    w.crash_at(0);
    w.tune(melody_break, 36);
    return p;
}

xm_pattern build() {
    xm_pattern p(64, channel_count);
    writer w{p};
    w.pads(breakdown, 40);
    w.arpeggio(breakdown, 1, 24, 0);
    w.bass_groove(breakdown, 50);
    for (int b = 0; b < 4; ++b) {
        for (int i = 0; i < 16; i += 4) w.put(b * 16 + i, kick_ch, note("C4"), kick, 58);
        w.hats_only(b, 26 + 4 * b);
    }
    w.roll(0, 8, 30, 34);
    w.roll(1, 4, 34, 40);
    w.roll(2, 2, 40, 48);
    w.roll(3, 1, 44, 60);
    return p;
}

xm_pattern outro() {
    xm_pattern p(64, channel_count);
    writer w{p};
    w.pads(verse, 38);
    w.arpeggio(verse, 2, 24, 0);
    w.bass_groove(verse, 48);
    w.basic_beat(0);
    w.basic_beat(1);
    w.half_time(2);
    w.hats_only(3, 24);
    w.tune(melody_last, 42);
    return p;
}

xm_pattern tail() {
    xm_pattern p(32, channel_count);
    writer w{p};
    const progression closing = {&C, &G, &C, &G};
    w.pads(closing, 36);
    w.arpeggio(closing, 2, 22, 0);
    w.bass_held(closing, 44);
    w.hats_only(0, 22);
    w.hats_only(1, 26);
    w.fill(1);
    w.tune(melody_tail, 38);
    return p;
}

xm_instrument make_instrument(const char* name, xm_sample sample, xm_envelope envelope, uint16_t fadeout) {
    xm_instrument i;
    i.name = name;
    i.sample = std::move(sample);
    i.volume_envelope = std::move(envelope);
    i.fadeout = fadeout;
    return i;
}

xm_module song() {
    xm_module m;
    m.name = "Big Top Bounce";
    m.channels = channel_count;
    m.speed = 6;
    m.bpm = 125;
    m.patterns = {intro(),
                  intro_bass(),
                  verse_pattern(melody_a1, false, true),
                  verse_pattern(melody_a2, true, false),
                  chorus_pattern(melody_b1, false, 0),
                  chorus_pattern(melody_b2, true, 0),
                  breakdown_pattern(),
                  build(),
                  chorus_pattern(melody_b1, false, 1),
                  chorus_pattern(melody_b2, true, 1),
                  verse_pattern(melody_a1, false, true),
                  outro(),
                  tail()};
    for (uint8_t i = 0; i < m.patterns.size(); ++i) m.orders.push_back(i);

    const xm_envelope none{};
    m.instruments.push_back(make_instrument("Kick", kick_drum(), none, 0));
    m.instruments.push_back(make_instrument("Snare", snare_drum(), none, 0));
    m.instruments.push_back(make_instrument("Closed hat", closed_hat(), none, 0));
    m.instruments.push_back(make_instrument("Open hat", open_hat(), none, 0));
    m.instruments.push_back(make_instrument("Crash", crash_cymbal(), none, 0));
    m.instruments.push_back(make_instrument("Bass", bass_tone(), {{{0, 64}, {8, 44}, {40, 34}}, 2}, 0x400));
    xm_instrument lead = make_instrument("Calliope", calliope_tone(), {{{0, 30}, {3, 64}, {12, 50}}, 2}, 0x200);
    lead.vibrato_sweep = 30;
    lead.vibrato_depth = 3;
    lead.vibrato_rate = 12;
    m.instruments.push_back(lead);
    m.instruments.push_back(make_instrument("Pluck", pluck_tone(), {{{0, 64}, {4, 36}, {14, 14}, {30, 0}}, -1}, 0));
    m.instruments.push_back(make_instrument("Pad", pad_tone(), {{{0, 0}, {30, 44}, {60, 52}}, 2}, 0x180));
    return m;
}

}  // namespace

void make_music(const std::string& folder) { write_xm(folder + "/modulo.xm", song()); }
