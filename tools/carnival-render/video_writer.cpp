/*
 * Encodes rendered pictures and interleaved 16-bit stereo sound into one file through FFmpeg's
 * libraries. open picks the muxer from the name's extension, opens the video encoder and then the
 * audio encoder, each with its stream, and only after that creates the file and writes the header.
 * write_picture numbers pictures in frame units, and write_sound converts samples to planar float
 * and gathers them into encoder-sized frames. Both go through send, which drains every ready
 * packet into the interleaving muxer through the one shared packet. finish sends the partial sound
 * frame, drains both encoders, writes the trailer and closes the file.
 */
#include "video_writer.h"

#include <algorithm>
#include <cctype>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace {

std::string av_message(int code) {
    // Zeroed first, so the buffer is already an empty, terminated string before av_strerror writes
    // into it.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Players take the picture as standard-definition material whatever its size.
void tag_colours(AVCodecContext& codec) {
    // Limited range with the SMPTE 170M matrix, primaries and transfer curve: the BT.601 encoding.
    codec.color_range = AVCOL_RANGE_MPEG;
    codec.colorspace = AVCOL_SPC_SMPTE170M;
    codec.color_primaries = AVCOL_PRI_SMPTE170M;
    codec.color_trc = AVCOL_TRC_SMPTE170M;
}

}  // namespace

const char* container_for(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    // The dot must lie in the last path component: in "out.v2/show" the dot is followed by a '/',
    // so the name has no extension and null comes back.
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return nullptr;
    std::string extension = name.substr(dot + 1);
    // Compared case-insensitively, so "Show.MKV" still picks Matroska.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The values returned are FFmpeg muxer short names, passed straight to
    // avformat_alloc_output_context2.
    if (extension == "mp4") return "mp4";
    if (extension == "mkv") return "matroska";
    return nullptr;
}

void av_frame_deleter::operator()(AVFrame* frame) const { av_frame_free(&frame); }

av_frame_ptr make_picture(int32_t width, int32_t height) {
    av_frame_ptr picture(av_frame_alloc());
    if (!picture) return nullptr;
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = width;
    picture->height = height;
    // Alignment 0 lets FFmpeg choose, so linesize may exceed width and fillers must step by the
    // frame's linesizes; on failure the unique_ptr frees the frame.
    if (av_frame_get_buffer(picture.get(), 0) < 0) return nullptr;
    return picture;
}

video_writer::~video_writer() {
    // pb is only set once avio_open succeeded, and finish's avio_closep nulls it, so the file is
    // never closed twice; each free below accepts null, so this runs safely after open fails at
    // any step.
    if (container_ && container_->pb) avio_closep(&container_->pb);
    avformat_free_context(container_);
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    av_packet_free(&packet_);
}

bool video_writer::failed(const char* what, int code, std::string& error) const {
    // Always false, so callers can write either "return failed(...)" or "ok || failed(...)".
    error = "cannot write " + name_ + ": " + what + ": " + av_message(code);
    return false;
}

bool video_writer::open_video(const video_format& format, std::string& error) {
    const AVCodec* codec = avcodec_find_encoder_by_name(format.video_encoder);
    // A name that exists but belongs to an audio encoder is rejected too.
    if (!codec || codec->type != AVMEDIA_TYPE_VIDEO) {
        error = "cannot write " + name_ + ": this FFmpeg has no video encoder " + format.video_encoder;
        return false;
    }
    video_ = avcodec_alloc_context3(codec);
    if (!video_) return failed("video encoder", AVERROR(ENOMEM), error);
    video_->width = format.width;
    video_->height = format.height;
    video_->pix_fmt = AV_PIX_FMT_YUV420P;
    // A time base of 1/fps lets write_picture's frame counter go into pts unchanged.
    video_->time_base = {1, format.fps};
    video_->framerate = {format.fps, 1};
    video_->thread_count = 0;  // x264's own choice for the cores there are: its frames stay the same
    tag_colours(*video_);
    // Containers that want codec setup data in the file header need this flag set before
    // avcodec_open2 creates that data.
    if (container_->oformat->flags & AVFMT_GLOBALHEADER) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // x264's fastest preset keeps up with the renderer; a low constant rate factor keeps the pixels' edges.
    // Options the encoder does not know (another encoder than x264) are left unused.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", "ultrafast", 0);
    av_dict_set(&options, "crf", "18", 0);
    const int opened = avcodec_open2(video_, codec, &options);
    av_dict_free(&options);
    if (opened < 0) return failed(format.video_encoder, opened, error);

    // The stream is made after the encoder opens, so the parameters copied into it include what
    // opening produced.
    video_stream_ = avformat_new_stream(container_, nullptr);
    if (!video_stream_) return failed("video stream", AVERROR(ENOMEM), error);
    video_stream_->time_base = video_->time_base;
    video_stream_->avg_frame_rate = video_->framerate;
    const int copied = avcodec_parameters_from_context(video_stream_->codecpar, video_);
    return copied >= 0 || failed("video stream", copied, error);
}

