// The music's loading path on any bytes: the module is parsed as the player parses it, then a moment of
// it is decoded as the audio callback would. A file that is no module is simply refused.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/module_file.h"

// Keeps the results alive so that no reading is optimised away.
volatile std::size_t g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto module = parse_module(std::span<const uint8_t>(data, size));
    if (!module) return 0;
    int16_t samples[2 * 1024];
    g_sink = module->read_interleaved_stereo(22050, 1024, samples) + static_cast<std::size_t>(samples[0]);
    return 0;
}
