/*
 * Helpers for checking recordings: pictures are loaded from PNG and compared with decoded ones,
 * sound is measured by RMS, and 16-bit WAV files are parsed from their fixed 44-byte header.
 */
#include "capture_checks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "display/texture.h"

video_picture load_png(const std::string& path) {
    texture t;
    video_picture picture;
    // On a failed load the picture stays 0 × 0 with no pixels.
    if (t.load(path.c_str(), 2, "missing").failed()) return picture;
    picture.width = t.width;
    picture.height = t.height;
    picture.pixels.assign(t.pixels, t.pixels + t.count);
    return picture;
}

double picture_difference(const video_picture& original, const video_picture& enlarged, int32_t scale) {
    // Sizes that don't match give 255, the largest possible mean.
    if (original.width * scale != enlarged.width || original.height * scale != enlarged.height) return 255.0;
    double total = 0;
    for (int32_t y = 0; y < original.height; ++y)
        for (int32_t x = 0; x < original.width; ++x) {
            // scale / 2 picks the middle of each block: offset 1 for scale 3, and 0 for scale 1.
            const uint32_t a = original.at(x, y), b = enlarged.at(x * scale + scale / 2, y * scale + scale / 2);
            // Shifts 0, 8 and 16 take blue, green and red; the top byte is ignored.
            for (int shift : {0, 8, 16}) total += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        }
    return total / (3.0 * original.width * original.height);
}

double rms(const std::vector<float>& sound, size_t first, size_t count) {
    double sum = 0;
    size_t n = 0;
    // The loop stops at the end of sound, so n counts only samples that exist; when there are
    // none, the result is 0.
    for (size_t i = first; i < first + count && i < sound.size(); ++i, ++n) sum += static_cast<double>(sound[i]) * sound[i];
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

namespace {

uint32_t get(const std::string& bytes, size_t at, int size) {
    uint32_t v = 0;
    // Little-endian: the highest byte goes in first, so bytes 0x44, 0xAC read as 0xAC44.
    for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

}  // namespace

bool read_wav(const std::string& path, wav_contents& wav) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(36, 4, "data") != 0)
        return false;
    wav.riff_size = get(bytes, 4, 4);
    wav.format = static_cast<int32_t>(get(bytes, 20, 2));
    wav.channels = static_cast<int32_t>(get(bytes, 22, 2));
    wav.rate = static_cast<int32_t>(get(bytes, 24, 4));
    wav.bits = static_cast<int32_t>(get(bytes, 34, 2));
    wav.data_size = get(bytes, 40, 4);
    // A size of at least 44 is checked above, so the subtraction cannot wrap.
    if (wav.data_size > bytes.size() - 44) return false;
    // Samples are read as 16-bit whatever bits says; an odd data size drops its last byte.
    wav.samples.resize(wav.data_size / 2);
    wav.sound.resize(wav.data_size / 2);
    for (size_t i = 0; i < wav.samples.size(); ++i) {
        wav.samples[i] = static_cast<int16_t>(get(bytes, 44 + 2 * i, 2));
        // Dividing by 32768 maps −32768 to −1 and 32767 to just under 1.
        wav.sound[i] = wav.samples[i] / 32768.0f;
    }
    return true;
}
