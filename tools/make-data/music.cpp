// modulo.xm: "Big Top Bounce", an original fairground tune in C major at 125 BPM (speed 6, 16 rows a bar),
// written against the show's timetable. Its 750 rows last exactly the 90-second loop and the module
// repeats from row 0, so every pass of the picture meets the same pass of the music.
//
// Each of the three scrollers arrives on a crash and a new verse; a chorus follows, the band stops dead
// with a stab, a reversed cymbal swells, and the loop flash lands as a hit. The hit rings out over held
// chords, then three bars build back up (kick, snare roll, rising line) to the next scroller. The last
// build ends on the dominant and falls into the first bar of the loop. Only the verses and choruses keep
// a steady bar grid: the stop and the hold run outside it, which is where the odd row counts between the
// show's events go.
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/intro_schedule.h"
#include "assets.h"
#include "base/fatal_error.h"
#include "music_score.h"
#include "synth.h"
#include "xm_writer.h"

namespace {

enum channel { kick_ch, snare_ch, hat_ch, bass_ch, lead_ch, echo_ch, arp_ch, pad1_ch, pad2_ch, pad3_ch, crash_ch, swell_ch, channel_count };
enum instrument : uint8_t { kick = 1, snare, closed, open, crash, bass, calliope, pluck, pad, swell };

constexpr int speed = 6;
constexpr int bpm = 125;
// A row lasts speed x 2.5 / BPM seconds: 0.12 s, so the loop is 750 rows.
const int loop_rows = static_cast<int>(std::lround(loop_seconds * bpm / (2.5 * speed)));
constexpr int bar = 16;

// The stop before a flash and the hold after it are sized by the timetable, within these limits.
constexpr int shortest_stop = 8, longest_stop = 16, shortest_hold = 8;
constexpr int verse_bars = 8, chorus_bars = 3, build_bars = 3;
// The reversed cymbal lasts seven rows and ends two rows before the accent it announces.
constexpr int swell_rows = 7, breath_rows = 2;

// Where things sit, left 0 .. right 255: drums and bass in the middle, hats and crash to either side of
// them, the lead left with its echo right, the arpeggio bouncing between the sides, the pad chords spread.
constexpr uint8_t centre = 0x80, hat_pan = 0xB0, crash_pan = 0x50, lead_pan = 0x40, echo_pan = 0xC8;
constexpr std::array<uint8_t, 2> arp_pans = {0x30, 0xD0};
constexpr std::array<uint8_t, 3> pad_pans = {0x28, 0x80, 0xD8};

int row_at(double normalised) { return static_cast<int>(std::lround(normalised * loop_rows)); }

// "C4" = note 49 (middle C), "F#5" = note 66.
uint8_t note(const std::string& name) {
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') fatal_error(nullptr, ("make-data: bad note " + name).c_str());
    int n = semitone[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') ++n, ++i;
    return static_cast<uint8_t>(12 * (name[i] - '0') + n + 1);
}

struct chord {
    uint8_t root;                // bass, octave 1 or 2
    std::array<uint8_t, 3> pad;  // close voicing around middle C
    std::array<uint8_t, 4> arp;  // broken-chord tones, octave 5
};

chord make_chord(const char* root, const char* p1, const char* p2, const char* p3, const char* a1, const char* a2,
                 const char* a3, const char* a4) {
    return {note(root), {note(p1), note(p2), note(p3)}, {note(a1), note(a2), note(a3), note(a4)}};
}

const chord C = make_chord("C2", "G3", "C4", "E4", "C5", "E5", "G5", "C6");
const chord Am = make_chord("A1", "A3", "C4", "E4", "A4", "C5", "E5", "A5");
const chord F = make_chord("F1", "A3", "C4", "F4", "F4", "A4", "C5", "F5");
const chord G = make_chord("G1", "B3", "D4", "G4", "G4", "B4", "D5", "G5");
const chord Dm = make_chord("D2", "A3", "D4", "F4", "D5", "F5", "A5", "D6");
const chord E7 = make_chord("E2", "G#3", "D4", "E4", "E5", "G#5", "B5", "D6");
const chord Fmaj7 = make_chord("F1", "A3", "C4", "E4", "F5", "A5", "C6", "E6");
const chord Dm7 = make_chord("D2", "A3", "C4", "F4", "D5", "F5", "A5", "C6");
const chord Em7 = make_chord("E2", "G3", "B3", "D4", "E5", "G5", "B5", "D6");
const chord G7sus = make_chord("G1", "C4", "D4", "F4", "G5", "C6", "D6", "F6");
const chord G7 = make_chord("G1", "B3", "D4", "F4", "G5", "B5", "D6", "F6");

// Each bar holds one chord, or two for half a bar each.
struct bar_harmony {
    const chord* first;
    const chord* second = nullptr;
};
const std::array<bar_harmony, verse_bars> verse_harmony = {{{&C}, {&Am}, {&F}, {&G}, {&C}, {&Am}, {&Dm, &G}, {&C}}};
const std::array<bar_harmony, chorus_bars> chorus_harmony = {{{&F}, {&G}, {&E7}}};
const std::array<bar_harmony, build_bars> build_harmony = {{{&Dm7}, {&Em7}, {&G7sus, &G7}}};

// The tunes, one token per row: a note, '.' to hold, '=' for key off.
const char* const verse_front =
    "G5 . . . E5 . G5 . C6 . . . . . B5 . "
    "A5 . . . E5 . . . A5 . G5 . E5 . . . "
    "F5 . . . A5 . C6 . D6 . C6 . A5 . F5 . "
    "G5 . . . . . . . B5 . A5 . G5 . D5 . ";
const char* const verse_back_1 =
    "G5 . . . E5 . G5 . C6 . . . . . B5 . "
    "A5 . . . E5 . . . A5 . G5 . E5 . . . "
    "F5 . . . A5 . D6 . B5 . . . D6 . B5 . "
    "C6 . . . . . . . G5 . . . E6 . D6 . ";
const char* const verse_back_2 =
    "E6 . . . D6 . C6 . G5 . . . E5 . G5 . "
    "A5 . . . C6 . E6 . D6 . C6 . A5 . . . "
    "D6 . . . F6 . . . D6 . . . B5 . G5 . "
    "C6 . . . . . . . G5 . A5 . B5 . D6 . ";
const char* const chorus_tune_1 =
    "C6 . . . A5 . C6 . F6 . . . E6 . C6 . "
    "D6 . . . B5 . D6 . G6 . . . F6 . D6 . "
    "E6 . . . . . D6 . B5 . . . G#5 . B5 . ";
const char* const chorus_tune_2 =
    "C6 . . . A5 . C6 . F6 . . . E6 . C6 . "
    "D6 . . . B5 . D6 . G6 . . . A6 . G6 . "
    "E6 . . . . . . . G#6 . . . E6 . D6 . ";
const char* const build_tune =
    ". . . . . . . . . . . . . . . . "
    "E5 . . . G5 . . . B5 . . . D6 . . . "
    "C6 . D6 . C6 . D6 . B5 . C6 . D6 . . . ";
const char* const hold_tune = "C6 . . . . . . . = ";
// The last hold is a whole number of beats: the lead walks down through it in time.
const char* const last_hold_tune = "C6 . . . . . . . A5 . . . G5 . . . E5 . . . ";

// The mix: every volume written for an instrument is scaled by its gain in percent, and all of them by
// the master level, which keeps the loudest hits (crash, kick, bass and chord together) 2 dB below full
// scale.
int gain(uint8_t inst) {
    static const int percent[] = {0, 90, 125, 170, 150, 130, 75, 90, 100, 100, 130};
    return percent[inst];
}
constexpr int master_percent = 90;

// The song's timetable: one cycle per scroller, from its arrival through its flash to the next arrival.
struct cycle {
    int arrival;
    int flash;
    int next;
    int chorus() const { return arrival + verse_bars * bar; }
    int stop() const { return chorus() + chorus_bars * bar; }
    int build() const { return next - build_bars * bar; }
};

std::array<cycle, 3> show_cycles() {
    std::array<cycle, 3> cycles{};
    for (size_t i = 0; i < cycles.size(); ++i) {
        cycle& c = cycles[i];
        c.arrival = row_at(scroller_windows[i].start);
        c.flash = row_at(loop_flash_windows[i].start);
        c.next = i + 1 < cycles.size() ? row_at(scroller_windows[i + 1].start) : loop_rows;
        const int stop = c.flash - c.stop(), hold = c.build() - c.flash;
        if (stop < shortest_stop || stop > longest_stop || hold < shortest_hold)
            fatal_error(nullptr, "make-data: the show's timetable leaves the music no room between its events");
    }
    return cycles;
}

struct band {
    score& s;

    void play(int row, int ch, uint8_t n, uint8_t inst, int volume, uint8_t pan) {
        s.note(row, ch, n, inst, volume * gain(inst) * master_percent / 10000, pan);
    }
    void hit(int row, int ch, uint8_t inst, int volume, uint8_t pan = centre) { play(row, ch, note("C4"), inst, volume, pan); }

    // Calls each(row, length, chord) for every chord of the bars that start at `row`.
    template <size_t n, typename Each>
    void harmony(int row, const std::array<bar_harmony, n>& bars, Each&& each) {
        for (size_t b = 0; b < n; ++b) {
            const int r = row + static_cast<int>(b) * bar;
            if (bars[b].second) {
                each(r, bar / 2, *bars[b].first);
                each(r + bar / 2, bar / 2, *bars[b].second);
            } else {
                each(r, bar, *bars[b].first);
            }
        }
    }

    void pads(int row, const chord& c, int volume) {
        for (int v = 0; v < 3; ++v) play(row, pad1_ch + v, c.pad[static_cast<size_t>(v)], pad, volume, pad_pans[static_cast<size_t>(v)]);
    }
    // Broken chord every `every` rows, up and down, bouncing between the sides.
    void arpeggio(int row, int length, const chord& c, int every, int volume, int octave) {
        static const int order[] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int i = 0; i * every < length; ++i)
            play(row + i * every, arp_ch, static_cast<uint8_t>(c.arp[static_cast<size_t>(order[i % 8])] + 12 * octave), pluck,
                 i % 2 ? volume - 6 : volume, arp_pans[static_cast<size_t>(i % 2)]);
    }
    // Root, octave and fifth on a syncopated figure.
    void bass_groove(int row, int length, const chord& c, int volume) {
        static const int rows[] = {0, 3, 6, 8, 10, 12, 14}, steps[] = {0, 12, 0, 7, 12, 0, 7};
        for (int i = 0; i < 7 && rows[i] < length; ++i)
            play(row + rows[i], bass_ch, static_cast<uint8_t>(c.root + steps[i]), bass, i == 0 ? volume : volume - 8, centre);
    }
    // Eighths leaping between root and octave.
    void bass_bounce(int row, int length, const chord& c, int volume) {
        static const int steps[] = {0, 12, 0, 12, 7, 12, 0, 12};
        for (int i = 0; 2 * i < length; ++i)
            play(row + 2 * i, bass_ch, static_cast<uint8_t>(c.root + steps[i % 8]), bass, i % 2 ? volume - 10 : volume, centre);
    }
    void bass_pulse(int row, int length, const chord& c, int every, int volume) {
        for (int i = 0; i * every < length; ++i) play(row + i * every, bass_ch, c.root, bass, i % 2 ? volume - 8 : volume, centre);
    }
    void bass_held(int row, int length, const chord& c, int volume) {
        play(row, bass_ch, c.root, bass, volume, centre);
        s.key_off(row + length - 2, bass_ch);
    }
    // The lead and its echo a dotted eighth later are written together at the end (see song()).
    void tune(int row, const char* tokens, int volume) {
        std::istringstream in(tokens);
        std::string token;
        for (int r = row; in >> token; ++r) {
            if (token == ".") continue;
            if (token == "=") s.key_off(r, lead_ch);
            else play(r, lead_ch, note(token), calliope, volume, lead_pan);
        }
    }

    // Drums, a bar at a time.
    void back_beat(int row) {
        hit(row, kick_ch, kick, 60);
        hit(row + 8, kick_ch, kick, 60);
        hit(row + 10, kick_ch, kick, 36);
        hit(row + 4, snare_ch, snare, 50);
        hit(row + 12, snare_ch, snare, 50);
        for (int i = 0; i < 16; i += 2) hit(row + i, hat_ch, closed, i % 4 ? 36 : 26, hat_pan);
        hit(row + 14, hat_ch, open, 30, hat_pan);
    }
    void floor_beat(int row) {
        for (int i = 0; i < 16; i += 4) hit(row + i, kick_ch, kick, 62);
        hit(row + 4, snare_ch, snare, 54);
        hit(row + 12, snare_ch, snare, 54);
        hit(row + 15, snare_ch, snare, 16);
        for (int i = 0; i < 16; ++i) {
            if (i % 4 == 2) hit(row + i, hat_ch, open, 26, hat_pan);
            else hit(row + i, hat_ch, closed, i % 2 ? 18 : 30, hat_pan);
        }
    }
    void fill(int row) {
        static const int volumes[] = {30, 38, 46, 56};
        for (int i = 0; i < 4; ++i) hit(row + 12 + i, snare_ch, snare, volumes[i]);
    }
    // Accents: the crash with a kick under it, and the reversed cymbal that leads into one.
    void crash_on(int row) {
        hit(row, crash_ch, crash, 48, crash_pan);
        hit(row, kick_ch, kick, 64);
    }
    void swell_into(int row) { hit(row - breath_rows - swell_rows, swell_ch, swell, 52); }

    // A scroller arrives: eight bars of verse, the first on a crash, the last with a fill into the chorus.
    void verse(int row, int variant) {
        harmony(row, verse_harmony, [&](int r, int length, const chord& c) {
            pads(r, c, 32);
            if (variant == 0) {
                arpeggio(r, length, c, 2, 26, 0);
                bass_groove(r, length, c, 52);
            } else {
                arpeggio(r, length, c, 1, variant == 2 ? 18 : 22, variant == 2 ? 1 : 0);
                bass_bounce(r, length, c, 54);
            }
        });
        for (int b = 0; b < verse_bars; ++b) variant == 0 ? back_beat(row + b * bar) : floor_beat(row + b * bar);
        fill(row + (verse_bars - 1) * bar);
        crash_on(row);
        tune(row, verse_front, 44);
        tune(row + 4 * bar, variant == 1 ? verse_back_2 : verse_back_1, 44);
    }
    void chorus(int row, int variant) {
        harmony(row, chorus_harmony, [&](int r, int length, const chord& c) {
            pads(r, c, 38);
            arpeggio(r, length, c, 1, variant == 2 ? 18 : 22, variant == 2 ? 1 : 0);
            bass_bounce(r, length, c, 56);
        });
        for (int b = 0; b < chorus_bars; ++b) floor_beat(row + b * bar);
        crash_on(row);
        tune(row, variant == 1 ? chorus_tune_2 : chorus_tune_1, 48);
    }
    // The band stops on an A minor stab; a reversed cymbal swells into the flash.
    void stop(int row, int flash) {
        hit(row, kick_ch, kick, 64);
        hit(row, snare_ch, snare, 56);
        hit(row, hat_ch, open, 34, hat_pan);
        play(row, bass_ch, Am.root, bass, 56, centre);
        for (int v = 0; v < 3; ++v) play(row, pad1_ch + v, Am.arp[static_cast<size_t>(v)], pluck, 40, pad_pans[static_cast<size_t>(v)]);
        play(row, lead_ch, note("A5"), calliope, 48, lead_pan);
        for (int ch : {kick_ch, snare_ch, hat_ch, bass_ch, lead_ch, arp_ch, pad1_ch, pad2_ch, pad3_ch}) s.mute(row + 2, ch);
        swell_into(flash);
    }
    // The flash lands on F major seventh and rings under the lead's tune; the arpeggio falls like sparks,
    // slowing down.
    void flash_hit(int row, int hold, const char* lead) {
        crash_on(row);
        bass_held(row, hold, Fmaj7, 52);
        pads(row, Fmaj7, 36);
        tune(row, lead, 40);
        static const int sparks[] = {0, 1, 2, 3, 5, 7, 10};
        for (int i = 0; i < 7 && sparks[i] < hold; ++i)
            play(row + sparks[i], arp_ch, static_cast<uint8_t>(Fmaj7.arp[static_cast<size_t>(3 - i % 4)] - 12 * (i / 4)), pluck,
                 34 - 3 * i, arp_pans[static_cast<size_t>(i % 2)]);
    }
    // Three bars back up to the next arrival: the kick returns, the snare rolls tighter, the line climbs.
    void build(int row, int next) {
        harmony(row, build_harmony, [&](int r, int length, const chord& c) {
            const int b = (r - row) / bar;  // 0, 1, 2: each bar louder and busier
            pads(r, c, 28 + 5 * b);
            arpeggio(r, length, c, b == 0 ? 2 : 1, 18 + 4 * b, 0);
            bass_pulse(r, length, c, b == 2 ? 1 : 2, 40 + 7 * b);
        });
        for (int b = 0; b < build_bars; ++b) {
            const int r = row + b * bar;
            for (int i = 0; i < 16; i += 4) hit(r + i, kick_ch, kick, 40 + 9 * b);
            for (int i = 0; i < 16; i += 2) hit(r + i, hat_ch, closed, 18 + 6 * b, hat_pan);
        }
        for (int i = 0; i < 16; i += 4) hit(row + bar + i, snare_ch, snare, 30);
        for (int i = 8; i < 16; i += 2) hit(row + bar + i, snare_ch, snare, 36);
        for (int i = 0; i < 14; ++i) hit(row + 2 * bar + i, snare_ch, snare, 34 + 2 * i);
        tune(row, build_tune, 42);
        swell_into(next);
    }
};

xm_instrument make_instrument(const char* name, xm_sample sample, xm_envelope envelope, uint16_t fadeout) {
    xm_instrument i;
    i.name = name;
    i.sample = std::move(sample);
    i.volume_envelope = std::move(envelope);
    i.fadeout = fadeout;
    return i;
}

xm_module song() {
    const std::array<cycle, 3> cycles = show_cycles();
    score s(loop_rows, channel_count);
    band b{s};
    std::vector<int> starts;
    for (size_t i = 0; i < cycles.size(); ++i) {
        const cycle& c = cycles[i];
        const int variant = static_cast<int>(i);
        b.verse(c.arrival, variant);
        b.chorus(c.chorus(), variant);
        b.stop(c.stop(), c.flash);
        b.flash_hit(c.flash, c.build() - c.flash, i + 1 < cycles.size() ? hold_tune : last_hold_tune);
        b.build(c.build(), c.next);
        starts.insert(starts.end(), {c.arrival, c.chorus(), c.flash});
    }
    s.echo(lead_ch, echo_ch, 3, 45, echo_pan);
    // A breath of silence before every flash and every arrival, the loop's first row included.
    for (const cycle& c : cycles) {
        s.rest(c.flash - breath_rows, breath_rows);
        s.rest(c.next - breath_rows, breath_rows);
    }

    xm_module m;
    m.name = "Big Top Bounce";
    m.channels = channel_count;
    m.speed = speed;
    m.bpm = bpm;
    m.restart = 0;
    m.patterns = s.patterns(starts);
    for (size_t i = 0; i < m.patterns.size(); ++i) m.orders.push_back(static_cast<uint8_t>(i));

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
    m.instruments.push_back(make_instrument("Swell", reversed_cymbal(swell_rows * 2.5 * speed / bpm), none, 0));
    return m;
}

}  // namespace

void make_music(const std::string& folder) { write_xm(folder + "/modulo.xm", song()); }
