#include "platform/web/canvas.h"

#include <emscripten.h>

#include <cstddef>

#include "display/imagebuffer.h"

namespace {

// The bytes R, G, B, 255 of each pixel into the page's reused ImageData, then onto the canvas.
EM_JS(void, canvas_put_rgba, (const uint32_t* rgba, int width, int height), {
    const page = Module.page;
    if (!page.image || page.image.width !== width || page.image.height !== height) {
        page.canvas.width = width;
        page.canvas.height = height;
        page.image = page.context.createImageData(width, height);
    }
    page.image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    page.context.putImageData(page.image, 0, 0);
});

}  // namespace

// Words 0x00RRGGBB are the bytes B, G, R, 0 in little-endian memory: red and blue change places and
// the fourth byte becomes opaque.
void page_canvas::put(const imagebuffer& frame) {
    const std::size_t count = std::size_t(frame.width) * std::size_t(frame.height);
    if (rgba_.size() != count) rgba_.resize(count);
    const uint32_t* const words = reinterpret_cast<const uint32_t*>(frame.pixels);
    uint32_t* const out = rgba_.data();
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t w = words[i];
        out[i] = 0xFF000000u | ((w & 0xFFu) << 16) | (w & 0xFF00u) | ((w >> 16) & 0xFFu);
    }
    canvas_put_rgba(out, frame.width, frame.height);
}
