/*
 * Turns mouse clicks and key presses into changes of a setup_dialog, keeping the focus, the open
 * drop-down list and its highlighted entry in the dialog itself. Each resulting notification goes
 * through setup_command, and every handler returns that outcome. setup_control_rect holds the
 * fixed layout used for hit testing, and setup_open_list_view derives the open list's rectangle
 * and scroll position from it. While a list is open, setup_click and setup_press give it the input
 * first.
 */
#include "app/setup_dialog_input.h"

#include <algorithm>

namespace {
// The controls that Tab visits, in order; the radio pair is one stop.
constexpr int tab_order[] = {control_device_list, control_mode_list, control_full_screen,
                             control_no_sound,    control_ok,        control_cancel};

// Maps the windowed button onto the full-screen one so the radio pair shares a single place in
// tab_order.
int tab_stop(int control) { return control == control_windowed ? control_full_screen : control; }

void set_list_selection(setup_dialog& dialog, int list, int index) {
    // Any list other than the device list is taken as the mode list.
    if (list == control_device_list)
        dialog.selected_device = index;
    else
        dialog.selected_mode = index;
}

// Closes the open list; chosen: its highlighted entry becomes the selection.
setup_outcome close_list(setup_dialog& dialog, bool chosen) {
    int list = dialog.open_list;
    // Nothing is sent when no list is open.
    if (list == control_none) return setup_outcome::open;
    if (chosen) set_list_selection(dialog, list, dialog.highlighted);
    // Clearing open_list before notifying means setup_command sees the list closed and, when
    // chosen, the new selection already stored.
    dialog.open_list = control_none;
    return setup_command(dialog, list, notify_close_up);
}

void open_list(setup_dialog& dialog, int list) {
    dialog.open_list = list;
    // The highlight starts on the current selection, so closing without a choice changes nothing.
    dialog.highlighted = setup_list_selection(dialog, list);
}

setup_outcome choose_radio(setup_dialog& dialog, int control) {
    // Only the full-screen button sets full_screen; the windowed button clears it.
    dialog.full_screen = control == control_full_screen;
    dialog.focus = control;
    return setup_command(dialog, control);
}

setup_outcome activate(setup_dialog& dialog, int control) {
    switch (control) {
    case control_device_list:
    case control_mode_list:
        // Opening a list sends no notification; one follows when it closes.
        open_list(dialog, control);
        return setup_outcome::open;
    case control_full_screen:
    case control_windowed:
        return choose_radio(dialog, control);
    case control_no_sound:
        // Toggled before notifying, so setup_command sees the new value.
        dialog.no_sound = !dialog.no_sound;
        return setup_command(dialog, control);
    default:
        return setup_command(dialog, control);
    }
}
}  // namespace

setup_rect setup_control_rect(int control) {
    switch (control) {
    case control_device_list: return {14, 22, 438, 24};
    case control_mode_list: return {14, 70, 204, 24};
    case control_full_screen: return {232, 72, 100, 20};
    case control_windowed: return {342, 74, 96, 20};
    case control_no_sound: return {14, 108, 94, 16};
    case control_ok: return {240, 164, 100, 28};
    case control_cancel: return {352, 164, 100, 28};
    default: return {0, 0, 0, 0};
    }
}

int setup_list_size(const setup_dialog& dialog, int list) {
    return list == control_device_list ? dialog.device_count : int(dialog.mode_texts.size());
}

int setup_list_selection(const setup_dialog& dialog, int list) {
    return list == control_device_list ? dialog.selected_device : dialog.selected_mode;
}

setup_list_view setup_open_list_view(const setup_dialog& dialog) {
    if (dialog.open_list == control_none) return {{0, 0, 0, 0}, 0, 0};
    setup_rect combo = setup_control_rect(dialog.open_list);
    int top = combo.y + combo.height;
    // Worked example for the device list: top = 22 + 24 = 46 and fit = (204 - 46 - 2) / 14 = 11
    // rows. For the mode list, fit = (204 - 94 - 2) / 14 = 7. At least one row is always allowed.
    int fit = std::max(1, (setup_dialog_height - top - 2) / setup_list_row_height);
    int size = setup_list_size(dialog, dialog.open_list);
    int rows = std::min(size, fit);
    // Scroll so that the highlighted entry is shown.
    int first = std::clamp(dialog.highlighted - rows + 1, 0, std::max(0, size - rows));
    // Worked example of the scroll: with 20 devices and 11 rows, highlighting entry 15 gives first
    // = clamp(15 - 11 + 1, 0, 9) = 5, so entries 5 to 15 show with the highlight on the last row.
    // The height adds 2 pixels beyond the rows; setup_click skips the top one with its -1.
    return {{combo.x, top, combo.width, rows * setup_list_row_height + 2}, first, rows};
}

