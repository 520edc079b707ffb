/*
 * Records the show through the headless platform's sinks. start opens the music and then either a
 * video writer, with a YUV converter, a picture queue and an encoder thread, or a WAV writer; only
 * then are the volume and frame sinks installed. take_frame runs on the drawing thread, keeps the
 * frames inside the plan's written range and converts each into a queue slot. encode takes those
 * slots on its own thread, writes each picture, then mixes the music up to where it ends. finish
 * drains the thread, mixes the rest of the sound and commits the file. Any failure goes through
 * give_up, which stops the queue, joins the thread and drops the unfinished file.
 */
#include "show_capture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

extern "C" {
#include <libavutil/frame.h>
}

#include "app/headless_platform.h"
#include "picture_queue.h"
#include "yuv_converter.h"

namespace {

// Pictures in flight between the threads: enough to ride out an uneven encoder, few enough to stay small.
constexpr size_t queued_pictures = 8;
// Samples mixed at a time.
constexpr size_t sound_block = 2048;

}  // namespace

// The output is the video when one is asked for, else the WAV; the progress line counts frames 0
// to the plan's last bound.
show_capture::show_capture(headless_platform& platform, const frame_plan& plan, const render_options& options)
    : platform_(platform), plan_(plan), options_(options),
      file_(std::make_unique<partial_file>(options.video.empty() ? options.wav : options.video)),
      progress_(last_frame_bound(plan, options.fps) + 1) {}

// Also runs after a successful finish; by then the encoder thread has been joined, so only the
// queue stop and file release remain.
show_capture::~show_capture() { give_up(); }

bool show_capture::start(int32_t frame_width, int32_t frame_height, std::string& error) {
    started_ = std::chrono::steady_clock::now();
    if (open_output(frame_width, frame_height, error)) {
        // The show's volume changes reach the soundtrack with the show's clock time, so mixing can
        // follow them.
        platform_.set_volume_sink([this](int volume, double clock_ms) { music_.set_master_volume(volume, clock_ms); });
        platform_.set_frame_sink([this](const imagebuffer& frame, int64_t index) { take_frame(frame, index); });
        return true;
    }
    give_up();
    return false;
}

bool show_capture::open_output(int32_t frame_width, int32_t frame_height, std::string& error) {
    if (std::filesystem::is_directory(file_->path())) {
        error = "cannot write " + file_->path() + ": it is a folder";
        return false;
    }
    if (!platform_.song_playing()) {
        error = "the show started no music to record";
        return false;
    }
    if (!music_.open(platform_.song_path(), platform_.mixing_rate(), error)) return false;
    // Sound before the first frame written is skipped, not recorded.
    first_sample_ = music_.sample_at_frame(plan_.first_written, options_.fps);

    if (!options_.video.empty()) {
        converter_ = std::make_unique<yuv_converter>(frame_width, frame_height, options_.scale);
        // Pictures are sized to the converter's output, which is the frame enlarged by --scale.
        queue_ = std::make_unique<picture_queue>(queued_pictures, converter_->width(), converter_->height());
        if (!queue_->ok()) {
            error = "not enough memory for the pictures of " + file_->path();
            return false;
        }
        video_format format{converter_->width(), converter_->height(), options_.fps, music_.rate()};
        if (!video_.open(file_->path(), file_->temporary(), format, error)) return false;
        // The thread starts only after every open has succeeded.
        encoder_ = std::thread(&show_capture::encode, this);
    } else if (!wav_.open(file_->temporary(), music_.rate(), 2, error)) {
        error = "cannot write " + file_->path() + " (" + error + ")";
        return false;
    }
    return true;
}

