#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/checkpoint_builder.h"
#include "app/headless_platform.h"
#include "app/intro_platform.h"
#include "app/intro_show.h"
#include "app/preview_timeline.h"
#include "app/scroller_legibility.h"
#include "app/show_snapshot.h"

// A moment of the show as the previewer shows it: a frame of the loop's first pass, or a frame of an
// ending begun at a frame of that pass. Frame n of the loop is the show at n / fps seconds; frame k of an
// ending begun at loop frame f is what a run that starts the ending at f draws k frames later.
struct preview_position {
    int64_t loop_frame = 0;     // the loop frame shown, or the one the ending began at
    int64_t ending_frame = -1;  // the ending's frame shown; -1 outside the ending
    bool in_ending() const { return ending_frame >= 0; }
    bool operator==(const preview_position&) const = default;
};

// The show driven by a maker: any frame of the loop, or of an ending begun at any frame of it, drawn on a
// headless platform's simulated clock exactly as a run from the load draws it. What a frame leaves to the
// next (show_snapshot) is kept as checkpoints every `interval` frames, like a video's key frames: taken as
// the show plays and built ahead by work() in idle time, so that a seek is a restore and a replay of less
// than two intervals. A seek farther from every checkpoint waits, and work() gets it there. The loop's
// checkpoints can instead be built from the load on a thread of their own (checkpoint_builder), while
// this thread draws what is asked for.
class preview_player {
public:
    using clock = std::chrono::steady_clock;
    enum class loop_building { idle_time, own_thread };

    // The platform's frame count and clock are the show's: the player sets them as it moves.
    preview_player(headless_platform& platform, int32_t fps, int64_t interval,
                   loop_building building = loop_building::idle_time);

    // Loads the show with every checkpoint dropped; nothing is shown until the next seek. A show that
    // failed (the failures as intro_load returns them) is not to be played.
    load_report load(const intro_settings& settings);
    // Loads a new show beside the one playing. When it loads it replaces the old one, with every
    // checkpoint dropped, and the moment shown (or waited for) before is asked for again; when it fails
    // the old show, its checkpoints and the moment shown stay as they were.
    load_report reload(const intro_settings& settings);

    // Asks for a position: loop frames are clamped to the first pass, ending frames to the ending's last. True
    // when it is drawn now; false when it waits for work().
    bool seek(preview_position target);
    // The frame after the one shown, as playback draws it: the loop's last frame is followed by its first;
    // false (nothing drawn) after the ending's last frame, or while a seek waits.
    bool advance();
    // Brings a waiting seek closer, then builds missing checkpoints, until the deadline or until the
    // waiting seek is shown; what the builder thread brings, it waits for. True while something is left
    // to do.
    bool work(clock::time_point deadline);

    bool has_shown() const { return has_shown_; }
    preview_position shown() const { return shown_; }
    // The frame shown, 0x00RRGGBB, as wide and high as the show's frame.
    const std::vector<uint32_t>& shown_pixels() const { return view_.frame; }
    std::optional<preview_position> waiting() const { return waiting_; }
    // How well the scrollers' rows read in the frame shown; no row in the ending's frames.
    frame_legibility shown_legibility() const { return shown_legibility_; }
    // Counts the frames shown so far (a new frame changes it).
    int64_t shown_count() const { return shown_count_; }

    int32_t fps() const { return fps_; }
    // The timetable of the show loaded, as the timeline draws it.
    const std::vector<timeline_lane>& loop_lanes() const { return loop_lanes_; }
    const std::vector<timeline_lane>& ending_lanes() const { return ending_lanes_; }
    int64_t interval() const { return interval_; }
    int64_t loop_frames() const { return loop_frames_; }
    double loop_seconds() const { return loop_seconds_; }
    // The ending's frames: known once a run reached its end, else what its length holds.
    int64_t ending_frames() const;
    // Whether the checkpoint before loop (or ending) frame i x interval is kept.
    bool has_loop_checkpoint(std::size_t i) const { return i < loop_slots_.size() && loop_slots_[i]; }
    std::size_t loop_checkpoint_count() const { return loop_slots_.size(); }
    bool has_ending_checkpoint(std::size_t i) const { return i < ending_slots_.size() && ending_slots_[i]; }
    std::size_t ending_checkpoint_count() const { return ending_slots_.size(); }
    // The memory the checkpoints and the two working states hold, in bytes.
    std::size_t checkpoint_bytes() const;

private:
    // A state of the show: the one before frame `index` of the loop (start 0) or of the ending begun at
    // loop frame `start`.
    struct cursor {
        bool ending = false;
        int64_t start = 0;
        int64_t index = -1;  // -1: no state
        bool valid() const { return index >= 0; }
        bool same_track(const cursor& o) const { return ending == o.ending && start == o.start; }
    };
    using slots = std::vector<std::unique_ptr<show_snapshot>>;

    // Drops every checkpoint and every state: nothing is shown.
    void forget();
    // Makes a loaded show the one played, with every checkpoint dropped, and starts the builder thread
    // when the loop's checkpoints are built on one.
    void take(std::unique_ptr<intro_show> show, const intro_settings& settings);
    void start_builder(const intro_settings& settings);
    cursor to_cursor(preview_position p) const;
    preview_position clamp(preview_position p) const;
    slots* slots_of(const cursor& c);
    int64_t platform_frame(const cursor& c) const { return c.start + c.index; }
    // The kept state nearest below target on its track (slots, the view's, the builder's, the live one).
    cursor best_start(const cursor& target) const;
    // Frames to replay before the state at target exists.
    int64_t cost(const cursor& target) const;
    void restore(const cursor& c);
    // Brings the live state to target; false when the deadline came first (the progress stays live).
    bool reach(const cursor& target, std::optional<clock::time_point> deadline);
    void begin_ending_track(int64_t start);
    // Draws the live state's frame; false when that was the ending's last.
    bool draw_next();
    void keep_checkpoint();
    // Draws the frame at target (the live state must be the one before it) and shows it.
    void show_next(preview_position target);
    void save_builder();
    std::optional<cursor> missing_checkpoint() const;
    // Moves the builder thread's checkpoints into the loop's slots; lets the builder go once it is done.
    void take_built();
    // Whether the builder thread gets nearer to target (or to the loop frame its ending begins at) than
    // a replay here would start from.
    bool thread_is_nearer(const cursor& target) const;
    void wait_for_thread(clock::time_point deadline);

    headless_platform& platform_;
    std::unique_ptr<intro_show> show_;
    std::vector<timeline_lane> loop_lanes_;
    std::vector<timeline_lane> ending_lanes_;
    int32_t fps_;
    int64_t interval_;
    int64_t loop_frames_;
    double loop_seconds_;
    double ending_seconds_;
    intro_settings settings_;
    loop_building building_;

    slots loop_slots_;
    slots ending_slots_;
    int64_t ending_start_ = -1;  // the loop frame of the ending track, -1 without one
    int64_t ending_last_ = -1;   // its last frame once a run reached it

    show_snapshot view_;  // the state after the frame shown
    cursor view_at_;
    preview_position shown_;
    bool has_shown_ = false;
    int64_t shown_count_ = 0;
    frame_legibility shown_legibility_;
    std::optional<preview_position> waiting_;

    show_snapshot build_;  // where the building of checkpoints stopped
    cursor build_at_;
    cursor live_at_;  // the state the show's objects hold now

    std::unique_ptr<checkpoint_builder> builder_;  // while it builds the loop's checkpoints
};
