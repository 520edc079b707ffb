/*
 * Draws the setup dialog into a picture the dialog's size and reads back pixels to check what it
 * shows. The checks cover the device name and selected mode in their boxes, the radio pair and
 * check box marks, and an open list whose highlighted row is lit. The fixture opens the dialog on
 * one reference device with three raw modes and puts the focus on OK. Each test sets dialog fields
 * or presses keys, then calls draw_setup_dialog before sampling pixels.
 */
#include "app/setup_dialog_drawing.h"
#include "app/setup_dialog_input.h"
#include "fx2d/font8x8.h"

#include <gtest/gtest.h>

#include <string>

namespace {
display_settings make_ref() {
    display_settings s;
    std::snprintf(s.name, sizeof s.name, "REF");
    raw_display_mode raw[] = {{320, 240, format_x8r8g8b8, 60}, {320, 240, format_r5g6b5, 60},
                              {640, 480, format_x8r8g8b8, 60}};
    // The three raw modes become the device's mode list: one 16-bit and two 32-bit entries.
    collect_display_modes(s, raw, 3);
    s.windowed_capable = 1;
    return s;
}

uint32_t at(const imagebuffer& p, int x, int y) { return p.pixels[p.row_offsets[y] + x]; }

// Whether text (small letters at codes 1..26) is drawn at x, y: the glyphs' set bits in colour and
// their clear bits in background.
bool shows_text(const imagebuffer& p, int x, int y, const std::string& text, uint32_t colour, uint32_t background) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 1);
        for (int row = 0; row < 8; ++row)
            for (int bit = 0; bit < 8; ++bit) {
                bool set = font_row(c, row) & (0x80 >> bit);
                // All 64 pixels of each character cell must match, so one stray pixel anywhere in
                // the text makes the check fail.
                if (at(p, x + int(i) * 8 + bit, y + row) != (set ? colour : background)) return false;
            }
    }
    return true;
}

struct drawing_fixture : ::testing::Test {
    display_settings ref = make_ref();
    setup_dialog dialog;
    imagebuffer picture{setup_dialog_width, setup_dialog_height};
    void SetUp() override {
        setup_open(dialog, &ref, 1, nullptr);
        dialog.focus = control_ok;
    }
};
}  // namespace

TEST_F(drawing_fixture, BoxesShowTheDeviceAndTheSelectedMode) {
    draw_setup_dialog(dialog, picture);
    EXPECT_TRUE(shows_text(picture, 20, 30, "REF", 0x000000, 0xFFFFFF));
    // At open, the 32-bit 320x240 entry is selected. Setting selected_mode to 2 below picks
    // 640x480x32, the last entry.
    EXPECT_TRUE(shows_text(picture, 20, 78, "320x240x32", 0x000000, 0xFFFFFF));
    EXPECT_TRUE(shows_text(picture, 14, 8, "Select Device", 0x000000, 0xD4D0C8));
    dialog.selected_mode = 2;
    draw_setup_dialog(dialog, picture);
    EXPECT_TRUE(shows_text(picture, 20, 78, "640x480x32", 0x000000, 0xFFFFFF));
}

TEST_F(drawing_fixture, MarksFollowTheRadioPairAndTheCheckBox) {
    setup_rect full = setup_control_rect(control_full_screen), windowed = setup_control_rect(control_windowed);
    setup_rect sound = setup_control_rect(control_no_sound);
    // The radio dot is sampled five pixels in from the left, on the vertical middle. The check
    // mark is sampled one row above the check box's middle.
    auto radio_dot = [&](setup_rect r) { return at(picture, r.x + 5, r.y + r.height / 2); };
    auto check_mark = [&] { return at(picture, sound.x + 5, sound.y + sound.height / 2 - 1); };
    // All four combinations are drawn into the same picture, so each draw must overwrite the marks
    // the previous one left.
    for (bool full_screen : {true, false})
        for (bool no_sound : {true, false}) {
            dialog.full_screen = full_screen;
            dialog.no_sound = no_sound;
            draw_setup_dialog(dialog, picture);
            // A set control shows black at the sampled pixel and a clear one shows white.
            EXPECT_EQ(radio_dot(full), full_screen ? 0x000000u : 0xFFFFFFu);
            EXPECT_EQ(radio_dot(windowed), full_screen ? 0xFFFFFFu : 0x000000u);
            EXPECT_EQ(check_mark(), no_sound ? 0x000000u : 0xFFFFFFu);
        }
}

TEST_F(drawing_fixture, AnOpenListShowsEveryEntryWithTheHighlightedOneLit) {
    dialog.focus = control_mode_list;
    setup_press(dialog, setup_key::open_list);
    // Moving up after opening the list makes the highlighted entry differ from the selected one.
    // This shows that the lit row follows the highlight.
    setup_press(dialog, setup_key::up);
    draw_setup_dialog(dialog, picture);
    setup_list_view view = setup_open_list_view(dialog);
    ASSERT_EQ(view.rows, 3);
    for (int row = 0; row < view.rows; ++row) {
        bool lit = view.first + row == dialog.highlighted;
        // Each row starts one pixel below the list's top edge, and the 8-pixel glyphs are centred
        // in the row's height.
        int y = view.rect.y + 1 + row * setup_list_row_height + (setup_list_row_height - 8) / 2;
        // The lit row is drawn white on 0x0A246A; every other row is drawn black on white.
        EXPECT_TRUE(shows_text(picture, view.rect.x + 6, y, dialog.mode_texts[std::size_t(view.first + row)],
                               lit ? 0xFFFFFFu : 0x000000u, lit ? 0x0A246Au : 0xFFFFFFu))
            << row;
    }
}
