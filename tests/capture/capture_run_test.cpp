// carnival-render's recordings read back as a player reads them: the streams, every picture against the
// frame carnival-render writes as PNG, the music against the module itself, and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include <libopenmpt/libopenmpt.hpp>

#include "base/whole_file.h"
#include "capture_checks.h"
#include "media_reader.h"
#include "render_process.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t rate = 22050;  // the mixing rate the show asks for

// The module as libopenmpt plays it from its start, undithered, samples first .. first + count - 1 (stereo).
std::vector<int16_t> module_samples(int64_t first, size_t count) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(load_whole_file((std::string(CARNIVAL_DATA_DIR) + "/modulo.xm").c_str(), bytes), file_read::ok);
    openmpt::module music(bytes);
    music.set_repeat_count(-1);
    music.ctl_set_integer("dither", 0);
    std::vector<int16_t> samples(2 * count);
    for (int64_t skipped = 0; skipped < first;) {
        const auto part = static_cast<size_t>(std::min<int64_t>(first - skipped, static_cast<int64_t>(count)));
        music.read_interleaved_stereo(rate, part, samples.data());
        skipped += static_cast<int64_t>(part);
    }
    music.read_interleaved_stereo(rate, count, samples.data());
    return samples;
}

// The shift (in samples) of b against a that matches them best, within reach.
int best_lag(const std::vector<float>& a, const std::vector<float>& b, size_t first, size_t count, int reach) {
    int best = 0;
    double best_score = -1e300;
    for (int lag = -reach; lag <= reach; ++lag) {
        double score = 0;
        for (size_t i = first; i < first + count; ++i) score += static_cast<double>(a[2 * i]) * b[2 * (i + lag)];
        if (score > best_score) best_score = score, best = lag;
    }
    return best;
}

// From 88 s through the loop's restart at 90 s, when Esc is pressed, to the moment the program closes.
constexpr int32_t fps = 20;
constexpr int64_t first_frame = 88 * fps;

// Every picture of the video is the frame carnival-render writes as PNG, and no other: nearer to its own
// frame than to the frames before and after it.
void check_pictures(const fs::path& f) {
    const std::vector<std::string> frames = names_in(f / "frames");
    ASSERT_FALSE(frames.empty());
    std::map<int64_t, video_picture> loaded;
    const auto frame = [&](int64_t n) -> const video_picture& {
        if (!loaded.count(n)) loaded[n] = load_png((f / "frames" / frames[static_cast<size_t>(n)]).string());
        return loaded[n];
    };
    std::vector<double> differences;
    int64_t nearer_to_another = 0;
    media_contents media;
    std::string error;
    ASSERT_TRUE(read_media((f / "show.mp4").string(), [&](int64_t n, const video_picture& picture) {
        if (n >= static_cast<int64_t>(frames.size())) return;
        differences.push_back(picture_difference(frame(n), picture, 1));
        for (int64_t other : {n - 1, n + 1})
            if (other >= 0 && other < static_cast<int64_t>(frames.size()) &&
                picture_difference(frame(other), picture, 1) < differences.back())
                ++nearer_to_another;
        loaded.erase(n - 1);
    }, media, error)) << error;

    ASSERT_EQ(media.streams.size(), 2u);
    EXPECT_EQ(media.streams[0].kind, "video");
    EXPECT_EQ(media.streams[0].codec, "h264");
    EXPECT_EQ(media.streams[0].width, 320);
    EXPECT_EQ(media.streams[0].height, 240);
    EXPECT_EQ(media.streams[0].pixel_format, "yuv420p");
    EXPECT_DOUBLE_EQ(media.streams[0].frame_rate, fps);
    EXPECT_EQ(media.streams[1].kind, "audio");
    EXPECT_EQ(media.streams[1].codec, "aac");
    EXPECT_EQ(media.streams[1].sample_rate, rate);
    EXPECT_EQ(media.streams[1].channels, 2);

    EXPECT_EQ(frames.front(), "frame_001760.png");  // 88 s at 20 frames per second
    EXPECT_EQ(media.pictures, static_cast<int64_t>(frames.size()));
    EXPECT_NEAR(media.duration, static_cast<double>(frames.size()) / fps, 1.0 / fps);
    ASSERT_EQ(differences.size(), frames.size());
    const auto worst = std::max_element(differences.begin(), differences.end());
    // Colour shared by each 2 x 2 block costs the most: the measure stays within a few steps.
    EXPECT_LT(*worst, 9.0) << "frame " << frames[static_cast<size_t>(worst - differences.begin())];
    EXPECT_EQ(nearer_to_another, 0);
}

