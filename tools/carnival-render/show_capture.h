#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "frame_plan.h"
#include "partial_file.h"
#include "progress_line.h"
#include "render_options.h"
#include "soundtrack.h"
#include "video_writer.h"
#include "wav_writer.h"

class headless_platform;
class imagebuffer;
class picture_queue;
class yuv_converter;

// Records the show as carnival-render runs it: the frames asked for, with the music in step, to a video
// (encoded on a second thread while the show draws on), or the music alone to a WAV file. The recording
// runs from the first frame written to the end of the last, that is to --to or to the moment the program
// would close; the file gets its name only when it is complete.
class show_capture {
public:
    show_capture(headless_platform& platform, const frame_plan& plan, const render_options& options);
    ~show_capture();
    show_capture(const show_capture&) = delete;
    show_capture& operator=(const show_capture&) = delete;

    // After intro_load: opens the music and the output and listens to the show. A failure while the show
    // runs asks it to close, and finish reports it.
    bool start(int32_t frame_width, int32_t frame_height, std::string& error);
    // After the run: the rest of the sound, the finished file under its name, a summary line on stdout.
    // On failure nothing is left under the name asked for.
    bool finish(std::string& error);

private:
    bool open_output(int32_t frame_width, int32_t frame_height, std::string& error);
    void take_frame(const imagebuffer& frame, int64_t index);
    void encode();
    bool mix_sound_to(int64_t end, std::string& error);
    void give_up();

    headless_platform& platform_;
    frame_plan plan_;
    render_options options_;
    std::unique_ptr<partial_file> file_;
    soundtrack music_;
    int64_t first_sample_ = 0;
    int64_t last_written_ = -1;
    progress_line progress_;
    std::chrono::steady_clock::time_point started_;

    // A video: pictures go to the encoder thread through the queue.
    std::unique_ptr<yuv_converter> converter_;
    std::unique_ptr<picture_queue> queue_;
    video_writer video_;
    std::thread encoder_;
    std::string encoder_error_;  // the encoder thread's failure, read after it ended
    std::string drawer_error_;   // the drawing thread's

    // A soundtrack alone: mixed once the show has run.
    wav_writer wav_;
};
