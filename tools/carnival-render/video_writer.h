#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

// The container for a file name's extension (".mp4": "mp4", ".mkv": "matroska"), or null when none fits.
const char* container_for(const std::string& name);

struct video_format {
    int32_t width, height;  // of the encoded picture: even
    int32_t fps;
    int32_t sample_rate;     // of the stereo sound
    const char* video_encoder = "libx264";
    const char* audio_encoder = "aac";
};

struct av_frame_deleter {
    void operator()(AVFrame* frame) const;
};
using av_frame_ptr = std::unique_ptr<AVFrame, av_frame_deleter>;

// A YUV 4:2:0 picture to fill and hand to write_picture; null when memory runs out.
av_frame_ptr make_picture(int32_t width, int32_t height);

// H.264 video and AAC stereo sound in an MP4 or Matroska file, through FFmpeg's libraries. Pictures are
// frames 0, 1, 2... of the video; sound runs from its time 0 alongside. Each call returns false, with the
// reason in error, when something cannot be done; the file is then unfinished.
class video_writer {
public:
    video_writer() = default;
    ~video_writer();
    video_writer(const video_writer&) = delete;
    video_writer& operator=(const video_writer&) = delete;

    // Opens the encoders and writes to file, in the container that name's extension asks for (name is what
    // messages call the file: file may be a temporary one).
    bool open(const std::string& name, const std::string& file, const video_format& format, std::string& error);
    // The next frame; the encoder may keep a reference to its planes until the frame after.
    bool write_picture(AVFrame* picture, std::string& error);
    // count stereo samples, interleaved, left first.
    bool write_sound(const int16_t* samples, size_t count, std::string& error);
    // Encodes what the encoders still hold and writes the file's index.
    bool finish(std::string& error);

    int64_t pictures() const { return pictures_; }

private:
    bool open_video(const video_format& format, std::string& error);
    bool open_audio(const video_format& format, std::string& error);
    bool send(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error);
    bool send_sound(std::string& error);
    bool failed(const char* what, int code, std::string& error) const;

    std::string name_;
    AVFormatContext* container_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    AVStream* video_stream_ = nullptr;
    AVStream* audio_stream_ = nullptr;
    AVPacket* packet_ = nullptr;
    av_frame_ptr sound_;      // one frame of the audio encoder, filling up
    int32_t sound_fill_ = 0;  // samples in it so far
    int64_t pictures_ = 0;
    int64_t sound_samples_ = 0;  // handed to the audio encoder
};