setup_outcome setup_click(setup_dialog& dialog, int x, int y) {
    if (dialog.open_list != control_none) {
        setup_list_view view = setup_open_list_view(dialog);
        if (view.rect.contains(x, y)) {
            // Worked example: a click at y = 46 + 1 + 30 on the device list falls in row 30 / 14 =
            // 2, so entry first + 2 is chosen. The clamp keeps the bottom pixel row on a real
            // entry.
            int row = std::clamp((y - view.rect.y - 1) / setup_list_row_height, 0, view.rows - 1);
            dialog.highlighted = view.first + row;
            return close_list(dialog, true);
        }
        // A click elsewhere only closes the list.
        return close_list(dialog, false);
    }
    // The first control whose rectangle holds the point takes the focus and is activated; a click
    // on no control changes nothing.
    for (int control : {control_device_list, control_mode_list, control_full_screen, control_windowed,
                        control_no_sound, control_ok, control_cancel}) {
        if (!setup_control_rect(control).contains(x, y)) continue;
        dialog.focus = control;
        return activate(dialog, control);
    }
    return setup_outcome::open;
}

setup_outcome setup_press(setup_dialog& dialog, setup_key key) {
    if (dialog.open_list != control_none) {
        int size = setup_list_size(dialog, dialog.open_list);
        switch (key) {
        case setup_key::up: dialog.highlighted = std::max(0, dialog.highlighted - 1); return setup_outcome::open;
        case setup_key::down: dialog.highlighted = std::min(size - 1, dialog.highlighted + 1); return setup_outcome::open;
        case setup_key::enter:
        case setup_key::space:
        case setup_key::open_list: return close_list(dialog, true);
        case setup_key::escape: return close_list(dialog, false);
        // Tab while a list is open closes it with its highlight chosen. If the dialog stays open,
        // control then falls through to the ordinary focus move below.
        case setup_key::tab:
        case setup_key::back_tab: {
            setup_outcome outcome = close_list(dialog, true);
            if (outcome != setup_outcome::open) return outcome;
            break;
        }
        default: return setup_outcome::open;
        }
    }
    int focus = dialog.focus;
    switch (key) {
    case setup_key::tab:
    case setup_key::back_tab: {
        const int n = int(std::size(tab_order));
        // Worked example with six stops: focus on Cancel (index 5) moves to the device list, (5 +
        // 1) % 6 = 0. Back_tab from the device list goes to (0 + 5) % 6 = 5, since adding n - 1
        // steps back without a negative remainder.
        int at = int(std::find(tab_order, tab_order + n, tab_stop(focus)) - tab_order);
        at = (at + (key == setup_key::tab ? 1 : n - 1)) % n;
        dialog.focus = tab_order[at];
        // The radio pair takes the focus on its checked button.
        if (dialog.focus == control_full_screen && !dialog.full_screen) dialog.focus = control_windowed;
        return setup_outcome::open;
    }
    case setup_key::up:
    case setup_key::down:
    case setup_key::left:
    case setup_key::right: {
        bool forward = key == setup_key::down || key == setup_key::right;
        // Down or right chooses windowed, up or left full screen, and the choice is notified at
        // once.
        if (focus == control_full_screen || focus == control_windowed)
            return choose_radio(dialog, forward ? control_windowed : control_full_screen);
        if (focus == control_device_list || focus == control_mode_list) {
            int size = setup_list_size(dialog, focus);
            // The selection steps by one and stops at the ends of the list rather than wrapping.
            int index = std::clamp(setup_list_selection(dialog, focus) + (forward ? 1 : -1), 0, size - 1);
            set_list_selection(dialog, focus, index);
            // A keyboard change of the device list takes effect at once, as a closed-up list.
            return setup_command(dialog, focus, notify_close_up);
        }
        return setup_outcome::open;
    }
    case setup_key::space:
        return activate(dialog, focus);
    case setup_key::open_list:
        if (focus == control_device_list || focus == control_mode_list) open_list(dialog, focus);
        return setup_outcome::open;
    case setup_key::enter:
        // Enter presses Cancel only when Cancel has the focus; from any other control it acts as
        // OK.
        return setup_command(dialog, focus == control_cancel ? control_cancel : control_ok);
    case setup_key::escape:
        return setup_command(dialog, control_cancel);
    }
    return setup_outcome::open;
}
