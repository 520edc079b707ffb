// One frame of the loop: the band between the bars, the bars, the layers drawn at t, the scene's own
// cycle, the tick before the present, and the restart of the 90-second pass.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/intro.h"
#include "app/intro_lines.h"
#include "app/intro_steps.h"
#include "engine3d/frame_state.h"
#include "raster/rasterizer.h"
#include "show_harness.h"

namespace {

uint32_t grey(uint32_t level) { return level * 0x010101u; }

uint32_t add_bytes(uint32_t a, uint32_t b) {
    uint32_t r = 0;
    for (int shift = 0; shift < 24; shift += 8) r |= std::min(((a >> shift) & 0xFFu) + ((b >> shift) & 0xFFu), 0xFFu) << shift;
    return r;
}

// The loop flash's brightness at t: one period of a sine over its window.
uint32_t flash_level(double t, double start, double end) {
    const double phase = (t - start) / (end - start) * 6.2832 + 4.7124;
    return static_cast<uint32_t>(static_cast<int32_t>((std::sin(phase) + 1) * 127)) & 0xFF;
}

TEST(ShowFrame, BarsFramedAroundTheBandOfTheLayer) {
    headless_platform platform(60);
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
    const texture& top = show->top_bar.picture;
    const texture& bottom = show->bottom_bar.picture;
    const imagebuffer& frame = show->frame;
    ASSERT_GT(top.height, 0);
    ASSERT_GT(bottom.height, 0);
    ASSERT_EQ(top.width, frame.width);
    for (int i = 0; i < 3; ++i) intro_loop_turn(*show);
    const std::vector<uint32_t> top_pixels(top.pixels, top.pixels + top.count);
    const std::vector<uint32_t> bottom_pixels(bottom.pixels, bottom.pixels + bottom.count);
    EXPECT_EQ(rows_of(frame, 0, top.height), top_pixels);
    EXPECT_EQ(rows_of(frame, frame.height - bottom.height, frame.height), bottom_pixels);
    EXPECT_EQ(rows_of(frame, top.height, frame.height - bottom.height),
              rows_of(show->layer, top.height, frame.height - bottom.height));
}

// The show objects start afresh on every load: a second load in the same process draws the same frames
// (scroller lines, scene objects and clocks are not carried over from the first).
TEST(ShowFrame, ASecondLoadInOneProcessDrawsTheSameFrames) {
    std::vector<uint32_t> first;
    for (int load = 0; load < 2; ++load) {
        headless_platform platform(60);
        const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
        for (int i = 0; i < 400; ++i) intro_loop_turn(*show);
        const std::vector<uint32_t> frame = rows_of(show->frame, 0, show->frame.height);
        if (load == 0) first = frame;
        else EXPECT_EQ(frame, first);
    }
}

// The scene's vertex stamps grow by 4 a frame; a show left looping for months brings them to the end of
// their range, where they start afresh without changing a frame (before, they overflowed, and vertices
// kept the transforms of months before).
TEST(ShowFrame, FramesStayTheSameWhenTheVertexStampsReachTheirEnd) {
    std::vector<std::vector<uint32_t>> frames[2];
    for (int run = 0; run < 2; ++run) {
        headless_platform platform(60);
        const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
        for (int i = 0; i < 600; ++i) intro_loop_turn(*show);  // the scene well under way
        // the stamp's two low bits are the vertices' clip bits: it stays a multiple of 4
        if (run == 1) show->scene_context.frame_stamp = (std::numeric_limits<int32_t>::max() & ~3) - 12;
        for (int i = 0; i < 6; ++i) {
            intro_loop_turn(*show);
            frames[run].push_back(rows_of(show->frame, 0, show->frame.height));
        }
        if (run == 1) {
            EXPECT_LT(show->scene_context.frame_stamp, 100);
        }
    }
    for (int i = 0; i < 6; ++i) EXPECT_EQ(frames[1][i], frames[0][i]) << "frame " << i;
}

// A missing bar picture stays empty: the band then reaches that edge of the frame.
TEST(ShowFrame, MissingTopBarLetsTheBandReachTheTop) {
    data_folder_without data({"barra1.jpg"});
    headless_platform platform(60);
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(data.path()));
    const imagebuffer& frame = show->frame;
    const int32_t bottom = show->bottom_bar.picture.height;
    EXPECT_EQ(show->top_bar.picture.height, 0);
    EXPECT_EQ(show->top_bar.picture.count, 0);
    for (int i = 0; i < 3; ++i) intro_loop_turn(*show);
    EXPECT_EQ(rows_of(frame, 0, frame.height - bottom), rows_of(show->layer, 0, frame.height - bottom));
}

