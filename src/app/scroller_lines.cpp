/*
 * Turns a programme scroller into the lines TextScroller2D draws: optional box borders and bars
 * around each row, font codes in place of the row's characters, then the empty lines.
 */
#include "app/scroller_lines.h"

#include "fx2d/font_code.h"

std::vector<scroller_line_text> scroller_lines(const show_scroller& s) {
    std::vector<scroller_line_text> lines;
    if (s.box) lines.push_back({"j" + std::string(box_row_characters, 'x') + "e", s.top_colour});
    for (const show_row& row : s.rows) {
        std::string codes;
        // A character without a font code becomes a space.
        for (char ch : row.text) codes += static_cast<char>(font_code(ch).value_or(' '));
        if (s.box) {
            // Pads short rows with spaces and cuts longer ones to box_row_characters before the
            // bars are added.
            codes.resize(box_row_characters, ' ');
            codes = "j" + codes + "e";
        }
        lines.push_back({codes, row.colour});
    }
    if (s.box) lines.push_back({"j" + std::string(box_row_characters, 'y') + "e", s.bottom_colour});
    for (int32_t i = 0; i < s.blank_lines; ++i) lines.push_back({"", 0xFFFFFF});
    return lines;
}
