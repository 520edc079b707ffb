/*
 * Plays a show frame by frame for the previewer and lets it jump to any moment of the loop, or of
 * an ending begun at any loop frame. Snapshots are kept every interval frames on each track, with
 * the shown frame's state (view_) and the idle work's place (build_); live_at_ records which
 * moment the show's state holds. A seek restores the nearest snapshot at or before the target and
 * draws forward. It does this at once when that is cheap, otherwise across deadline-bounded work
 * calls. load or reload must succeed before positions are sought.
 */
#include "app/preview_player.h"

#include <algorithm>

#include <cmath>

#include "app/intro.h"
#include "app/intro_schedule.h"

namespace {

// Frames of a span of seconds at a rate.
int64_t frames_in(double seconds, int32_t fps) { return std::llround(seconds * fps); }

}  // namespace

preview_player::preview_player(headless_platform& platform, int32_t fps, int64_t interval, loop_building building)
    : platform_(platform),
      fps_(fps),
      interval_(std::max<int64_t>(interval, 1)),
      loop_frames_(frames_in(::loop_seconds, fps)),
      loop_seconds_(::loop_seconds),
      ending_seconds_(::ending_seconds),
      building_(building) {}

int64_t preview_player::ending_frames() const {
    // ending_last_ is the index of the ending's last frame once a run has reached it; before that
    // the nominal length is used.
    return ending_last_ >= 0 ? ending_last_ + 1 : frames_in(ending_seconds_, fps_);
}

std::size_t preview_player::checkpoint_bytes() const {
    std::size_t n = view_.bytes() + build_.bytes();
    for (const slots* s : {&loop_slots_, &ending_slots_})
        for (const auto& slot : *s)
            if (slot) n += slot->bytes();
    return n;
}

load_report preview_player::load(const intro_settings& settings) {
    // The builder thread and the old show go first, so nothing of the previous show is drawn while
    // the new one loads.
    builder_.reset();
    show_.reset();
    forget();
    // A fresh count, as in a run of its own: the clock times of the frames are then the same numbers.
    platform_.set_frames_presented(0);
    loaded_show loaded = intro_load(platform_, settings);
    if (loaded.failed()) return std::move(loaded.report);
    take(std::move(loaded.show), settings);
    return {};
}

load_report preview_player::reload(const intro_settings& settings) {
    // A pending seek wins over the frame shown, so the last request survives the reload.
    const preview_position target = waiting_ ? *waiting_ : shown_;
    const bool had = has_shown_ || waiting_;
    // No load may overlap the drawing of another show: the builder thread stops first, and the
    // checkpoints it handed over stay.
    take_built();
    builder_.reset();
    const int64_t presented = platform_.frames_presented();
    platform_.set_frames_presented(0);
    loaded_show loaded = intro_load(platform_, settings);
    if (loaded.failed()) {
        // The old show goes on from where its clock was; the loop's checkpoints it still lacks are built
        // in idle time.
        platform_.set_frames_presented(presented);
        return std::move(loaded.report);
    }
    take(std::move(loaded.show), settings);
    // seek clamps the old position to the new show's lengths.
    if (had) seek(target);
    return {};
}

void preview_player::take(std::unique_ptr<intro_show> show, const intro_settings& settings) {
    forget();
    show_ = std::move(show);
    settings_ = settings;
    // The show file sets both lengths and the timetable.
    loop_seconds_ = show_->programme.loop_seconds;
    ending_seconds_ = show_->programme.ending.seconds;
    // At least one frame, so clamping to loop_frames_ - 1 stays in range.
    loop_frames_ = std::max<int64_t>(frames_in(loop_seconds_, fps_), 1);
    loop_lanes_ = loop_timeline(show_->programme);
    ending_lanes_ = ending_timeline(show_->programme);
    // One slot per interval, rounded up: 5400 frames at interval 50 give 108 slots, and 5401 give
    // 109.
    loop_slots_.resize(static_cast<std::size_t>((loop_frames_ + interval_ - 1) / interval_));
    // The fresh state is loop frame 0; keeping it as slot 0 gives loop seeks a starting point.
    live_at_ = cursor{false, 0, 0};
    keep_checkpoint();
    if (building_ == loop_building::own_thread) start_builder(settings);
}

void preview_player::start_builder(const intro_settings& settings) {
    auto builder = std::make_unique<checkpoint_builder>(fps_, interval_, loop_slots_.size());
    // The folder has just loaded here; if it no longer does, the loop's checkpoints are built in idle time.
    if (builder->load(settings).failed()) return;
    builder_ = std::move(builder);
    builder_->start();
}

void preview_player::forget() {
    loop_slots_.clear();
    ending_slots_.clear();
    ending_start_ = ending_last_ = -1;
    has_shown_ = false;
    waiting_.reset();
    view_at_ = build_at_ = live_at_ = cursor{};
}

