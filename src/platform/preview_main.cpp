#include "platform/preview_main.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/frame_times.h"
#include "app/intro.h"
#include "app/preview_bar.h"
#include "app/preview_player.h"
#include "app/preview_timeline.h"
#include "app/show_default.h"
#include "base/fatal_error.h"
#include "display/png_writer.h"
#include "platform/preview_platform.h"
#include "platform/preview_window.h"
#include "platform/test_trace.h"

namespace {

using clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int32_t preview_fps = 60;  // carnival-render's default rate: a moment is the same frame in both
constexpr int64_t checkpoint_interval = 60;
constexpr int frame_width = 320, frame_height = 240;
// While playing, a turn draws at most this many frames to catch up with the wall clock.
constexpr int64_t most_frames_a_turn = 4;

// The bar the default show needs: the window opens at the size it keeps unless the folder's show has
// other lanes.
int default_bar_height() {
    const show_programme p = default_programme();
    return preview_bar_height(loop_timeline(p).size(), ending_timeline(p).size());
}

class previewer {
public:
    previewer(const command_line& options, const std::string& data_dir)
        : platform_(preview_fps, !options.sound_off),
          window_(frame_width, frame_height, options.preview_scale, default_bar_height()),
          player_(platform_, preview_fps, checkpoint_interval, preview_player::loop_building::own_thread) {
        platform_.set_window(window_.window());
        settings_.full_screen = false;
        settings_.sound_off = options.sound_off;
        settings_.width = frame_width;
        settings_.height = frame_height;
        settings_.data_dir = data_dir;
        stop_on(player_.load(settings_));
        window_.set_bar_height(preview_bar_height(player_));
        test_trace("preview loaded data=%s sound=%d", data_dir.c_str(), options.sound_off ? 0 : 1);
        const int64_t start = options.preview_at >= 0 ? first_frame_at(options.preview_at, preview_fps) : 0;
        playing_ = options.preview_at < 0;
        go_to(preview_position{start});
    }

    [[noreturn]] void run() {
        for (;;) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) handle(event);
            const clock::time_point now = clock::now();
            if (player_.waiting()) player_.work(now + milliseconds(20));
            else if (playing_) play(now);
            if (!player_.waiting() && moved_) settle_after_move();
            present_if_changed(now);
            if (!playing_ && !player_.waiting()) {
                // Idle: build checkpoints in short slices, or sleep until an event when all are built.
                if (!player_.work(clock::now() + milliseconds(8))) SDL_WaitEventTimeout(nullptr, 100);
            } else if (playing_ && !player_.waiting()) {
                const clock::time_point due = play_origin_ + frame_time(played_ + 1);
                if (clock::now() < due) player_.work(std::min(due, clock::now() + milliseconds(4)));
            }
        }
    }

