#pragma once
#include "app/intro_show.h"
#include "platform/carnival_platform.h"

// The running show: events are polled without blocking and a frame is made whenever none waits.
// Esc or F12 requests the ending, a left click or the close request ends the show; then the display
// and the sound are released, the frame rate is shown (box and stdout) and the process exits with 0.
[[noreturn]] void run_main_loop(carnival_platform& platform, intro_show& show);