bool video_writer::open_audio(const video_format& format, std::string& error) {
    const AVCodec* codec = avcodec_find_encoder_by_name(format.audio_encoder);
    if (!codec || codec->type != AVMEDIA_TYPE_AUDIO) {
        error = "cannot write " + name_ + ": this FFmpeg has no audio encoder " + format.audio_encoder;
        return false;
    }
    audio_ = avcodec_alloc_context3(codec);
    if (!audio_) return failed("audio encoder", AVERROR(ENOMEM), error);
    // Planar float puts each channel in its own plane: write_sound fills data[0] with left and
    // data[1] with right.
    audio_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio_->sample_rate = format.sample_rate;
    av_channel_layout_default(&audio_->ch_layout, 2);
    audio_->bit_rate = 128000;
    // A time base of 1/sample_rate makes pts a count of samples.
    audio_->time_base = {1, format.sample_rate};
    if (container_->oformat->flags & AVFMT_GLOBALHEADER) audio_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The native encoder's fast coefficient search: its default search alone takes longer than x264.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "aac_coder", "fast", 0);
    const int opened = avcodec_open2(audio_, codec, &options);
    av_dict_free(&options);
    if (opened < 0) return failed(format.audio_encoder, opened, error);

    audio_stream_ = avformat_new_stream(container_, nullptr);
    if (!audio_stream_) return failed("audio stream", AVERROR(ENOMEM), error);
    audio_stream_->time_base = audio_->time_base;
    const int copied = avcodec_parameters_from_context(audio_stream_->codecpar, audio_);
    if (copied < 0) return failed("audio stream", copied, error);

    sound_.reset(av_frame_alloc());
    if (!sound_) return failed("audio frame", AVERROR(ENOMEM), error);
    sound_->format = audio_->sample_fmt;
    sound_->sample_rate = audio_->sample_rate;
    // A frame_size of 0 puts no fixed size on frames, so 1024 is used; write_sound falls back to
    // the same number.
    sound_->nb_samples = audio_->frame_size > 0 ? audio_->frame_size : 1024;
    const int laid = av_channel_layout_copy(&sound_->ch_layout, &audio_->ch_layout);
    if (laid < 0) return failed("audio frame", laid, error);
    // The buffer holds nb_samples per plane; send_sound only ever lowers nb_samples, never raises
    // it past this.
    const int allocated = av_frame_get_buffer(sound_.get(), 0);
    return allocated >= 0 || failed("audio frame", allocated, error);
}

bool video_writer::open(const std::string& name, const std::string& file, const video_format& format,
                        std::string& error) {
    name_ = name;
    // The log level is process-wide, so it also quiets FFmpeg for any other user in the program.
    av_log_set_level(AV_LOG_ERROR);  // the encoders' statistics are not for the user; failures are reported here
    const char* container = container_for(name);
    if (!container) {
        error = "cannot write " + name + ": a video file's name ends in .mp4 or .mkv";
        return false;
    }
    const int made = avformat_alloc_output_context2(&container_, nullptr, container, file.c_str());
    if (made < 0) return failed(container, made, error);
    container_->flags |= AVFMT_FLAG_BITEXACT;  // no random identifiers: every run writes the same bytes
    packet_ = av_packet_alloc();
    if (!packet_) return failed("packet", AVERROR(ENOMEM), error);
    // Video is created first and becomes stream 0, audio stream 1; the short-circuit skips audio
    // once video fails.
    if (!open_video(format, error) || !open_audio(format, error)) return false;

    // The file is created only after both encoders opened, so a missing encoder leaves no empty
    // file behind.
    const int created = avio_open(&container_->pb, file.c_str(), AVIO_FLAG_WRITE);
    if (created < 0) {
        error = "cannot create " + name + ": " + av_message(created);
        return false;
    }
    // An MP4 file's index goes first, so that players start before the whole file is there.
    AVDictionary* options = nullptr;
    if (std::string(container) == "mp4") av_dict_set(&options, "movflags", "+faststart", 0);
    // Writing the header may change the streams' time bases, which is why send rescales every
    // packet.
    const int written = avformat_write_header(container_, &options);
    av_dict_free(&options);
    return written >= 0 || failed("header", written, error);
}