void show_capture::take_frame(const imagebuffer& frame, int64_t index) {
    // Progress counts every frame the show draws, including those outside the range written.
    progress_.update(index + 1);
    if (index < plan_.first_written || index > plan_.last_written) return;
    // finish reads this to know where the recording ends when the show closes before --to.
    last_written_ = index;
    if (!queue_) return;  // the soundtrack alone is mixed after the run
    picture_queue::slot* slot = queue_->begin_put();
    if (!slot) {  // the encoder failed: finish tells why
        platform_.post_close();
        return;
    }
    AVFrame* picture = slot->picture.get();
    if (av_frame_make_writable(picture) < 0) {  // the encoder still holds it: it gets planes of its own
        drawer_error_ = "not enough memory for the pictures of " + file_->path();
        platform_.post_close();
        return;
    }
    converter_->convert(frame, {picture->data[0], picture->linesize[0], picture->data[1], picture->data[2],
                                picture->linesize[1]});
    slot->frame = index;
    // The clock time lets the encoder stop the sound where the volume changes known so far end.
    slot->clock_ms = platform_.clock().now_ms();
    queue_->end_put();
}

void show_capture::encode() {
    std::string error;
    while (picture_queue::slot* slot = queue_->begin_take()) {
        bool ok = video_.write_picture(slot->picture.get(), error);
        // The sound goes as far as this picture reaches, and no further than the volume changes known:
        // the show may still change the volume at the clock time it had when presenting the picture.
        const int64_t end = std::min(music_.sample_at_frame(slot->frame + 1, options_.fps), music_.sample_at_ms(slot->clock_ms));
        // The slot's frame and clock are read before end_take, since the drawing thread may reuse
        // the slot once it is handed back.
        queue_->end_take();
        // A failed picture skips the mixing; stopping the queue makes the drawing thread's next
        // begin_put return null, which asks the show to close.
        ok = ok && mix_sound_to(end, error);
        if (!ok) {
            encoder_error_ = error;
            queue_->stop();
            return;
        }
    }
}

bool show_capture::mix_sound_to(int64_t end, std::string& error) {
    // The first call skips the music up to first_sample_. Counts are in stereo sample pairs: the
    // WAV writer takes 2 x count values.
    if (music_.position() < first_sample_) music_.skip(first_sample_ - music_.position());
    int16_t block[2 * sound_block];
    while (music_.position() < end) {
        const auto count = static_cast<size_t>(std::min<int64_t>(end - music_.position(), sound_block));
        music_.read(block, count);
        const bool written = queue_ ? video_.write_sound(block, count, error) : wav_.write(block, 2 * count, error);
        if (!written) return false;
    }
    return true;
}

void show_capture::give_up() {
    // The queue is stopped before the join so that the encoder's begin_take returns null and its
    // loop ends.
    if (queue_) queue_->stop();
    if (encoder_.joinable()) encoder_.join();
    file_.reset();  // removes the unfinished file
}

bool show_capture::finish(std::string& error) {
    progress_.clear();
    if (queue_) {
        queue_->close();
        // Closing the queue ends the encoder's loop, so the join waits for the pictures already
        // queued.
        encoder_.join();
    }
    if (!drawer_error_.empty() || !encoder_error_.empty()) {
        // The drawing thread's error is reported in preference to the encoder's.
        error = drawer_error_.empty() ? encoder_error_ : drawer_error_;
    } else if (last_written_ < plan_.first_written) {
        error = "the show closed before the time asked for";
    } else {
        // The sound ends with the last frame written; for a WAV all of it is mixed here.
        const int64_t end = music_.sample_at_frame(last_written_ + 1, options_.fps);
        const bool done = mix_sound_to(end, error) && (queue_ ? video_.finish(error) : wav_.close(error)) &&
                          file_->commit(error);
        if (done) {
            const int64_t frames = last_written_ - plan_.first_written + 1;
            const double seconds = static_cast<double>(frames) / options_.fps;
            // Example: frames 600 to 1199 at 60 fps give 10 s recorded of a 20 s show; took /
            // shown compares run time with show time.
            const double shown = static_cast<double>(last_written_ + 1) / options_.fps;  // the show ran from 0
            std::error_code unknown;
            // When the size cannot be read, 0 MB is printed.
            const auto bytes = std::filesystem::file_size(file_->path(), unknown);
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
            std::printf("%s: %lld frames, %.3f s, %.1f MB; the show's %.1f s run in %.2f s (%.3f of its time)\n",
                        file_->path().c_str(), static_cast<long long>(frames), seconds,
                        unknown ? 0.0 : static_cast<double>(bytes) / 1e6, shown, took, took / shown);
            return true;
        }
    }
    give_up();
    return false;
}