void check_soundtrack(const fs::path& f) {
    const size_t frames = names_in(f / "frames").size();
    wav_contents wav;
    ASSERT_TRUE(read_wav((f / "show.wav").string(), wav));
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.rate, rate);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.riff_size, wav.data_size + 36);
    // It ends with the last frame: sample n of the show begins at n / rate s, frame k at k / fps s.
    const int64_t first = (first_frame * rate + fps - 1) / fps;
    const int64_t end = ((first_frame + static_cast<int64_t>(frames)) * rate + fps - 1) / fps;
    ASSERT_EQ(static_cast<int64_t>(wav.samples.size()), 2 * (end - first));

    // Until the ending's fade begins (its first frame keeps the volume) it is the module itself, from the
    // music's position at 88 s, across the picture's restart at 90 s.
    const size_t unfaded = static_cast<size_t>(2 * rate) + rate / fps;
    const std::vector<int16_t> music = module_samples(first, static_cast<size_t>(end - first));
    // (libopenmpt's rounding may differ by one step with the size of the blocks it is asked for.)
    int worst = 0;
    for (size_t i = 0; i < 2 * unfaded; ++i) worst = std::max(worst, std::abs(music[i] - wav.samples[i]));
    EXPECT_LE(worst, 1);
    EXPECT_GT(rms(wav.sound, 0, 2 * unfaded), 0.01);

    // Halfway through the ending the music plays at half its volume; at the close it is silent.
    std::vector<float> module_sound(music.size());
    std::transform(music.begin(), music.end(), module_sound.begin(), [](int16_t s) { return s / 32768.0f; });
    const size_t halfway = static_cast<size_t>(2 * (98 * rate - first)), window = 2 * rate / fps;
    EXPECT_NEAR(rms(wav.sound, halfway, window) / rms(module_sound, halfway, window), 0.5, 0.04);
    // The last frame's own samples (1102 or 1103 of them at 20 frames per second).
    const int64_t last_begins = ((first_frame + static_cast<int64_t>(frames) - 1) * rate + fps - 1) / fps;
    const size_t last_frame = static_cast<size_t>(2 * (last_begins - first)), last_size = wav.sound.size() - last_frame;
    EXPECT_GT(rms(module_sound, last_frame, last_size), 0.003);  // the music itself still plays there
    EXPECT_EQ(rms(wav.sound, last_frame, last_size), 0.0);
}

void check_video_sound(const fs::path& f) {
    wav_contents wav;
    ASSERT_TRUE(read_wav((f / "show.wav").string(), wav));
    media_contents media;
    std::string error;
    ASSERT_TRUE(read_media((f / "show.mp4").string(), [](int64_t, const video_picture&) {}, media, error)) << error;
    // The same length as the soundtrack, give or take the encoder's last block.
    EXPECT_NEAR(static_cast<double>(media.sound.size()), static_cast<double>(wav.sound.size()), 2.0 * 1024);
    // The sound starts with the first picture: no shift against the soundtrack, before and after 90 s.
    for (size_t second : {0, 2}) EXPECT_EQ(best_lag(wav.sound, media.sound, second * rate + 500, rate / 2, 300), 0) << second;
    EXPECT_GT(rms(media.sound, 0, 2 * rate), 0.01);
    EXPECT_LT(rms(media.sound, media.sound.size() - 2 * rate / fps, 2 * rate / fps), 0.001);
}

