#pragma once
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "display/display_mode.h"

// The setup dialog's state and rules, apart from how it is drawn or driven: the device list, the mode
// list, full screen or windowed, no sound, OK and Cancel.

// Control ids, as the dialog's notifications name them.
enum setup_control : int {
    control_none = 0,
    control_ok = 1,
    control_cancel = 2,
    control_windowed = 1006,
    control_full_screen = 1007,
    control_mode_list = 1028,
    control_device_list = 1029,
    control_no_sound = 1035,
};

constexpr int notify_close_up = 8;  // a drop-down list was closed

enum class setup_outcome { open, accepted, refused, cancelled };

struct setup_dialog {
    const display_settings* devices = nullptr;
    int device_count = 0;
    int current_device = 0;   // the device whose modes fill the mode list
    int selected_device = 0;  // the device list's selection
    std::vector<std::string> mode_texts;
    int selected_mode = -1;
    bool full_screen = true;  // the radio pair: Full Screen when set, else Windowed
    bool no_sound = false;
    display_settings result;  // the current device's record with the chosen mode, set on OK

    // How it is operated: which control has the keyboard, which drop-down is open and its highlight.
    int focus = control_device_list;
    int open_list = control_none;
    int highlighted = 0;
};

// Opens the dialog on devices[0 .. count-1]. Fatal (owner: the dialog window) when count <= 0, and fatal
// (no owner) when device 0 has no 320x240 mode in 32 or 16 bits.
void setup_open(setup_dialog& dialog, const display_settings* devices, int count, window_handle owner);

// Refills the mode list for a device and selects 320x240x32, else 320x240x16 (fatal when neither exists).
void setup_fill_modes(setup_dialog& dialog, int device);

// A notification from a control, after the control has changed its own state (an automatic radio button
// is already checked, a list already holds its new selection). OK is refused unless the mode is 320x240.
setup_outcome setup_command(setup_dialog& dialog, int control, int notification = 0);

// The refusal of OK and its caption.
constexpr const char* setup_refusal_text = "You MUST select a 320x240 resolution";
