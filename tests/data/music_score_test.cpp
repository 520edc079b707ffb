// The score the music is written on: notes carry their panning, echoes follow their source, rests silence
// everything, and the long grid is cut into patterns that play back the same rows.
#include <gtest/gtest.h>

#include "music_score.h"

namespace {

// Compares every field of two cells. An empty brace cell is what untouched positions hold.
bool same(const xm_cell& a, const xm_cell& b) {
    return a.note == b.note && a.instrument == b.instrument && a.volume == b.volume && a.effect == b.effect &&
           a.parameter == b.parameter;
}

TEST(music_score, notes_carry_volume_and_panning) {
    score s(16, 2);
    // The arguments are row, channel, note, instrument, volume and panning. The cell stores 0x10
    // plus the volume, and effect 0x08 carries the panning as its parameter.
    s.note(3, 1, 49, 2, 40, 0x30);
    s.note(4, 1, 50, 2, 90, 0xFF);  // volume clamps to 64
    // A key off is note 97 with nothing else. A mute is volume 0 (column value 0x10) with no note.
    s.key_off(5, 0);
    s.mute(6, 0);
    EXPECT_TRUE(same(s.at(3, 1), {49, 2, 0x10 + 40, 0x08, 0x30}));
    EXPECT_TRUE(same(s.at(4, 1), {50, 2, 0x10 + 64, 0x08, 0xFF}));
    EXPECT_TRUE(same(s.at(5, 0), {97, 0, 0, 0, 0}));
    EXPECT_TRUE(same(s.at(6, 0), {0, 0, 0x10, 0, 0}));
    EXPECT_TRUE(same(s.at(3, 0), {}));
}

TEST(music_score, echo_follows_its_source_quieter_and_elsewhere) {
    score s(10, 3);
    s.note(0, 0, 49, 1, 40, 0x40);
    s.key_off(2, 0);
    s.mute(4, 0);
    s.note(8, 0, 52, 1, 60, 0x40);  // its echo would fall past the end
    // Copies channel 0 into channel 2 three rows later, at 50% volume and panning 0xC0. So 40
    // becomes 20, and the key off and mute move from rows 2 and 4 to rows 5 and 7.
    s.echo(0, 2, 3, 50, 0xC0);
    EXPECT_TRUE(same(s.at(3, 2), {49, 1, 0x10 + 20, 0x08, 0xC0}));
    EXPECT_TRUE(same(s.at(5, 2), {97, 0, 0, 0, 0}));
    EXPECT_TRUE(same(s.at(7, 2), {0, 0, 0x10, 0, 0}));
    // The note at row 8 would echo to row 11, past the song's 10 rows, so nothing is written for
    // it.
    for (int row : {0, 1, 2, 4, 6, 8, 9}) EXPECT_TRUE(same(s.at(row, 2), {})) << row;
    EXPECT_TRUE(same(s.at(0, 0), {49, 1, 0x10 + 40, 0x08, 0x40})) << "the source is left as it was";
}

TEST(music_score, rest_silences_every_channel) {
    score s(8, 2);
    for (int row = 0; row < 8; ++row) s.note(row, 0, 49, 1, 30, 0x80), s.note(row, 1, 61, 2, 30, 0x80);
    // For 2 rows from row 3, row 3 gets a mute on every channel and row 4 is emptied, while the
    // rows around them keep their notes.
    s.rest(3, 2);
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_TRUE(same(s.at(3, ch), {0, 0, 0x10, 0, 0}));
        EXPECT_TRUE(same(s.at(4, ch), {}));
        EXPECT_EQ(s.at(2, ch).note, ch ? 61 : 49);
        EXPECT_EQ(s.at(5, ch).note, ch ? 61 : 49);
    }
}

TEST(music_score, patterns_are_cut_at_their_starts) {
    score s(20, 2);
    for (int row = 0; row < 20; ++row) s.note(row, row % 2, static_cast<uint8_t>(row + 1), 1, row, 0x80);
    // Each value is a pattern's first row. A pattern runs to the next start, and the last one to
    // the song's end: 7, 5 and 8 rows.
    const std::vector<xm_pattern> p = s.patterns({0, 7, 12});
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].rows, 7);
    EXPECT_EQ(p[1].rows, 5);
    EXPECT_EQ(p[2].rows, 8);
    int row = 0;
    for (const xm_pattern& pattern : p)
        for (int r = 0; r < pattern.rows; ++r, ++row)
            for (int ch = 0; ch < 2; ++ch) EXPECT_TRUE(same(pattern.at(r, ch), s.at(row, ch))) << row;
    EXPECT_EQ(row, 20);
}

using music_score_death = ::testing::Test;

TEST(music_score_death, refuses_rows_outside_the_song_and_bad_cuts) {
    score s(8, 2);
    // Rows and channels are checked against the 8 × 2 size. Note 97, the key-off value, is refused
    // as a note.
    EXPECT_EXIT(s.note(8, 0, 49, 1, 30, 0x80), ::testing::ExitedWithCode(1), "outside the song");
    EXPECT_EXIT(s.note(0, 2, 49, 1, 30, 0x80), ::testing::ExitedWithCode(1), "outside the song");
    EXPECT_EXIT(s.note(0, 0, 97, 1, 30, 0x80), ::testing::ExitedWithCode(1), "outside the keyboard");
    // Cuts must begin at row 0 and strictly increase, so a repeated start is refused.
    EXPECT_EXIT(s.patterns({2, 5}), ::testing::ExitedWithCode(1), "first pattern");
    EXPECT_EXIT(s.patterns({0, 5, 5}), ::testing::ExitedWithCode(1), "rise");
}

}  // namespace
