/*
 * Checks the writer that puts encoded pictures and sound into an .mp4 or .mkv file. container_for
 * maps a name's extension, in any case, to a container name. open refuses unknown containers and
 * encoders, and a refused open leaves no file behind. Pictures are converted by yuv_converter into
 * a frame from make_picture, sound goes in as interleaved stereo, and finish completes the file.
 * The result is decoded with read_media to compare colours, picture count, duration and sound
 * level with what went in.
 */
#include "video_writer.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

#include <cmath>
#include <filesystem>

#include "display/imagebuffer.h"
#include "media_reader.h"
#include "yuv_converter.h"

namespace fs = std::filesystem;

namespace {

fs::path temp_file(const char* name) { return fs::path(testing::TempDir()) / name; }

// Ten pictures at 25 per second last the 0.5 s checked below, matching the half-second tone.
video_format small_format() { return {320, 240, 25, 22050}; }

// The eight bar colours are given as 0xRRGGBB, and each one covers an eighth of the picture's
// width.
constexpr uint32_t bars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};

}  // namespace

TEST(video_writer, ContainerFollowsTheExtension) {
    struct { const char* name; const char* container; } cases[] = {
        {"show.mp4", "mp4"}, {"SHOW.MKV", "matroska"}, {"a.b/show.Mp4", "mp4"},
        {"show.avi", nullptr}, {"show", nullptr}, {"show.mp4/", nullptr}, {"folder.mp4/show", nullptr},
    };
    for (auto c : cases) {
        const char* got = container_for(c.name);
        // Only the last path component's extension counts: a trailing slash, or an extension on a
        // folder, gives no container. A null result is printed as "none" so both sides compare as
        // strings.
        EXPECT_EQ(got ? std::string(got) : "none", c.container ? std::string(c.container) : "none") << c.name;
    }
}

TEST(video_writer, RefusesWhatItCannotWrite) {
    struct { const char* name; const char* video; const char* audio; const char* message; } cases[] = {
        {"a.avi", "libx264", "aac", ".mp4 or .mkv"},
        {"b.mp4", "no-such-encoder", "aac", "no video encoder no-such-encoder"},
        {"c.mkv", "libx264", "no-such-encoder", "no audio encoder no-such-encoder"},
        {"d.mp4", "aac", "aac", "no video encoder aac"},
    };
    for (auto c : cases) {
        const fs::path file = temp_file(c.name);
        video_format format = small_format();
        format.video_encoder = c.video;
        format.audio_encoder = c.audio;
        std::string error;
        {
            video_writer writer;
            EXPECT_FALSE(writer.open(c.name, file.string(), format, error));
        }
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        // A refused open must not leave a file at the destination.
        EXPECT_FALSE(fs::exists(file)) << c.name;
    }
    std::string error;
    video_writer writer;
    // The folder "missing" is never made, so creation fails. The message names the show by the
    // first argument.
    EXPECT_FALSE(writer.open("show.mp4", (temp_file("missing") / "show.mp4").string(), small_format(), error));
    EXPECT_NE(error.find("cannot create show.mp4"), std::string::npos) << error;
}

// Colour bars and a tone, read back as a player reads them: the colours as they were, the tone as long.
TEST(video_writer, PlayersSeeTheColoursAndHearTheSound) {
    const video_format format = small_format();
    imagebuffer frame(format.width, format.height);
    // Pixel i lies in column i % width, and × 8 / width picks its bar. For example, column 200 of
    // 320 gives bar 5.
    for (int32_t i = 0; i < frame.count; ++i) frame.pixels[i] = bars[(i % frame.width) * 8 / frame.width];
    const yuv_converter converter(format.width, format.height, 1);
    const av_frame_ptr picture = make_picture(format.width, format.height);
    ASSERT_TRUE(picture);
    // The planes are passed as the Y pointer and stride, then the U and V pointers with one shared
    // chroma stride.
    converter.convert(frame, {picture->data[0], picture->linesize[0], picture->data[1], picture->data[2], picture->linesize[1]});

    // Half a second of stereo: 22050 / 2 frames, with two samples each.
    std::vector<int16_t> tone(2 * format.sample_rate / 2);
    // Using i / 2 makes left and right equal. An amplitude of 8000 gives an RMS of 8000 / √2 in
    // 16-bit units.
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i / 2) * 0.05));

    const fs::path file = temp_file("bars.mp4");
    std::string error;
    {
        video_writer writer;
        ASSERT_TRUE(writer.open("bars.mp4", file.string(), format, error)) << error;
        for (int n = 0; n < 10; ++n) ASSERT_TRUE(writer.write_picture(picture.get(), error)) << error;
        // The count passed is frames, which is half the number of interleaved samples.
        ASSERT_TRUE(writer.write_sound(tone.data(), tone.size() / 2, error)) << error;
        ASSERT_TRUE(writer.finish(error)) << error;
        EXPECT_EQ(writer.pictures(), 10);
    }
    int worst = 0;
    media_contents media;
    ASSERT_TRUE(read_media(file.string(), [&](int64_t, const video_picture& p) {
        for (int bar = 0; bar < 8; ++bar) {
            // Samples the middle row at each bar's centre, half a bar in from its left edge and
            // away from bar boundaries.
            const uint32_t got = p.at(bar * p.width / 8 + p.width / 16, p.height / 2);
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((bars[bar] >> shift) & 0xFF)));
        }
    }, media, error)) << error;
    EXPECT_EQ(media.pictures, 10);
    // Every channel at each bar centre may differ by at most 4 steps after encoding and decoding.
    EXPECT_LE(worst, 4);
    EXPECT_NEAR(media.duration, 0.5, 0.05);
    // Allows about two 1024-sample blocks of difference in length.
    EXPECT_NEAR(static_cast<double>(media.sound.size()), static_cast<double>(tone.size()), 2.0 * 1024);
    double level = 0;
    for (size_t i = media.sound.size() / 4; i < media.sound.size() * 3 / 4; ++i) level += media.sound[i] * media.sound[i];
    // Sums squares over the middle half of the samples and divides by half the count, giving the
    // RMS in float units. This is expected to be 8000 / 32768 / √2 ≈ 0.173.
    EXPECT_NEAR(std::sqrt(level / static_cast<double>(media.sound.size() / 2)), 8000 / 32768.0 / std::sqrt(2.0), 0.02);
    fs::remove(file);
}