TEST(ShowFrame, BarNarrowerThanTheFrameFails) {
    data_folder_without data({"barra2.jpg"});
    write_test_jpeg(data.path() + "/barra2.jpg", 100, 30);
    headless_platform platform(60);
    const load_report report = intro_load(platform, show_settings_for(data.path())).report;
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_NE(report.first().message.find("barra2.jpg is not as wide as the frame"), std::string::npos);
}

// One load names every broken file, each with its reason, in the order the show reads them; the files
// between them still load.
TEST(ShowFrame, EveryBrokenFileIsNamed) {
    data_folder_without data({"logo_pz.png", "marelo.QXL"});
    std::FILE* logo = std::fopen((data.path() + "/logo_pz.png").c_str(), "wb");
    ASSERT_NE(logo, nullptr);
    std::fputs("not a picture", logo);
    std::fclose(logo);
    std::FILE* lights = std::fopen((data.path() + "/marelo.QXL").c_str(), "wb");
    ASSERT_NE(lights, nullptr);
    std::fputs("light \"lamp_warm\" { texture = \"no_such_flare.jpg\"; }", lights);
    std::fclose(lights);
    headless_platform platform(60);
    const loaded_show loaded = intro_load(platform, show_settings_for(data.path()));
    EXPECT_EQ(loaded.show, nullptr);  // a show that failed is not handed out
    const load_report& report = loaded.report;
    ASSERT_EQ(report.failures.size(), 2u);
    EXPECT_EQ(report.failures[0].message,
              "QXL script loader error: texture(flare) file not found! (" + data.path() + "/no_such_flare.jpg)");
    EXPECT_FALSE(report.failures[0].logged);
    EXPECT_EQ(report.failures[1].message,
              "PNG Texture reader: setjmp() failed! (" + data.path() + "/logo_pz.png)");
    EXPECT_TRUE(report.failures[1].logged);
}

// At t = 0.25 the first scroller (window end included) and the first loop flash are both drawn; at
// t = 0.2505 only the flash. With bump2D and the panels behind the text held off, a cleared layer then
// shows the flash's grey across the band, with the text's rows, coloured and brightened by the same flash,
// only while the scroller is on.
TEST(ShowFrame, ScrollerEndsAtAQuarterUnderTheFlash) {
    headless_platform platform(60);
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
    const imagebuffer& frame = show->frame;
    show->bump_layer.set_time(1.0, 0.0);  // a window that contains no time
    for (intro_show::scheduled_layer& l : show->layers) l.drawn->set_time(1.0, 0.0);
    const int32_t first_row = show->top_bar.picture.height;
    const int32_t last_row = frame.height - show->bottom_bar.picture.height - 1;
    ASSERT_LT(first_row, last_row);
    struct moment {
        double t;
        bool text;
    };
    for (const moment m : {moment{0.25, true}, moment{0.2505, false}}) {
        SCOPED_TRACE(m.t);
        show->layer.clear(0);
        show->demo_time = m.t;
        intro_frame(*show);
        const uint32_t level = flash_level(m.t, 0.249, 0.252);
        ASSERT_GT(level, 0u);
        int text_pixels = 0;
        for (uint32_t pixel : rows_of(frame, first_row, last_row + 1)) {
            if (pixel == grey(level)) continue;
            ++text_pixels;
            bool from_a_line = false;
            for (const scroller_line& line : scroller_texts[0])
                from_a_line = from_a_line || pixel == add_bytes(line.colour, grey(level));
            ASSERT_TRUE(from_a_line) << std::hex << pixel;
        }
        EXPECT_EQ(text_pixels > 0, m.text);
    }
}

