/*
 * Decodes a media file with FFmpeg: read_media records each stream's parameters and opens a
 * decoder for the first decodable video and audio stream. It then feeds their packets to drain,
 * which turns video frames into 0x00RRGGBB pictures for on_picture and appends audio as
 * interleaved stereo floats. A final flush releases frames the decoders still hold. The reader
 * struct owns every FFmpeg object and frees them on each return path.
 */
#include "media_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

struct reader {
    AVFormatContext* container = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int video_index = -1, audio_index = -1;
    // packet and frame are reused for every read; each is unreferenced after use rather than
    // reallocated.
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* to_rgb = nullptr;
    video_picture picture;

    ~reader() {
        sws_freeContext(to_rgb);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&container);
    }
};

AVCodecContext* open_decoder(const AVStream& stream) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!context) return nullptr;
    // avcodec_free_context sets context to null, so any failure here returns null.
    if (avcodec_parameters_to_context(context, stream.codecpar) < 0 || avcodec_open2(context, codec, nullptr) < 0)
        avcodec_free_context(&context);
    return context;
}

// Nearest chroma and exact rounding: the picture as the file holds it, with no smoothing of our own.
void convert_picture(reader& r) {
    const AVFrame& f = *r.frame;
    // The cached context is reused while the size and format stay the same.
    r.to_rgb = sws_getCachedContext(r.to_rgb, f.width, f.height, static_cast<AVPixelFormat>(f.format), f.width,
                                    f.height, AV_PIX_FMT_BGR0, SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT,
                                    nullptr, nullptr, nullptr);
    r.picture.width = f.width;
    r.picture.height = f.height;
    r.picture.pixels.assign(static_cast<size_t>(f.width) * f.height, 0);
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(r.picture.pixels.data()), nullptr, nullptr, nullptr};
    // One packed plane of 4 bytes per pixel, written straight into the picture's vector.
    int strides[4] = {4 * f.width, 0, 0, 0};
    sws_scale(r.to_rgb, f.data, f.linesize, 0, f.height, planes, strides);
    // BGR0 bytes read as a little-endian uint32 give 0x00RRGGBB; the mask clears the top byte
    // whatever the scaler left there.
    for (uint32_t& p : r.picture.pixels) p &= 0xFFFFFF;
}

void keep_sound(const AVFrame& f, std::vector<float>& sound) {
    const int channels = f.ch_layout.nb_channels;
    for (int i = 0; i < f.nb_samples; ++i)
        for (int c = 0; c < 2; ++c) {
            // Always two output channels: mono repeats channel 0 for both, and channels beyond the
            // second are dropped.
            const int from = std::min(c, channels - 1);
            // Planar float keeps one plane per channel; S16 is interleaved in plane 0. Other
            // sample formats add nothing.
            if (f.format == AV_SAMPLE_FMT_FLTP) sound.push_back(reinterpret_cast<const float*>(f.data[from])[i]);
            else if (f.format == AV_SAMPLE_FMT_S16) sound.push_back(reinterpret_cast<const int16_t*>(f.data[0])[i * channels + from] / 32768.0f);
        }
}

bool drain(reader& r, AVCodecContext* codec, const std::function<void(int64_t, const video_picture&)>& on_picture,
           media_contents& contents) {
    for (;;) {
        const int received = avcodec_receive_frame(codec, r.frame);
        // EAGAIN means the decoder needs more input, and EOF means flushing is complete; neither
        // is an error.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
        if (received < 0) return false;
        if (codec == r.video) {
            convert_picture(r);
            // Pictures are numbered from 0 in the order they leave the decoder.
            on_picture(contents.pictures++, r.picture);
        } else {
            keep_sound(*r.frame, contents.sound);
        }
        // Releases the frame's buffers before the next receive.
        av_frame_unref(r.frame);
    }
}

}  // namespace

bool read_media(const std::string& path, const std::function<void(int64_t, const video_picture&)>& on_picture,
                media_contents& contents, std::string& error) {
    reader r;
    if (avformat_open_input(&r.container, path.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(r.container, nullptr) < 0) {
        error = "cannot open " + path;
        return false;
    }
    // contents is cleared only once the file opens, so a file that cannot be opened leaves it as
    // it was.
    contents = {};
    // duration is in AV_TIME_BASE units; an unknown or zero duration gives 0.
    contents.duration = r.container->duration > 0 ? static_cast<double>(r.container->duration) / AV_TIME_BASE : 0;
    for (unsigned i = 0; i < r.container->nb_streams; ++i) {
        const AVStream& s = *r.container->streams[i];
        const AVCodecParameters& p = *s.codecpar;
        stream_info info;
        info.kind = av_get_media_type_string(p.codec_type) ? av_get_media_type_string(p.codec_type) : "?";
        info.codec = avcodec_get_name(p.codec_id);
        if (p.codec_type == AVMEDIA_TYPE_VIDEO) {
            info.width = p.width;
            info.height = p.height;
            info.frame_rate = av_q2d(s.avg_frame_rate);
            const char* name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(p.format));
            info.pixel_format = name ? name : "?";
            if (r.video_index < 0 && (r.video = open_decoder(s))) r.video_index = static_cast<int>(i);
        } else if (p.codec_type == AVMEDIA_TYPE_AUDIO) {
            info.sample_rate = p.sample_rate;
            info.channels = p.ch_layout.nb_channels;
            if (r.audio_index < 0 && (r.audio = open_decoder(s))) r.audio_index = static_cast<int>(i);
        }
        // Every stream is listed, including ones that are not decoded.
        contents.streams.push_back(info);
    }
    while (av_read_frame(r.container, r.packet) >= 0) {
        AVCodecContext* codec = r.packet->stream_index == r.video_index   ? r.video
                                : r.packet->stream_index == r.audio_index ? r.audio
                                                                          : nullptr;
        // Packets of streams without an open decoder are skipped and count as success.
        const bool ok = !codec || (avcodec_send_packet(codec, r.packet) >= 0 && drain(r, codec, on_picture, contents));
        av_packet_unref(r.packet);
        if (!ok) {
            error = "cannot decode " + path;
            return false;
        }
    }
    // A null packet puts each decoder into draining; drain then returns at EOF.
    for (AVCodecContext* codec : {r.video, r.audio})
        if (codec && (avcodec_send_packet(codec, nullptr) < 0 || !drain(r, codec, on_picture, contents))) {
            error = "cannot decode " + path;
            return false;
        }
    return true;
}
