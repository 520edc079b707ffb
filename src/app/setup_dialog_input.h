#pragma once
#include "app/setup_dialog.h"

// Where the setup dialog's controls lie (pixels of its client area) and how mouse and keyboard operate
// them: a click or a key changes the controls as a dialog toolkit would and sends the notifications.

constexpr int setup_dialog_width = 466;
constexpr int setup_dialog_height = 204;
constexpr int setup_list_row_height = 14;

struct setup_rect {
    int x, y, width, height;
    bool contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

// The rectangle of a control (a null rectangle for control_none).
setup_rect setup_control_rect(int control);

// The open drop-down list: its rectangle, the first entry shown, the number of entries shown.
struct setup_list_view {
    setup_rect rect;
    int first;
    int rows;
};
setup_list_view setup_open_list_view(const setup_dialog& dialog);

// Entry count and selection of a drop-down list.
int setup_list_size(const setup_dialog& dialog, int list);
int setup_list_selection(const setup_dialog& dialog, int list);

enum class setup_key { tab, back_tab, up, down, left, right, space, enter, escape, open_list };

setup_outcome setup_click(setup_dialog& dialog, int x, int y);
setup_outcome setup_press(setup_dialog& dialog, setup_key key);
