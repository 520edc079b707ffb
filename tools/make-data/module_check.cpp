// module-check: loads a module with libopenmpt, reports what a listener's ears would check (length,
// level, clipping, stereo width, where the repeat goes) and optionally writes the render as a 16-bit WAV.
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/whole_file.h"

namespace {

void log_line(const char* message, void*) { std::printf("libopenmpt: %s\n", message); }

void put16(FILE* f, uint32_t v) { std::fputc(static_cast<int>(v & 0xFF), f), std::fputc(static_cast<int>(v >> 8), f); }
void put32(FILE* f, uint32_t v) { put16(f, v & 0xFFFF), put16(f, v >> 16); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: module-check FILE.xm [OUT.wav]\n");
        return 2;
    }
    std::vector<uint8_t> data;
    if (load_whole_file(argv[1], data) != file_read::ok) {
        std::fprintf(stderr, "module-check: cannot read %s\n", argv[1]);
        return 1;
    }
    int error = 0;
    const char* message = nullptr;
    openmpt_module* mod = openmpt_module_create_from_memory2(data.data(), data.size(), log_line, nullptr,
                                                             openmpt_error_func_store, nullptr, &error, &message, nullptr);
    if (!mod) {
        std::fprintf(stderr, "module-check: load failed: %s\n", message ? message : "?");
        return 1;
    }
    const char* tracker = openmpt_module_get_metadata(mod, "tracker");
    const char* warnings = openmpt_module_get_metadata(mod, "warnings");
    std::printf("tracker: %s\nwarnings: [%s]\nduration: %.3f s\nchannels %d, patterns %d, instruments %d, orders %d\n",
                tracker, warnings, openmpt_module_get_duration_seconds(mod), openmpt_module_get_num_channels(mod),
                openmpt_module_get_num_patterns(mod), openmpt_module_get_num_instruments(mod),
                openmpt_module_get_num_orders(mod));
    openmpt_free_string(tracker);
    openmpt_free_string(warnings);
    // At the end the read comes up short once and playing goes on from the restart position, as a looping
    // player hears it.
    openmpt_module_ctl_set_text(mod, "play.at_end", "continue");

    const int rate = 44100;
    std::vector<float> all, block(2 * 4096);
    for (size_t n = block.size() / 2; n == block.size() / 2;) {
        n = openmpt_module_read_interleaved_float_stereo(mod, rate, block.size() / 2, block.data());
        all.insert(all.end(), block.begin(), block.begin() + static_cast<long>(2 * n));
    }
    // The next frame is the first of the repeat: where it plays is where a looping player goes back to.
    openmpt_module_read_interleaved_float_stereo(mod, rate, 1, block.data());
    std::printf("one pass: %zu frames at %d Hz; the repeat plays order %d, row %d\n", all.size() / 2, rate,
                openmpt_module_get_current_order(mod), openmpt_module_get_current_row(mod));
    double sum = 0, peak = 0, mid = 0, side = 0;
    size_t clipped = 0;
    for (float v : all) {
        sum += static_cast<double>(v) * v;
        peak = std::fmax(peak, std::fabs(v));
        clipped += std::fabs(v) > 1.0f;
    }
    for (size_t i = 0; i + 1 < all.size(); i += 2) {
        const double l = all[i], r = all[i + 1];
        mid += (l + r) * (l + r);
        side += (l - r) * (l - r);
    }
    double rms = std::sqrt(sum / static_cast<double>(all.size()));
    std::printf("rendered %.3f s, rms %.4f (%.1f dBFS), peak %.4f, clipped samples %zu\n",
                static_cast<double>(all.size()) / 2 / rate, rms, 20 * std::log10(rms), peak, clipped);
    // Side against mid energy: 0 is mono; a wide but mono-safe mix sits around -20 .. -8 dB.
    std::printf("stereo: side/mid %.4f (%.1f dB)\n", side / mid, 10 * std::log10(side / mid));
    // Level per 8-second stretch, to see the structure develop.
    for (size_t start = 0; start < all.size(); start += 2 * rate * 8) {
        double s = 0;
        size_t end = std::min(all.size(), start + 2 * rate * 8);
        for (size_t i = start; i < end; ++i) s += static_cast<double>(all[i]) * all[i];
        std::printf("  %3zu s: %.1f dBFS\n", start / 2 / rate, 10 * std::log10(s / static_cast<double>(end - start)));
    }
    if (argc > 2) {
        FILE* out = std::fopen(argv[2], "wb");
        if (!out) return 1;
        uint32_t bytes = static_cast<uint32_t>(all.size() * 2);
        std::fputs("RIFF", out), put32(out, 36 + bytes), std::fputs("WAVEfmt ", out), put32(out, 16), put16(out, 1),
            put16(out, 2), put32(out, rate), put32(out, rate * 4), put16(out, 4), put16(out, 16);
        std::fputs("data", out), put32(out, bytes);
        for (float v : all) put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, v)) * 32767))));
        std::fclose(out);
    }
    openmpt_module_destroy(mod);
    return 0;
}