preview_position preview_player::clamp(preview_position p) const {
    p.loop_frame = std::clamp<int64_t>(p.loop_frame, 0, loop_frames_ - 1);
    // The ending's length is known once a run of it reached its end.
    if (p.in_ending() && p.loop_frame == ending_start_ && ending_last_ >= 0)
        p.ending_frame = std::min(p.ending_frame, ending_last_);
    return p;
}

preview_player::cursor preview_player::to_cursor(preview_position p) const {
    // An ending's track is named by the loop frame it began at; all loop positions share one
    // track.
    if (p.in_ending()) return cursor{true, p.loop_frame, p.ending_frame};
    return cursor{false, 0, p.loop_frame};
}

preview_player::slots* preview_player::slots_of(const cursor& c) {
    if (!c.ending) return &loop_slots_;
    // Only the ending whose run is under way here has slots; any other ending gives nullptr.
    return c.start == ending_start_ ? &ending_slots_ : nullptr;
}

preview_player::cursor preview_player::best_start(const cursor& target) const {
    cursor best;
    auto consider = [&](const cursor& c) {
        // Keeps the latest candidate on the target's track that is not past it, since drawing only
        // goes forward.
        if (c.valid() && c.same_track(target) && c.index <= target.index && c.index > best.index) best = c;
    };
    consider(live_at_);
    if (has_shown_) consider(view_at_);
    consider(build_at_);
    const slots* s = !target.ending ? &loop_slots_ : target.start == ending_start_ ? &ending_slots_ : nullptr;
    if (s != nullptr) {
        // Walks back from the slot holding the target, capped to the last slot, to the nearest
        // kept checkpoint. With interval 50, target 173 tries slot 3 (frame 150), then slot 2, and
        // so on.
        for (int64_t i = std::min<int64_t>(target.index / interval_, int64_t(s->size()) - 1); i >= 0; --i) {
            if ((*s)[std::size_t(i)]) {
                consider(cursor{target.ending, target.start, i * interval_});
                break;
            }
        }
    }
    return best;
}

int64_t preview_player::cost(const cursor& target) const {
    const cursor best = best_start(target);
    if (best.valid()) return target.index - best.index;
    // An ending not begun yet: the loop up to its start first.
    return cost(cursor{false, 0, target.start}) + target.index;
}

void preview_player::restore(const cursor& c) {
    if (c.index == live_at_.index && c.same_track(live_at_)) return;
    const show_snapshot* from = nullptr;
    if (has_shown_ && c.same_track(view_at_) && c.index == view_at_.index) from = &view_;
    else if (c.same_track(build_at_) && c.index == build_at_.index) from = &build_;
    else from = (*slots_of(c))[std::size_t(c.index / interval_)].get();
    restore_show(*show_, *from);
    // The platform's frame count follows the restored moment, so the show reads the clock times of
    // a straight run.
    platform_.set_frames_presented(platform_frame(c));
    live_at_ = c;
}

void preview_player::begin_ending_track(int64_t start) {
    ending_slots_.clear();
    // Two spare slots past the nominal length, because the real end is known only once a run
    // reaches it; keep_checkpoint skips indices beyond the vector.
    ending_slots_.resize(std::size_t(frames_in(ending_seconds_, fps_) / interval_ + 2));
    ending_start_ = start;
    ending_last_ = -1;
    if (build_at_.ending) build_at_ = cursor{};
    // reach has brought the show to loop frame start, so the ending begins there. Slot 0 of the
    // new track is kept at once, and reach checks it to tell that the track has begun.
    intro_ending_begin(*show_);
    live_at_ = cursor{true, start, 0};
    keep_checkpoint();
}

bool preview_player::draw_next() {
    bool more = true;
    if (live_at_.ending) more = intro_ending_step(*show_);
    else intro_loop_turn(*show_);
    ++live_at_.index;
    // The step that returned false drew the ending's last frame, whose index is one below
    // live_at_.index.
    if (!more) ending_last_ = live_at_.index - 1;
    keep_checkpoint();
    return more;
}

void preview_player::keep_checkpoint() {
    // Checkpoints stand at multiples of the interval, and a filled slot is never saved again.
    if (live_at_.index % interval_ != 0) return;
    if (!live_at_.ending && live_at_.index >= loop_frames_) return;  // the next pass: never shown
    if (live_at_.ending && ending_last_ >= 0 && live_at_.index > ending_last_) return;
    slots* s = slots_of(live_at_);
    const auto i = std::size_t(live_at_.index / interval_);
    if (s == nullptr || i >= s->size() || (*s)[i]) return;
    (*s)[i] = std::make_unique<show_snapshot>();
    save_show(*show_, *(*s)[i]);
}

bool preview_player::reach(const cursor& target, std::optional<clock::time_point> deadline) {
    if (target.ending && (target.start != ending_start_ || !ending_slots_[0])) {
        if (!reach(cursor{false, 0, target.start}, deadline)) return false;
        begin_ending_track(target.start);
    }
    restore(best_start(target));
    while (live_at_.index < target.index) {
        if (deadline && clock::now() >= *deadline) return false;
        // A target past the ending's end (found on the way) stops at the end, and seek then shows
        // the last frame.
        if (live_at_.ending && ending_last_ >= 0 && live_at_.index > ending_last_) break;
        draw_next();
    }
    return true;
}

