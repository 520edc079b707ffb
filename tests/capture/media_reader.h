#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A video or sound file read back with FFmpeg's libraries, as a player reads it.

struct stream_info {
    std::string kind;   // "video" or "audio"
    std::string codec;  // FFmpeg's short name: "h264", "aac", "pcm_s16le"
    int32_t width = 0, height = 0;
    double frame_rate = 0;
    std::string pixel_format;
    int32_t sample_rate = 0, channels = 0;
};

// A decoded picture as 0x00RRGGBB pixels.
struct video_picture {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct media_contents {
    std::vector<stream_info> streams;
    double duration = 0;          // the container's, in seconds
    int64_t pictures = 0;         // decoded video frames
    std::vector<float> sound;     // decoded audio, interleaved stereo from time 0
};

// Reads every stream; each decoded picture goes to on_picture with its number. False, with the reason in
// error, when the file cannot be read.
bool read_media(const std::string& path, const std::function<void(int64_t, const video_picture&)>& on_picture,
                media_contents& contents, std::string& error);
