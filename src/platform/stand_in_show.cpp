/*
 * Presents one test picture frame after frame on a wall clock measured in 90-second periods,
 * loading the display and, unless sound is off, the music first. stand_in_load must run before the
 * others: it fills g_show with the platform and its frame, which stand_in_frame, stand_in_ending
 * and stand_in_average_fps all use. The ending runs its own 16-second clock, lowering the volume
 * and darkening a freshly drawn picture each frame, then asks the platform to close.
 */
#include "platform/stand_in_show.h"

#include "display/imagebuffer.h"
#include "fx2d/font8x8.h"

#include <SDL.h>

#include <string>

namespace {
// Wall-clock time in milliseconds, normalised to a period, counting frames.
struct stand_in_clock {
    // duration is in seconds, start_tick and elapsed in SDL milliseconds.
    double duration = 0, start_tick = 0, elapsed = 0;
    int32_t frames = 0;
    void set_duration(double seconds) { duration = seconds; frames = 0; }
    void start() { elapsed = 0; start_tick = double(SDL_GetTicks64()); }
    // Counts a frame and returns the fraction of the period passed: 45000 ms into a 90-second
    // period gives 0.5.
    double tick() {
        ++frames;
        elapsed = double(SDL_GetTicks64()) - start_tick;
        return elapsed * 0.001 / duration;
    }
    // set_duration zeroes frames, so the average covers only the time since the clock last
    // restarted.
    double average_fps() const { return frames / (elapsed * 0.001); }
};

struct stand_in_state {
    intro_platform* platform = nullptr;
    imagebuffer* frame = nullptr;
    bool sound_off = true;
    stand_in_clock main_clock;
    double t = 0;
};
stand_in_state g_show;

// Eight pixels per character; the highest font bit is the leftmost column, and pixels past the
// right or bottom edge are dropped.
void draw_text(imagebuffer& picture, int x, int y, const char* text, uint32_t colour) {
    for (; *text; ++text, x += 8)
        for (int row = 0; row < 8; ++row)
            for (int bit = 0; bit < 8; ++bit)
                if ((font_row(static_cast<unsigned char>(*text), row) & (0x80 >> bit)) && x + bit < picture.width &&
                    y + row < picture.height)
                    picture.pixels[picture.row_offsets[y + row] + x + bit] = colour;
}
}  // namespace

void draw_test_picture(imagebuffer& picture) {
    static constexpr uint32_t bars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                         0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
    const int w = picture.width, h = picture.height;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = picture.pixels + picture.row_offsets[y];
        for (int x = 0; x < w; ++x) {
            // level runs 0 to 255 across the width: at width 320, x 160 gives 128 and x 319 gives
            // 255.
            uint32_t level = uint32_t(x * 256 / w);
            uint32_t p;
            // At height 240 the bands start at rows 0, 120, 150, 180 and 210, and the caption at
            // row 220 lies in the last one.
            if (y < h / 2)
                p = bars[x * 8 / w];
            else if (y < h * 5 / 8)
                p = level * 0x010101u;
            else if (y < h * 6 / 8)
                p = (level << 16) | ((255 - level) << 8) | uint32_t(y * 255 / h);
            else if (y < h * 7 / 8)
                p = ((x ^ y) & 1) ? 0xFFFFFF : 0x000000;
            else
                p = 0x202040;
            row[x] = p;
        }
    }
    draw_text(picture, 8, h - 20, "PIXEL CARNIVAL 320X240", 0xFFFFFF);
}

void stand_in_load(intro_platform& platform, const intro_settings& settings) {
    g_show.platform = &platform;
    g_show.frame = platform.display_create(settings);
    platform.raise_priority();
    g_show.sound_off = settings.sound_off;
    if (!settings.sound_off) {
        // 22050 Hz is tried first, then 11025 Hz; only when both fail is it fatal.
        if (!platform.sound_init(22050) && !platform.sound_init(11025))
            fatal_error(platform.main_window(), "FMOD init error");
        std::string song = settings.data_dir + "/modulo.xm";
        if (!platform.sound_load_song(song.c_str()))
            fatal_error(platform.main_window(), "FMOD error: file del modulo non presente");
    }
    // The picture is drawn once here; stand_in_frame only presents it again.
    draw_test_picture(*g_show.frame);
    g_show.main_clock.set_duration(90.0);
    g_show.main_clock.start();
    if (!settings.sound_off) platform.sound_play_song();
}

void stand_in_frame() {
    g_show.t = g_show.main_clock.tick();
    g_show.platform->display_present();
    // At the period's end the clock restarts, so t wraps to zero and the frame count starts over.
    if (g_show.t >= 1.0) {
        g_show.t = 0.0;
        g_show.main_clock.set_duration(90.0);
        g_show.main_clock.start();
    }
}

void stand_in_ending() {
    intro_platform& platform = *g_show.platform;
    float volume = float(platform.sound_get_master_volume());
    stand_in_clock ending;
    ending.set_duration(16.0);
    ending.start();
    double u = 0.0;
    imagebuffer& frame = *g_show.frame;
    do {
        // The volume follows the u of the pass before, so the first frame plays at the volume read
        // at the start and u 0.5 halves it.
        platform.sound_set_master_volume(int((1.0 - u) * volume));
        // The main clock keeps running through the ending, so its period and frame count go on as
        // in stand_in_frame.
        g_show.t = g_show.main_clock.tick();
        if (g_show.t >= 1.0) {
            g_show.t = 0.0;
            g_show.main_clock.set_duration(90.0);
            g_show.main_clock.start();
        }
        draw_test_picture(frame);
        // Darken towards black as the ending runs.
        uint32_t keep = uint32_t((1.0 - u) * 256.0);
        for (int32_t i = 0; i < frame.count; ++i) {
            uint32_t p = frame.pixels[i];
            // Red and blue are scaled together and green apart, and the masks drop the bits each
            // product pushes into a neighbouring channel.
            frame.pixels[i] = ((((p & 0xFF00FF) * keep) >> 8) & 0xFF00FF) | ((((p & 0x00FF00) * keep) >> 8) & 0x00FF00);
        }
        u = ending.tick();
        platform.display_present();
    } while (u < 1.0);
    platform.post_close();
}

double stand_in_average_fps() { return g_show.main_clock.average_fps(); }