private:
    static clock::duration frame_time(int64_t frames) {
        return std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(double(frames) / preview_fps));
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT:
            quit();
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) window_.redraw();
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit();
            break;
        case SDL_KEYDOWN:
            key(event.key.keysym.sym, (event.key.keysym.mod & KMOD_SHIFT) != 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) bar_seek(event.button.x, event.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.state & SDL_BUTTON_LMASK) bar_seek(event.motion.x, event.motion.y);
            break;
        default:
            break;
        }
    }

    void key(SDL_Keycode key, bool shift) {
        const preview_position p = target();
        switch (key) {
        case SDLK_ESCAPE:
            quit();
        case SDLK_SPACE:
            set_playing(!playing_);
            break;
        case SDLK_LEFT:
        case SDLK_RIGHT: {
            const int64_t step = (shift ? 10 : 1) * int64_t(preview_fps) * (key == SDLK_LEFT ? -1 : 1);
            go_to(moved_by(p, step));
            break;
        }
        case SDLK_COMMA:
            set_playing(false);
            go_to(moved_by(p, -1));
            break;
        case SDLK_PERIOD:
            set_playing(false);
            if (player_.waiting() || !player_.advance()) go_to(moved_by(p, 1));
            else trace_step();
            break;
        case SDLK_HOME:
            go_to(preview_position{});
            break;
        case SDLK_e:
            if (!p.in_ending()) go_to(preview_position{p.loop_frame, 0});
            break;
        case SDLK_BACKSPACE:
            if (p.in_ending()) go_to(preview_position{(p.loop_frame + p.ending_frame) % player_.loop_frames()});
            break;
        case SDLK_F8:
            write_picture();
            break;
        case SDLK_F5:
            reload();
            break;
        default:
            break;
        }
    }

    // The moment asked for last: the one waited for, else the one shown.
    preview_position target() const { return player_.waiting() ? *player_.waiting() : player_.shown(); }

    // Steps within the loop, or within the ending while it is shown (never before its first frame).
    static preview_position moved_by(preview_position p, int64_t frames) {
        if (p.in_ending()) p.ending_frame = std::max<int64_t>(p.ending_frame + frames, 0);
        else p.loop_frame = std::max<int64_t>(p.loop_frame + frames, 0);
        return p;
    }

    void bar_seek(int x, int y) {
        if (y < window_.frame_area_height()) return;
        if (const auto p = preview_bar_seek(window_.bar().width, x, y - window_.frame_area_height(), player_))
            if (*p != target()) go_to(*p);
    }

    void go_to(preview_position p) {
        player_.seek(p);
        moved_ = true;
        bar_changed_ = true;
        // The music waits with the picture.
        if (player_.waiting()) platform_.music().set_paused(true);
    }

    // After a move the music is put at the moment shown, and playback counts from it.
    void settle_after_move() {
        moved_ = false;
        restart_playback();
        trace_step();
    }

    void restart_playback() {
        const preview_position p = player_.shown();
        const int64_t frame = p.loop_frame + std::max<int64_t>(p.ending_frame, 0);
        platform_.music().set_position(platform_.frame_start_ms(frame) / 1000.0);
        platform_.music().set_paused(!playing_);
        play_origin_ = clock::now();
        played_ = 0;
        rate_origin_ = play_origin_;
        rate_frames_ = 0;
    }

    void set_playing(bool playing) {
        if (playing == playing_) return;
        playing_ = playing;
        test_trace("preview %s", playing ? "playing" : "paused");
        if (!player_.waiting()) restart_playback();
        bar_changed_ = true;
    }

    // Draws the frames the wall clock asks for since playback began.
    void play(clock::time_point now) {
        const auto due = int64_t(std::chrono::duration<double>(now - play_origin_).count() * preview_fps);
        for (int64_t n = 0; played_ < due && n < most_frames_a_turn; ++n) {
            if (!player_.advance()) {  // the ending's last frame: it holds there
                set_playing(false);
                return;
            }
            ++played_;
            ++rate_frames_;
        }
        // Slower than real time: the picture runs late rather than skipping a frame.
        if (due - played_ > most_frames_a_turn) {
            play_origin_ = now - frame_time(played_);
        }
        const double elapsed = std::chrono::duration<double>(now - rate_origin_).count();
        if (elapsed >= 1.0) {
            bar_state_.frame_rate = double(rate_frames_) / elapsed;
            rate_origin_ = now;
            rate_frames_ = 0;
        }
    }

    void present_if_changed(clock::time_point now) {
        const bool new_frame = player_.shown_count() != presented_count_;
        // The bar also shows the checkpoints as they are built: a few times a second is enough for that.
        if (!new_frame && !bar_changed_ && now - last_present_ < milliseconds(250)) return;
        bar_state_.playing = playing_;
        draw_preview_bar(window_.bar(), player_, bar_state_);
        window_.present(player_.shown_pixels());
        presented_count_ = player_.shown_count();
        bar_changed_ = false;
        last_present_ = now;
    }

    void trace_step() {
        const preview_position p = player_.shown();
        test_trace("preview shown loop=%lld ending=%lld", static_cast<long long>(p.loop_frame),
                   static_cast<long long>(p.ending_frame));
    }

    void note(std::string text, bool error) {
        bar_state_.message = std::move(text);
        bar_state_.message_is_error = error;
        bar_changed_ = true;
    }

    // The frame shown as "preview_NNNN.png" in the working folder, the first number not taken.
    void write_picture() {
        if (!player_.has_shown()) return;
        std::string name;
        for (int n = 1; n < 100000; ++n) {
            char text[32];
            std::snprintf(text, sizeof text, "preview_%04d.png", n);
            std::error_code ignored;
            if (!std::filesystem::exists(text, ignored)) {
                name = text;
                break;
            }
        }
        std::string error;
        if (name.empty()) error = "every preview_NNNN.png name is taken";
        else write_png(name, frame_width, frame_height, player_.shown_pixels().data(), error);
        if (!error.empty()) {
            note("F8: " + error, true);
            test_trace("preview picture failed: %s", error.c_str());
            return;
        }
        note("F8: wrote " + name, false);
        const preview_position p = player_.shown();
        test_trace("preview picture %s loop=%lld ending=%lld", name.c_str(), static_cast<long long>(p.loop_frame),
                   static_cast<long long>(p.ending_frame));
    }

    // Loads the data folder again into a new show, which replaces the one shown when it loads; when it
    // does not, the old show plays on and the bar names the first problem found.
    void reload() {
        note("F5: loading " + settings_.data_dir, false);
        present_if_changed(clock::now());
        const load_report report = player_.reload(settings_);
        if (report.failed()) {
            const std::string& reason = report.first().message;
            const std::size_t more = report.failures.size() - 1;
            note("F5: " + reason + (more > 0 ? " and " + std::to_string(more) + " more" : "") + " (the old data stays)",
                 true);
            test_trace("preview reload refused: %s", reason.c_str());
            // A module that reads in the folder replaced the one playing and stopped it: the music goes on,
            // from the moment shown.
            if (!settings_.sound_off) platform_.sound_play_song();
            if (!player_.waiting()) restart_playback();
            return;
        }
        moved_ = true;
        window_.set_bar_height(preview_bar_height(player_));
        if (player_.waiting()) platform_.music().set_paused(true);
        note("F5: reloaded " + settings_.data_dir, false);
        test_trace("preview reloaded");
    }

    [[noreturn]] void quit() {
        test_trace("preview closed");
        platform_.music().close();
        std::exit(0);
    }

    preview_platform platform_;
    preview_window window_;
    preview_player player_;
    intro_settings settings_;
    preview_bar_state bar_state_;
    bool playing_ = false;
    bool moved_ = false;
    bool bar_changed_ = true;
    clock::time_point play_origin_ = clock::now();
    int64_t played_ = 0;
    clock::time_point rate_origin_ = clock::now();
    int64_t rate_frames_ = 0;
    int64_t presented_count_ = -1;
    clock::time_point last_present_;
};

}  // namespace

void run_preview(const command_line& options, const std::string& data_dir) {
    static previewer preview(options, data_dir);
    preview.run();
}
