/*
 * Keeps the setup dialog's rules. setup_open fills the dialog from the caller's device array,
 * whose pointer it keeps, and selects device 0; setup_fill_modes rebuilds the mode texts and picks
 * a 320x240 mode; setup_command maps each control notification to an outcome, changing state only
 * for OK, Windowed and a closed device list.
 */
#include "app/setup_dialog.h"

#include "app/find_mode.h"

#include <cstdio>

void setup_fill_modes(setup_dialog& dialog, int device) {
    const display_settings& d = dialog.devices[device];
    dialog.mode_texts.clear();
    for (uint32_t i = 0; i < d.mode_count; ++i) {
        char text[48];
        // Produces texts such as "320x240x32"; snprintf cuts anything longer than the 48-byte
        // buffer.
        std::snprintf(text, sizeof text, "%dx%dx%d", int(d.modes[i].width), int(d.modes[i].height),
                      int(d.modes[i].bits));
        dialog.mode_texts.emplace_back(text);
    }
    // The 32-bit mode is preferred, the 16-bit one taken only when it is absent.
    int mode = find_mode(dialog.devices, device, 320, 240, 32);
    if (mode < 0) mode = find_mode(dialog.devices, device, 320, 240, 16);
    if (mode < 0) fatal_error(nullptr, "This intro need a 320x240 resolution support!");
    dialog.selected_mode = mode;
}

void setup_open(setup_dialog& dialog, const display_settings* devices, int count, window_handle owner) {
    // A null device array is treated like an empty one.
    if (count <= 0 || devices == nullptr) fatal_error(owner, "No DirectX 8 drivers present");
    dialog.devices = devices;
    dialog.device_count = count;
    dialog.selected_device = 0;
    dialog.current_device = 0;
    setup_fill_modes(dialog, 0);
    dialog.full_screen = true;
    dialog.no_sound = false;
    dialog.focus = control_device_list;
    dialog.open_list = control_none;
}

setup_outcome setup_command(setup_dialog& dialog, int control, int notification) {
    switch (control) {
    case control_ok: {
        // The result is the current device, whose modes fill the list; chosen_mode is set even
        // when OK is then refused.
        dialog.result = dialog.devices[dialog.current_device];
        const display_mode& m = dialog.result.modes[dialog.selected_mode];
        dialog.result.chosen_mode = m;
        if (m.width != 320 || m.height != 240) return setup_outcome::refused;
        dialog.result.full_screen = dialog.full_screen ? 1 : 0;
        return setup_outcome::accepted;
    }
    case control_cancel:
        return setup_outcome::cancelled;
    case control_windowed:
        // Windowed is undone, back to full screen, when the device list's selection cannot run
        // windowed.
        if (!dialog.devices[dialog.selected_device].windowed_capable) dialog.full_screen = true;
        return setup_outcome::open;
    case control_device_list:
        // Only a closed drop-down with a different device refills the modes, which also resets the
        // radio pair to full screen.
        if (notification == notify_close_up && dialog.selected_device != dialog.current_device) {
            dialog.current_device = dialog.selected_device;
            setup_fill_modes(dialog, dialog.current_device);
            dialog.full_screen = true;
        }
        return setup_outcome::open;
    default:
        return setup_outcome::open;
    }
}