void preview_player::show_next(preview_position target) {
    // The demo time of the frame about to be drawn, read before draw_next moves it on.
    const double loop_time = show_->demo_time;
    draw_next();
    // The ending draws its picture over the scrollers: like carnival-render --legibility, the figure is
    // the loop's.
    shown_legibility_ = live_at_.ending ? frame_legibility{} : measure_frame_legibility(*show_, loop_time);
    // view_ holds the state after the shown frame, so advance draws the next one from it without
    // replaying.
    save_show(*show_, view_);
    view_at_ = live_at_;
    shown_ = target;
    has_shown_ = true;
    ++shown_count_;
}

bool preview_player::seek(preview_position target) {
    take_built();
    target = clamp(target);
    const cursor c = to_cursor(target);
    // More than two intervals of drawing is left to work(). With interval 50, a seek drawing up to
    // 100 frames happens now.
    if (cost(c) > 2 * interval_) {
        waiting_ = target;
        return false;
    }
    waiting_.reset();
    reach(c, std::nullopt);
    // Past the ending's end (found on the way) the last frame is shown.
    if (c.ending && ending_last_ >= 0 && c.index > ending_last_) {
        reach(cursor{true, c.start, ending_last_}, std::nullopt);
        target.ending_frame = ending_last_;
    }
    show_next(target);
    return true;
}

bool preview_player::advance() {
    if (!has_shown_ || waiting_) return false;
    preview_position next = shown_;
    if (next.in_ending()) {
        if (ending_last_ >= 0 && next.ending_frame >= ending_last_) return false;
        ++next.ending_frame;
    } else if (++next.loop_frame == loop_frames_) {
        // Past the loop's last frame the loop starts again at frame 0.
        return seek(preview_position{});
    }
    // The show may hold a checkpoint's or the builder's state; view_ brings back the shown frame's
    // state.
    restore(view_at_);
    show_next(next);
    return true;
}

void preview_player::save_builder() {
    // Keeps the live state for the next idle call, unless it is already saved as build_ or as the
    // view.
    if (live_at_.index == build_at_.index && live_at_.same_track(build_at_)) return;
    if (has_shown_ && live_at_.index == view_at_.index && live_at_.same_track(view_at_)) return;
    save_show(*show_, build_);
    build_at_ = live_at_;
}

std::optional<preview_player::cursor> preview_player::missing_checkpoint() const {
    // The shown ending's checkpoints come first, up to its last frame once that is known.
    if (has_shown_ && view_at_.ending && view_at_.start == ending_start_) {
        for (std::size_t i = 0; i < ending_slots_.size(); ++i) {
            const int64_t index = int64_t(i) * interval_;
            if (ending_last_ >= 0 && index > ending_last_) break;
            if (!ending_slots_[i]) return cursor{true, ending_start_, index};
        }
    }
    if (builder_) return std::nullopt;  // the loop's are the builder thread's
    for (std::size_t i = 0; i < loop_slots_.size(); ++i)
        if (!loop_slots_[i]) return cursor{false, 0, int64_t(i) * interval_};
    return std::nullopt;
}

void preview_player::take_built() {
    if (!builder_) return;
    builder_->take(loop_slots_);
    // A thread that is no longer building is dropped; missing_checkpoint then looks for loop slots
    // here.
    if (!builder_->building()) builder_.reset();
}

bool preview_player::thread_is_nearer(const cursor& target) const {
    if (!builder_) return false;
    cursor loop = target;
    if (target.ending) {
        if (target.start == ending_start_ && ending_slots_[0]) return false;  // its ending is under way here
        // An ending not under way here is reached through the loop, which the thread builds.
        loop = cursor{false, 0, target.start};
    }
    // The thread has drawn beyond the best starting point here, so waiting for its checkpoints
    // costs less than drawing.
    return builder_->frames_drawn() > best_start(loop).index;
}

void preview_player::wait_for_thread(clock::time_point deadline) {
    builder_->wait(deadline);
    take_built();
}

bool preview_player::work(clock::time_point deadline) {
    take_built();
    while (clock::now() < deadline) {
        if (waiting_) {
            const cursor target = to_cursor(*waiting_);
            if (cost(target) <= 2 * interval_) {
                seek(*waiting_);
                save_builder();
                return true;  // shown at once; building goes on at the next call
            }
            if (thread_is_nearer(target)) wait_for_thread(deadline);
            else reach(target, deadline);
            continue;
        }
        // With no seek waiting, idle time fills missing checkpoints or waits for the thread; with
        // neither, the work is done.
        if (const std::optional<cursor> missing = missing_checkpoint()) reach(*missing, deadline);
        else if (builder_) wait_for_thread(deadline);
        else break;
    }
    // Whatever was drawn is kept as build_ so the next call picks up from it.
    save_builder();
    return waiting_ || missing_checkpoint() || builder_;
}
