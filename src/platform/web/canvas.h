#pragma once
#include <cstdint>
#include <vector>

class imagebuffer;

// The page's one canvas, as large as the frame (the page's style enlarges it on screen). A finished frame
// (0x00RRGGBB words) is turned into the canvas's RGBA bytes here, four pixels to an instruction, into a
// buffer kept from frame to frame; the page copies the bytes into its image in one go.
class page_canvas {
public:
    void put(const imagebuffer& frame);

private:
    std::vector<uint32_t> rgba_;
};
