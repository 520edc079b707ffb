#pragma once
#include "platform/carnival_platform.h"

// What the loop needs from the show.
struct show_calls {
    void (*frame)();          // draws and presents one frame of the loop, advances (and restarts) its clock
    void (*ending)();         // the whole ending, without events; asks for the close at its end
    double (*average_fps)();  // of the main clock, for the box at the end
};

// The running show: events are polled without blocking and a frame is made whenever none waits.
// Esc or F12 requests the ending, a left click or the close request ends the show; then the display
// and the sound are released, the frame rate is shown (box and stdout) and the process exits with 0.
[[noreturn]] void run_main_loop(carnival_platform& platform, const show_calls& show);
