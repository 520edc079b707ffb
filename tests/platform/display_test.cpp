/*
 * Tests the presenter on SDL's dummy video driver. The fixture selects that driver before SDL
 * video starts. Each test picks the 320x240 mode of one format from the single enumerated device
 * and creates a window of its own size. It then fills the returned frame, presents it and reads
 * the renderer back. Thirty-two-bit modes must match exactly, while 16-bit modes may differ by up
 * to 7 per channel. TearDown releases the display before it destroys the window the display was
 * created on.
 */
#include "platform/display.h"

#include "../support/failure_text.h"
#include "app/find_mode.h"
#include "display/imagebuffer.h"
#include "raster/raster_state.h"
#include "raster/rasterizer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

namespace {
// The presenter on SDL's dummy video driver (software renderer): what it shows is read back from the
// renderer. The real window under X is covered by the GUI tests.
struct display_fixture : ::testing::Test {
    SDL_Window* window = nullptr;

    void SetUp() override {
        // SDL_InitSubSystem reads this variable, so it is set first; the third argument overwrites
        // any value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        // TearDown calls this even when a test created no display, which NoSettingsCreateNothing
        // shows is allowed, and it comes before SDL_DestroyWindow because the display was made on
        // that window.
        display_release();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    imagebuffer* create(uint32_t format, int window_width, int window_height, bool full_screen = false) {
        const display_settings* devices = nullptr;
        EXPECT_EQ(display_enumerate(&devices), 1);
        display_settings chosen = devices[0];
        // Used only in the failure message when no mode matches.
        int bits = format_bits(format);
        int mode = -1;
        // Only 320x240 entries are searched, whatever the window size, so the window and the mode
        // can differ in size.
        for (uint32_t i = 0; i < chosen.mode_count; ++i)
            if (chosen.modes[i].format == format && chosen.modes[i].width == 320 && chosen.modes[i].height == 240)
                mode = int(i);
        EXPECT_GE(mode, 0) << bits;
        chosen.chosen_mode = chosen.modes[mode];
        chosen.full_screen = full_screen;
        window = SDL_CreateWindow("display test", 0, 0, window_width, window_height, 0);
        return display_create(window, &chosen);
    }

    // The presented window as 0x00RRGGBB words.
    std::vector<uint32_t> read_back(int width, int height) {
        // Four bytes a pixel in RGB888, hence the pitch of width * 4.
        std::vector<uint32_t> pixels(std::size_t(width * height));
        SDL_Renderer* renderer = SDL_GetRenderer(window);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4), 0)
            << SDL_GetError();
        // Drops the top byte, which the renderer may fill, so comparisons see only 0x00RRGGBB.
        for (uint32_t& p : pixels) p &= 0xFFFFFF;
        return pixels;
    }
};

// Each channel mixes x and y differently, so a moved or swapped pixel shows: at (10, 3) red is 70,
// green 15 and blue 13, giving 0x00460F0D.
void fill_pattern(imagebuffer& frame) {
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            frame.pixels[frame.row_offsets[y] + x] = uint32_t((x * 7) & 0xFF) << 16 | uint32_t((y * 5) & 0xFF) << 8 |
                                                     uint32_t((x + y) & 0xFF);
}

// Checks blue, green and red one byte at a time and ignores the top byte; 0x00F8F8F8 and
// 0x00FFFFFF are near at tolerance 7.
bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}
}  // namespace

TEST(display_enumerate, OneWindowCapableDeviceREFWithSortedModes) {
    const display_settings* devices = nullptr;
    ASSERT_EQ(display_enumerate(&devices), 1);
    ASSERT_NE(devices, nullptr);
    EXPECT_STREQ(devices->name, "REF");
    EXPECT_EQ(devices->windowed_capable, 1);
    EXPECT_EQ(devices->device_type, 2);
    // Refresh rates collapse; the order is format descending, then width, then height.
    struct { uint32_t w, h, format; } expected[] = {
        {320, 240, format_x1r5g5b5}, {320, 240, format_r5g6b5}, {640, 480, format_r5g6b5}, {800, 600, format_r5g6b5},
        {320, 240, format_x8r8g8b8}, {640, 480, format_x8r8g8b8}, {800, 600, format_x8r8g8b8}};
    ASSERT_EQ(devices->mode_count, std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(devices->modes[i].width, expected[i].w) << i;
        EXPECT_EQ(devices->modes[i].height, expected[i].h) << i;
        EXPECT_EQ(devices->modes[i].format, expected[i].format) << i;
    }
    // Index 4 is the first x8r8g8b8 entry in the list above, the 320x240 one.
    EXPECT_EQ(find_mode(devices, 0, 320, 240, 32), 4);
}

TEST_F(display_fixture, NoSettingsCreateNothing) {
    EXPECT_EQ(display_create(nullptr, nullptr), nullptr);
    display_present();  // nothing to present: no effect
    display_release();
    display_release();
}

TEST_F(display_fixture, CreatesAClearedFrameOfTheModeSize) {
    imagebuffer* frame = create(format_x8r8g8b8, 320, 240);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 320);
    EXPECT_EQ(frame->height, 240);
    for (int32_t i = 0; i < frame->count; ++i) ASSERT_EQ(frame->pixels[i], 0u);
}

