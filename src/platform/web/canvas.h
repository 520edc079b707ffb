#pragma once

class imagebuffer;

// Puts a finished frame (0x00RRGGBB words) on the page's canvas, which is as large as the frame; the
// page's style enlarges it on screen.
void put_frame_on_canvas(const imagebuffer& frame);
