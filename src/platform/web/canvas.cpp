#include "platform/web/canvas.h"

#include <emscripten.h>

#include "display/imagebuffer.h"

// Words 0x00RRGGBB in little-endian memory are the bytes B, G, R, 0: swapped into R, G, B, 255 in one
// reused ImageData.
EM_JS(void, canvas_put_words, (const uint32_t* words, int width, int height), {
    const page = Module.page;
    const count = width * height;
    if (!page.image || page.image.width !== width || page.image.height !== height) {
        page.canvas.width = width;
        page.canvas.height = height;
        page.image = page.context.createImageData(width, height);
        page.imageWords = new Uint32Array(page.image.data.buffer);
    }
    const source = HEAPU32.subarray(words >> 2, (words >> 2) + count);
    const target = page.imageWords;
    for (let i = 0; i < count; i++) {
        const w = source[i];
        target[i] = 0xFF000000 | ((w & 0xFF) << 16) | (w & 0xFF00) | ((w >>> 16) & 0xFF);
    }
    page.context.putImageData(page.image, 0, 0);
});

void put_frame_on_canvas(const imagebuffer& frame) {
    canvas_put_words(reinterpret_cast<const uint32_t*>(frame.pixels), frame.width, frame.height);
}