TEST_F(display_fixture, ThirtyTwoBitModeShowsTheFrameExactly) {
    imagebuffer* frame = create(format_x8r8g8b8, 320, 240);
    ASSERT_NE(frame, nullptr);
    fill_pattern(*frame);
    display_present();
    std::vector<uint32_t> shown = read_back(320, 240);
    for (int32_t i = 0; i < frame->count; ++i) ASSERT_EQ(shown[std::size_t(i)], frame->pixels[i]) << i;
}

TEST_F(display_fixture, R5G6B5ModeShowsTheConvertedFrame) {
    imagebuffer* frame = create(format_r5g6b5, 320, 240);
    ASSERT_NE(frame, nullptr);
    fill_pattern(*frame);
    // Red and blue at 0x07 are under the lowest kept bit 0x08, and green at 0x03 is under 0x04, so
    // all three drop to zero.
    frame->pixels[0] = 0x00070307;  // converts to black
    display_present();
    std::vector<uint32_t> shown = read_back(320, 240);
    EXPECT_EQ(shown[0], 0u);
    for (int32_t i = 0; i < frame->count; ++i) {
        uint32_t p = frame->pixels[i];
        // Only the kept high bits reach the screen; the renderer widens them back to 8 bits.
        uint32_t kept = (p & 0xF80000) | (p & 0x00FC00) | (p & 0x0000F8);
        ASSERT_TRUE(near(shown[std::size_t(i)], kept, 7)) << i << std::hex << " " << p << " " << shown[std::size_t(i)];
    }
}

// The first 320x240x16 entry of the dialog: five bits a channel reach the screen.
TEST_F(display_fixture, X1R5G5B5KeepsTheHighFiveBitsOfEachChannel) {
    imagebuffer* frame = create(format_x1r5g5b5, 320, 240);
    ASSERT_NE(frame, nullptr);
    fill_pattern(*frame);
    frame->pixels[0] = 0x00070707;  // converts to black
    display_present();
    std::vector<uint32_t> shown = read_back(320, 240);
    EXPECT_EQ(shown[0], 0u);
    for (int32_t i = 0; i < frame->count; ++i) {
        uint32_t p = frame->pixels[i];
        // Green keeps five bits here, so every channel is masked with 0xF8, unlike the 0xFC green
        // of r5g6b5.
        uint32_t kept = p & 0xF8F8F8;
        ASSERT_TRUE(near(shown[std::size_t(i)], kept, 7)) << i << std::hex << " " << p << " " << shown[std::size_t(i)];
    }
}

TEST_F(display_fixture, ALargerWindowShowsWholeMultiplesCentredOnBlack) {
    // A 320x240 mode in a 700x500 window scales by 2, because 3 would need 960 columns. The
    // 640x480 picture sits at ((700-640)/2, (500-480)/2) = (30, 10).
    imagebuffer* frame = create(format_x8r8g8b8, 700, 500);
    ASSERT_NE(frame, nullptr);
    fill_pattern(*frame);
    display_present();
    std::vector<uint32_t> shown = read_back(700, 500);
    // Twice the size at (30, 10); everything around it black.
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 700; ++x) {
            bool inside = x >= 30 && x < 670 && y >= 10 && y < 490;
            // Each frame pixel fills a 2x2 block with no filtering, since the check is exact;
            // window (31, 11) maps to frame pixel (0, 0).
            uint32_t expected = inside ? frame->pixels[frame->row_offsets[(y - 10) / 2] + (x - 30) / 2] : 0u;
            ASSERT_EQ(shown[std::size_t(y * 700 + x)], expected) << x << "," << y;
        }
}

// The show chooses where the rasterizer draws: creating the display leaves its target alone.
TEST_F(display_fixture, LeavesTheRasterizerToTheShow) {
    imagebuffer show_frame(320, 240);
    depthbuffer show_depth(320, 240);
    show_frame.clear(0);
    show_depth.fill(0);
    raster_state raster;
    // The target is set before the display exists, so any change that creating the display makes
    // to it would show below.
    set_target(raster, show_frame, show_depth);
    material rgb = rgb_material();
    EXPECT_EQ(failure_text(prepare_material(rgb)), "");

    imagebuffer* frame = create(format_x8r8g8b8, 320, 240);
    ASSERT_NE(frame, nullptr);
    // A lit triangle drawn now lands in the show's frame, at its own rows, past its depth test.
    begin_drawing(raster);
    corner3D a, b, c;
    for (corner3D* k : {&a, &b, &c}) {
        k->depth = 1.0f;
        // Colours are in 16.16 fixed point, so 200 * 65536 ends as 0xC8 in each channel, as
        // checked below.
        k->red = k->green = k->blue = 200.0f * 65536.0f;
    }
    // A right triangle with corners (100, 200), (140, 200) and (100, 230): pixel (105, 205) lies
    // inside it and row 195 lies above it.
    a.x = 100, a.y = 200, b.x = 140, b.y = 200, c.x = 100, c.y = 230;
    // select_material returns a draw function, which is called at once with the three corners.
    select_material(raster, &rgb)(raster, &a, &b, &c);
    end_frame(raster);
    EXPECT_EQ(show_frame.pixels[show_frame.row_offsets[205] + 105], 0xC8C8C8u);
    EXPECT_EQ(show_frame.pixels[show_frame.row_offsets[195] + 105], 0u);
    // The display's own frame stays cleared, so the triangle went only to the show's frame.
    for (int32_t i = 0; i < frame->count; ++i) ASSERT_EQ(frame->pixels[i], 0u) << i;
}
