// The recording's own work per frame besides the encoder: turning a frame into the encoder's YUV picture.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/frame.h>
}

#include "display/imagebuffer.h"
#include "video_writer.h"
#include "yuv_converter.h"

namespace {

void BM_ConvertFrameToYuv(benchmark::State& state) {
    // The argument (1 to 4) is the converter's scale, and the picture is sized from the
    // converter's width() and height() rather than from 320x240.
    const auto scale = static_cast<int32_t>(state.range(0));
    imagebuffer frame(320, 240);
    // Each pixel is its index times a multiplicative constant, masked to 24 bits, so neighbouring
    // pixels differ.
    for (int32_t i = 0; i < frame.count; ++i) frame.pixels[i] = static_cast<uint32_t>(i) * 2654435761u & 0xFFFFFF;
    const yuv_converter converter(320, 240, scale);
    const av_frame_ptr picture = make_picture(converter.width(), converter.height());
    // The luma plane keeps its own stride, and the two chroma planes share the second stride.
    const yuv420_planes planes{picture->data[0], picture->linesize[0], picture->data[1], picture->data[2],
                               picture->linesize[1]};
    for (auto _ : state) {
        converter.convert(frame, planes);
        benchmark::DoNotOptimize(picture->data[0][0]);
    }
    // One item per iteration, so items per second reads as frames converted per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertFrameToYuv)->Arg(1)->Arg(2)->Arg(3)->Arg(4);

}  // namespace
