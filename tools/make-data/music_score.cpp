/*
 * Keeps the whole song as one grid of cells addressed by absolute row and channel, fills it
 * through note, key-off, mute, echo and rest, and cuts it into patterns at the end. Every write
 * goes through cell(), which stops the tool on any row or channel outside the grid. Echo copies
 * the source channel as it stands, so it comes after that channel is written, and rest after echo,
 * so the silence also clears echoed copies.
 */
#include "music_score.h"

#include <algorithm>
#include <string>

#include "base/fatal_error.h"

namespace {

// Cell values in the XM pattern format: note 97 is key off, effect 8 sets panning, and a
// volume-column byte of 0x10..0x50 sets volume 0..64.
constexpr uint8_t key_off_note = 97;
constexpr uint8_t set_panning = 0x08;
constexpr uint8_t set_volume = 0x10;  // volume column: 0x10 + volume

[[noreturn]] void refuse(const std::string& why) { fatal_error(nullptr, ("make-data: score: " + why).c_str()); }

}  // namespace

score::score(int rows, int channels) : grid_(rows, channels) {}

xm_cell& score::cell(int row, int channel) {
    if (row < 0 || row >= grid_.rows || channel < 0 || channel >= grid_.channels)
        refuse("row " + std::to_string(row) + ", channel " + std::to_string(channel) + " is outside the song");
    return grid_.at(row, channel);
}

void score::note(int row, int channel, uint8_t n, uint8_t instrument, int volume, uint8_t pan) {
    // Notes 1..96 span the eight playable octaves; 97 would be read as key off, so it is refused
    // here.
    if (n < 1 || n > 96) refuse("note " + std::to_string(n) + " is outside the keyboard");
    // Volume is clamped rather than refused, so a scaled volume of 70 is written as 64 (byte
    // 0x50).
    cell(row, channel) = {n, instrument, static_cast<uint8_t>(set_volume + std::clamp(volume, 0, 64)), set_panning, pan};
}

void score::key_off(int row, int channel) { cell(row, channel) = {key_off_note, 0, 0, 0, 0}; }

// Volume byte 0x10 with no note is volume 0, so the channel falls silent without a key-off.
void score::mute(int row, int channel) { cell(row, channel) = {0, 0, set_volume, 0, 0}; }

void score::echo(int from, int to, int delay, int percent, uint8_t pan) {
    // Starts at the last row whose copy still fits: with 750 rows and delay 3 the first source row
    // is 746, landing on 749.
    for (int row = grid_.rows - 1 - delay; row >= 0; --row) {
        xm_cell copy = cell(row, from);
        // Only set-volume bytes are scaled: volume 32 at 45% becomes 14.
        if (copy.volume >= set_volume && copy.volume <= set_volume + 64)
            copy.volume = static_cast<uint8_t>(set_volume + (copy.volume - set_volume) * percent / 100);
        if (copy.effect == set_panning) copy.parameter = pan;
        // Empty cells are skipped so they leave the target channel alone; key-offs (note 97) and
        // mutes (volume byte 0x10) still pass.
        if (copy.note || copy.volume) cell(row + delay, to) = copy;
    }
}

void score::rest(int row, int count) {
    for (int r = row; r < row + count; ++r)
        for (int c = 0; c < grid_.channels; ++c) cell(r, c) = {};
    // After clearing, every channel gets volume 0 on the first rest row, so notes still ringing
    // from earlier rows stop too.
    for (int c = 0; c < grid_.channels; ++c) mute(row, c);
}

std::vector<xm_pattern> score::patterns(const std::vector<int>& starts) const {
    if (starts.empty() || starts.front() != 0) refuse("the first pattern must start the song");
    std::vector<xm_pattern> out;
    for (size_t i = 0; i < starts.size(); ++i) {
        // Each pattern runs to the next start and the last to the song's end, so starts must
        // strictly rise.
        const int first = starts[i], end = i + 1 < starts.size() ? starts[i + 1] : grid_.rows;
        if (end <= first || end > grid_.rows) refuse("pattern starts must rise inside the song");
        xm_pattern p(end - first, grid_.channels);
        for (int r = first; r < end; ++r)
            for (int c = 0; c < grid_.channels; ++c) p.at(r - first, c) = grid_.at(r, c);
        out.push_back(std::move(p));
    }
    return out;
}