// The scene repeats every 15 seconds: at t = 0.99 it is drawn as at 6 x 0.99 - 5. Its particles are
// emitted at random, so two drawings of one moment agree in almost every pixel of the band, not all.
TEST(ShowFrame, SceneRunsSixTimesPerLoop) {
    headless_platform platform(60);
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
    const imagebuffer& frame = show->frame;
    // the band only: the scene also draws over the bar rows, which keep what earlier frames left there
    auto scene_picture = [&](double t) {
        // Both pictures start from the same buffers: the lamps' flares add into the bar rows too, which
        // only the composition of a frame resets, and the depth offset that grows from frame to frame
        // can tip a flare pixel lying on a surface.
        show->frame.clear(0);
        clear_depth(show->scene_context.raster, -1.0f);
        draw_loop_layers(*show, t);
        return rows_of(frame, show->top_bar.picture.height, frame.height - show->bottom_bar.picture.height);
    };
    auto differing = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    };
    const std::vector<uint32_t> late = scene_picture(0.99);
    const size_t same_moment = differing(scene_picture(0.99 - 5.0 / 6.0), late);  // 6t = 0.94 as well
    const size_t other_moment = differing(scene_picture(0.99 / 6.0), late);       // 6t = 0.99
    EXPECT_LT(same_moment, late.size() / 50);
    EXPECT_GT(other_moment, late.size() / 10);
}

// The clock ticks after the drawing and before the present: the presented frame already carries the
// time measured at its end, which the next frame is drawn with. On the simulated clock that is the
// moment the next frame begins, so frame n is drawn at exactly n frame lengths.
TEST(ShowFrame, TimeIsMeasuredBeforeThePresent) {
    headless_platform platform(10);
    double at_present[6] = {};
    double clock_at_present[6] = {};
    std::unique_ptr<intro_show> show;
    platform.set_frame_sink([&](const imagebuffer&, int64_t index) {
        if (index >= 6) return;
        at_present[index] = show->demo_time;
        clock_at_present[index] = platform.clock().now_ms();
    });
    show = load_show(platform, show_settings_for(show_data_dir()));
    for (int i = 0; i < 6; ++i) {
        const double drawn_at = show->demo_time;
        intro_loop_turn(*show);
        EXPECT_EQ(drawn_at, i == 0 ? 0.0 : at_present[i - 1]);
        EXPECT_EQ(drawn_at, 100 * i * 0.001 / 90.0);
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(clock_at_present[i], 100.0 * (i + 1));
        EXPECT_EQ(at_present[i], clock_at_present[i] * 0.001 / 90.0);
    }
}

// When t reaches 1 the main loop starts a fresh pass: no loop frame is drawn at t >= 1, and the frames
// after the restart are drawn from t = 0 again.
TEST(ShowFrame, LoopRestartsAfterNinetySeconds) {
    headless_platform platform(10);
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(show_data_dir()));
    std::vector<double> drawn_at;
    drawn_at.reserve(1000);
    for (int i = 0; i < 905; ++i) {
        drawn_at.push_back(show->demo_time);
        intro_loop_turn(*show);
    }
    // frame n is drawn at n x 100 ms, the time measured at the end of frame n - 1; the tick of frame 899
    // reads 90 000 ms: t = 1, and the pass restarts then, after its present
    for (int n = 0; n < 900; ++n) ASSERT_EQ(drawn_at[n], n * 100 * 0.001 / 90.0) << n;
    EXPECT_EQ(drawn_at[900], 0.0);
    EXPECT_EQ(drawn_at[901], 100 * 0.001 / 90.0);
    EXPECT_EQ(drawn_at[904], 400 * 0.001 / 90.0);
    EXPECT_EQ(show->main_clock.frames(), 5);  // frames since the restart: 900 to 904
    // their ticks read 90 100 to 90 500 ms: the box at the end would report 5 frames in 0.5 s
    EXPECT_DOUBLE_EQ(intro_average_fps(*show), 5 / 0.5);
}

}  // namespace