// The video, the same frames as PNG files, and the soundtrack alone.
TEST(CaptureThroughTheClose, PicturesAndMusicInStep) {
    scratch_folder folder;
    const fs::path& f = folder.path();
    const std::string span = data_option() + " --from 88 --ending-at 90 --fps 20 ";
    for (const std::string& output : {"--video " + (f / "show.mp4").string(), "--out-dir " + (f / "frames").string(),
                                      "--wav " + (f / "show.wav").string()}) {
        const run_result r = run_render(span + output);
        ASSERT_EQ(r.status, 0) << output << ": " << r.output;
    }
    {
        SCOPED_TRACE("pictures");
        check_pictures(f);
    }
    {
        SCOPED_TRACE("soundtrack");
        check_soundtrack(f);
    }
    {
        SCOPED_TRACE("sound of the video");
        check_video_sound(f);
    }
}

// Enlarged three times in Matroska: every pixel a sharp 3 x 3 block; the same bytes on every run.
TEST(CaptureScaled, PixelsStaySharp) {
    scratch_folder folder;
    const fs::path video = folder.path() / "show.mkv", again = folder.path() / "again.mkv",
                   still = folder.path() / "still.png";
    const std::string span = data_option() + " --from 30 --to 31 --fps 30 --scale 3 --video ";
    const run_result r = run_render(span + video.string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("show.mkv: 31 frames, 1.033 s"), std::string::npos) << r.output;
    ASSERT_EQ(run_render(span + again.string()).status, 0);
    EXPECT_TRUE(file_bytes(video) == file_bytes(again));
    ASSERT_EQ(run_render(data_option() + " --at 30 --fps 30 -o " + still.string()).status, 0);

    video_picture first;
    media_contents media;
    std::string error;
    ASSERT_TRUE(read_media(video.string(), [&](int64_t n, const video_picture& p) {
        if (n == 0) first = p;
    }, media, error)) << error;
    ASSERT_EQ(media.streams.size(), 2u);
    EXPECT_EQ(media.streams[0].width, 960);
    EXPECT_EQ(media.streams[0].height, 720);
    EXPECT_DOUBLE_EQ(media.streams[0].frame_rate, 30);
    EXPECT_EQ(media.streams[1].codec, "aac");
    EXPECT_EQ(media.pictures, 31);
    EXPECT_GT(media.sound.size(), static_cast<size_t>(2 * rate));

    const video_picture original = load_png(still.string());
    const double difference = picture_difference(original, first, 3);
    EXPECT_LT(difference, 4.0);
    // Neighbours within a block are alike; neighbours across blocks differ as the pixels do.
    double inside = 0, across = 0;
    for (int32_t y = 1; y < first.height - 1; y += 3)
        for (int32_t x = 0; x + 3 < first.width; x += 3) {
            const auto green = [&](int32_t px) { return static_cast<int>((first.at(px, y) >> 8) & 0xFF); };
            inside += std::abs(green(x + 1) - green(x));
            across += std::abs(green(x + 3) - green(x + 2));
        }
    EXPECT_LT(inside, across / 5);
}

struct failing_capture {
    const char* name;
    std::string args;  // after the output file
    const char* message;
};

TEST(CaptureFailures, ExitWithTheReasonAndLeaveNoFile) {
    scratch_folder folder;
    const fs::path& f = folder.path();
    fs::create_directory(f / "taken.mp4");
    const failing_capture cases[] = {
        {"show.avi", "--video", ".mp4 or .mkv"},
        {"show", "--video", ".mp4 or .mkv"},
        {"missing/show.mp4", "--video", "cannot create"},
        {"missing/show.wav", "--wav", "cannot create"},
        {"taken.mp4", "--video", "it is a folder"},
    };
    for (const failing_capture& c : cases) {
        const fs::path out = f / c.name;
        const run_result r = run_render(data_option() + " --to 1 --fps 10 " + c.args + " " + out.string());
        EXPECT_EQ(r.status, 1) << c.name << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(out.string()), std::string::npos) << r.output;
    }
    // A show that closes before the recording would begin.
    const run_result r = run_render(data_option() + " --from 30 --ending-at 1 --fps 10 --video " + (f / "late.mp4").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("the show closed before the time asked for"), std::string::npos) << r.output;
    EXPECT_EQ(names_in(f), std::vector<std::string>{"taken.mp4"});
}

}  // namespace