bool video_writer::send(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error) {
    // A null frame starts draining; after that receive_packet ends with AVERROR_EOF rather than
    // EAGAIN.
    const int sent = avcodec_send_frame(codec, frame);
    if (sent < 0) return failed("encoding", sent, error);
    for (;;) {
        const int received = avcodec_receive_packet(codec, packet_);
        // EAGAIN means the encoder needs more input before it has another packet: nothing is
        // wrong.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
        if (received < 0) return failed("encoding", received, error);
        // With no duration set, the last picture would have no length; 1 is one frame in the 1/fps
        // time base.
        if (codec == video_ && packet_->duration == 0) packet_->duration = 1;  // each picture lasts one frame
        av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
        packet_->stream_index = stream->index;
        // The muxer takes the packet's data and resets it, so packet_ is ready for the next
        // receive.
        const int muxed = av_interleaved_write_frame(container_, packet_);
        if (muxed < 0) return failed("muxing", muxed, error);
    }
}

bool video_writer::write_picture(AVFrame* picture, std::string& error) {
    // pts is the number of pictures sent before this one: 0, 1, 2...
    picture->pts = pictures_++;
    return send(video_, video_stream_, picture, error);
}

bool video_writer::send_sound(std::string& error) {
    // A frame is sent with only the samples filled so far; its pts counts every sample sent before
    // it, so after three 1024-sample frames the next has pts 3072.
    sound_->nb_samples = sound_fill_;
    sound_->pts = sound_samples_;
    sound_samples_ += sound_fill_;
    sound_fill_ = 0;
    return send(audio_, audio_stream_, sound_.get(), error);
}

bool video_writer::write_sound(const int16_t* samples, size_t count, std::string& error) {
    const int32_t frame_size = audio_->frame_size > 0 ? audio_->frame_size : 1024;
    while (count > 0) {
        if (sound_fill_ == 0) {
            // The encoder may still hold the previous frame's buffer, so a fresh frame gets
            // writable memory before its first sample goes in.
            const int writable = av_frame_make_writable(sound_.get());
            if (writable < 0) return failed("audio frame", writable, error);
        }
        // Room left in the frame bounds each part: with frame_size 1024, a fill of 1000 and count
        // 300, 24 samples complete the frame, which is sent, and the other 276 start the next.
        const auto part = static_cast<int32_t>(std::min<size_t>(count, static_cast<size_t>(frame_size - sound_fill_)));
        auto* left = reinterpret_cast<float*>(sound_->data[0]) + sound_fill_;
        auto* right = reinterpret_cast<float*>(sound_->data[1]) + sound_fill_;
        for (int32_t i = 0; i < part; ++i) {
            // Divides by 32768 to map -32768..32767 onto -1.0 up to just under 1.0.
            left[i] = static_cast<float>(samples[2 * i]) * (1.0f / 32768.0f);
            right[i] = static_cast<float>(samples[2 * i + 1]) * (1.0f / 32768.0f);
        }
        sound_fill_ += part;
        samples += 2 * part;
        count -= static_cast<size_t>(part);
        if (sound_fill_ == frame_size && !send_sound(error)) return false;
    }
    return true;
}

bool video_writer::finish(std::string& error) {
    // Sound that ended partway through a frame goes out as a shorter final frame.
    if (sound_fill_ > 0 && !send_sound(error)) return false;  // the last, shorter frame
    // A null frame drains each encoder of the frames it still holds.
    if (!send(video_, video_stream_, nullptr, error) || !send(audio_, audio_stream_, nullptr, error)) return false;
    const int trailer = av_write_trailer(container_);
    if (trailer < 0) return failed("index", trailer, error);
    // Closing clears pb, so the destructor does not close the file again.
    const int closed = avio_closep(&container_->pb);
    return closed >= 0 || failed("closing", closed, error);
}
