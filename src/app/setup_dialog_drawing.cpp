/*
 * Paints the setup dialog into an image buffer in a bevelled 3D style: a face colour, sunken
 * fields, raised buttons and dotted focus rectangles. draw_setup_dialog clears the picture, draws
 * the labels and each control at the rectangle setup_control_rect gives it, then the open
 * drop-down list last so it lies over the controls beneath. Nothing is kept between calls; every
 * call repaints the whole picture from the dialog's state.
 */
#include "app/setup_dialog_drawing.h"

#include "app/setup_dialog_input.h"
#include "app/text_drawing.h"

#include <string_view>

namespace {
constexpr uint32_t face = 0xD4D0C8, light = 0xFFFFFF, shadow = 0x808080, dark = 0x404040, ink = 0x000000,
                   field = 0xFFFFFF, selection = 0x0A246A;

struct painter {
    imagebuffer& picture;

    void fill(int x, int y, int w, int h, uint32_t colour) { fill_rect(picture, x, y, w, h, colour); }
    void plot(int x, int y, uint32_t colour) {
        // Pixels outside the picture are dropped, so the dotted outlines and check marks may run
        // past its edges.
        if (x >= 0 && y >= 0 && x < picture.width && y < picture.height) picture.pixels[picture.row_offsets[y] + x] = colour;
    }
    // A bevel: top-left in one colour, bottom-right in the other.
    void bevel(setup_rect r, uint32_t top_left, uint32_t bottom_right) {
        fill(r.x, r.y, r.width, 1, top_left);
        fill(r.x, r.y, 1, r.height, top_left);
        fill(r.x, r.y + r.height - 1, r.width, 1, bottom_right);
        fill(r.x + r.width - 1, r.y, 1, r.height, bottom_right);
    }
    // A two-pixel frame, outer shadow over light and inner dark over face, that looks pressed in;
    // raised uses the opposite lighting.
    void sunken(setup_rect r) {
        bevel(r, shadow, light);
        bevel({r.x + 1, r.y + 1, r.width - 2, r.height - 2}, dark, face);
    }
    void raised(setup_rect r) {
        bevel(r, light, dark);
        bevel({r.x + 1, r.y + 1, r.width - 2, r.height - 2}, face, shadow);
    }
    void text(int x, int y, std::string_view s, uint32_t colour) { draw_text(picture, x, y, s, colour); }
    // Every second pixel, counted from the rectangle's top-left corner along each edge.
    void dotted(setup_rect r) {
        for (int x = r.x; x < r.x + r.width; x += 2) {
            plot(x, r.y, ink);
            plot(x, r.y + r.height - 1, ink);
        }
        for (int y = r.y; y < r.y + r.height; y += 2) {
            plot(r.x, y, ink);
            plot(r.x + r.width - 1, y, ink);
        }
    }
};

// Shrinks a rectangle by d on every side: 75x23 inset by 1 becomes 73x21 at one pixel further
// right and down.
setup_rect inset(setup_rect r, int d) { return {r.x + d, r.y + d, r.width - 2 * d, r.height - 2 * d}; }

// A negative or out-of-range index yields empty text; the device list shows device names, the mode
// list the mode texts.
std::string_view list_entry(const setup_dialog& dialog, int list, int index) {
    if (index < 0) return {};
    if (list == control_device_list) return index < dialog.device_count ? dialog.devices[index].name : "";
    return index < int(dialog.mode_texts.size()) ? std::string_view(dialog.mode_texts[std::size_t(index)]) : "";
}

void draw_combo(painter& p, const setup_dialog& dialog, int list) {
    setup_rect r = setup_control_rect(list);
    p.fill(r.x, r.y, r.width, r.height, field);
    p.sunken(r);
    // The drop-down button is 18 pixels wide and sits two pixels inside the field's top, bottom
    // and right edges.
    setup_rect button{r.x + r.width - 20, r.y + 2, 18, r.height - 4};
    p.fill(button.x, button.y, button.width, button.height, face);
    p.raised(button);
    // The arrow of the drop-down button.
    for (int row = 0; row < 4; ++row) p.fill(button.x + 5 + row, button.y + 8 + row, 8 - 2 * row, 1, ink);
    // The text area stops 24 pixels before the right edge, clear of the button.
    setup_rect text_area{r.x + 3, r.y + 3, r.width - 24, r.height - 6};
    // The focus highlight shows only while no drop-down list is open.
    bool focused = dialog.focus == list && dialog.open_list == control_none;
    if (focused) p.fill(text_area.x, text_area.y, text_area.width, text_area.height, selection);
    // Shows the list's current selection, centred vertically on the 8-pixel glyph height.
    p.text(text_area.x + 3, r.y + (r.height - 8) / 2, list_entry(dialog, list, setup_list_selection(dialog, list)),
           focused ? light : ink);
    if (focused) p.dotted(text_area);
}

void draw_open_list(painter& p, const setup_dialog& dialog) {
    if (dialog.open_list == control_none) return;
    setup_list_view view = setup_open_list_view(dialog);
    setup_rect r = view.rect;
    p.fill(r.x, r.y, r.width, r.height, field);
    // A one-pixel black border around the white list.
    p.bevel(r, ink, ink);
    for (int row = 0; row < view.rows; ++row) {
        int index = view.first + row;
        // Rows start one pixel below the top border, each setup_list_row_height high, from the
        // view's first index.
        int y = r.y + 1 + row * setup_list_row_height;
        bool lit = index == dialog.highlighted;
        if (lit) p.fill(r.x + 1, y, r.width - 2, setup_list_row_height, selection);
        p.text(r.x + 6, y + (setup_list_row_height - 8) / 2, list_entry(dialog, dialog.open_list, index), lit ? light : ink);
    }
}

void draw_radio(painter& p, const setup_dialog& dialog, int control, std::string_view label, bool checked) {
    setup_rect r = setup_control_rect(control);
    int cy = r.y + r.height / 2;
    // A round mark of radius 5 drawn by rows.
    static constexpr int half_width[] = {2, 4, 5, 5, 5, 5, 5, 5, 4, 2};
    for (int row = 0; row < 10; ++row) {
        int w = half_width[row];
        // The upper five rows are in shadow, the lower five lit; rows 1 to 8 are then filled with
        // the field colour one pixel in from each side, leaving an outline.
        p.fill(r.x + 6 - w, cy - 5 + row, 2 * w, 1, row < 5 ? shadow : light);
        if (row > 0 && row < 9) p.fill(r.x + 7 - w, cy - 5 + row, 2 * w - 2, 1, field);
    }
    // A 4x4 dot in the middle of the mark for the checked button.
    if (checked) p.fill(r.x + 4, cy - 2, 4, 4, ink);
    p.text(r.x + 16, cy - 4, label, ink);
    // The focus rectangle wraps the label at 8 pixels a character plus two pixels on each side.
    if (dialog.focus == control) p.dotted({r.x + 14, cy - 6, int(label.size()) * 8 + 4, 12});
}

void draw_check(painter& p, const setup_dialog& dialog) {
    setup_rect r = setup_control_rect(control_no_sound);
    int cy = r.y + r.height / 2;
    // A 12x12 box centred on the control's height.
    setup_rect box{r.x, cy - 6, 12, 12};
    p.fill(box.x, box.y, box.width, box.height, field);
    p.sunken(box);
    if (dialog.no_sound)
        for (int i = 0; i < 6; ++i) {
            p.plot(box.x + 3 + i, box.y + 3 + i, ink);
            p.plot(box.x + 8 - i, box.y + 3 + i, ink);
        }
    p.text(r.x + 16, cy - 4, "No Sound", ink);
    // Eight characters of "No Sound" at 8 pixels each, plus the margins.
    if (dialog.focus == control_no_sound) p.dotted({r.x + 14, cy - 6, 8 * 8 + 4, 12});
}

void draw_button(painter& p, const setup_dialog& dialog, int control, std::string_view label) {
    setup_rect r = setup_control_rect(control);
    // The default button (OK, or the focused one) has a black outline.
    bool is_default = control == (dialog.focus == control_cancel ? control_cancel : control_ok);
    setup_rect body = r;
    if (is_default) {
        // The default button gets a black outline and its bevel moves one pixel inward.
        p.bevel(r, ink, ink);
        body = inset(r, 1);
    }
    p.raised(body);
    // The label is centred assuming 8 pixels a character and 8 pixels of height.
    p.text(r.x + (r.width - int(label.size()) * 8) / 2, r.y + (r.height - 8) / 2, label, ink);
    if (dialog.focus == control) p.dotted(inset(r, 4));
}
}  // namespace

void draw_setup_dialog(const setup_dialog& dialog, imagebuffer& picture) {
    painter p{picture};
    p.fill(0, 0, picture.width, picture.height, face);
    p.text(14, 8, "Select Device", ink);
    p.text(14, 57, "Select video mode/colors", ink);
    draw_combo(p, dialog, control_device_list);
    draw_combo(p, dialog, control_mode_list);
    draw_radio(p, dialog, control_full_screen, "Full Screen", dialog.full_screen);
    draw_radio(p, dialog, control_windowed, "Windowed", !dialog.full_screen);
    draw_check(p, dialog);
    draw_button(p, dialog, control_ok, "OK");
    draw_button(p, dialog, control_cancel, "Cancel");
    // Drawn last so the open list covers whatever controls lie beneath it.
    draw_open_list(p, dialog);
}
