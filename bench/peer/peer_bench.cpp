// The rasterizer against Mesa's llvmpipe (through OSMesa), one thread each, on the same work in one run:
// 320x240, a 256x256 texture sampled nearest, add blend, depth test. (a) four full-screen layers a frame;
// (b) 20 000 triangles of about 32 pixels a frame. The rasterizer runs in each form of its span routines
// (SSE2, and AVX2 where the processor has it). They take turns, round after round, so that all see the
// same moment of a shared machine, and each round is timed by the CPU time of the drawing thread, which
// other programs on the machine do not lengthen; the medians and the medians of the per-round ratios to
// llvmpipe are printed.
#include <GL/osmesa.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "base/fatal_error.h"
#include "base/simd_form.h"
#include "display/imagebuffer.h"
#include "display/texture.h"
#include "raster/corner3d.h"
#include "raster/material.h"
#include "raster/raster_state.h"
#include "raster/rasterizer.h"

namespace {

constexpr int W = 320, H = 240, TEX = 256;
constexpr int SMALL_TRIANGLES = 20000;
constexpr float SMALL_AREA = 32.0f;
constexpr int ROUNDS = 9;
constexpr double ROUND_SECONDS = 0.25;

// A triangle of the work, in pixels, with texture coordinates in texels and a depth in 0..1 (nearer is
// smaller for OpenGL; the rasterizer stores 1/z, so it is given 1 / (1 + depth)).
struct work_triangle {
    float x[3], y[3], s[3], t[3];
    float depth;
};

std::vector<uint32_t> random_texels() {
    std::vector<uint32_t> texels(TEX * TEX);
    std::mt19937 rng(1);
    for (uint32_t& p : texels) p = uint32_t(rng()) & 0x3F3F3Fu;  // dim, so that sums of layers vary
    return texels;
}

std::vector<work_triangle> full_layers() {
    std::vector<work_triangle> out;
    for (int layer = 0; layer < 4; ++layer) {
        const float d = 0.2f + 0.1f * float(layer), shift = 17.0f * float(layer);
        out.push_back({{0, W, 0}, {0, 0, H}, {shift, shift + W, shift}, {0, 0, H}, d});
        out.push_back({{W, W, 0}, {0, H, H}, {shift + W, shift + W, shift}, {0, H, H}, d});
    }
    return out;
}

std::vector<work_triangle> small_triangles() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float leg = std::sqrt(2.0f * SMALL_AREA);
    std::vector<work_triangle> out;
    for (int i = 0; i < SMALL_TRIANGLES; ++i) {
        const float cx = 10 + unit(rng) * (W - 20), cy = 10 + unit(rng) * (H - 20);
        const float angle = unit(rng) * 6.2831853f, ca = std::cos(angle) * leg, sa = std::sin(angle) * leg;
        const float s0 = unit(rng) * TEX, t0 = unit(rng) * TEX;
        out.push_back({{cx, cx + ca, cx - sa}, {cy, cy + sa, cy + ca}, {s0, s0 + 8, s0}, {t0, t0, t0 + 8}, unit(rng)});
    }
    return out;
}

double cpu_seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Frames drawn per second of this thread's CPU time over about ROUND_SECONDS of it, the frame function
// finishing its own work. The process's CPU time is checked too: a drawing thread that handed work to
// other threads would look faster than it is.
double frames_per_second(const char* who, const std::function<void()>& frame) {
    frame();  // warm
    int frames = 0;
    const double start = cpu_seconds(CLOCK_THREAD_CPUTIME_ID), process_start = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID);
    double seconds = 0.0;
    do {
        frame();
        ++frames;
        seconds = cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - start;
    } while (seconds < ROUND_SECONDS);
    const double process_seconds = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - process_start;
    if (process_seconds > 1.05 * seconds) {
        std::fprintf(stderr, "peer_bench: %s drew on more than one thread (%.3f s of process CPU time for %.3f s of the thread's)\n",
                     who, process_seconds, seconds);
        std::exit(1);
    }
    return frames / seconds;
}

class ours {
public:
    ours(const std::vector<uint32_t>& texels, simd_form form) {
        tex_.width = tex_.height = TEX;
        tex_.count = TEX * TEX;
        tex_.storage = texels;
        tex_.pixels = tex_.storage.data();
        material_.texture = &tex_;
        material_.flags = MATERIAL_TEXTURED | MATERIAL_TRANSPARENT;
        material_.trasparency_type = MIX_ADD;
        stop_on(prepare_material(material_));
        set_target(raster_, frame_, depth_);
        raster_.form = form;
        set_depth_step(raster_, 1.0f, 100.0f);
        clear_depth(raster_, -1.0f);
        frame_.clear(0);
    }

    void load(const std::vector<work_triangle>& work) {
        corners_.clear();
        for (const work_triangle& t : work) {
            for (int k = 0; k < 3; ++k) {
                corner3D c;
                c.x = t.x[k];
                c.y = t.y[k];
                c.depth = 1.0f / (1.0f + t.depth);
                c.u = t.s[k] * 65536.0f;
                c.v = t.t[k] * 65536.0f;
                corners_.push_back(c);
            }
        }
    }

    void frame() {
        end_frame(raster_);
        if (++frames_ % 1024 == 0) clear_depth(raster_, -1.0f);
        begin_drawing(raster_);
        const triangle_routine draw = select_material(raster_, &material_);
        for (size_t i = 0; i < corners_.size(); i += 3) draw(raster_, &corners_[i], &corners_[i + 1], &corners_[i + 2]);
    }

    // Pixels of the target that are not black.
    int drawn() const { return int(std::count_if(frame_.pixels, frame_.pixels + frame_.count, [](uint32_t p) { return (p & 0xFFFFFF) != 0; })); }

private:
    imagebuffer frame_{W, H};
    raster_state raster_;
    depthbuffer depth_{W, H};
    texture tex_;
    material material_;
    std::vector<corner3D> corners_;
    int frames_ = 0;
};

class llvmpipe {
public:
    explicit llvmpipe(const std::vector<uint32_t>& texels) : buffer_(size_t(W) * H) {
        context_ = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
        if (context_ == nullptr || !OSMesaMakeCurrent(context_, buffer_.data(), GL_UNSIGNED_BYTE, W, H)) {
            std::fprintf(stderr, "peer_bench: no OSMesa context\n");
            std::exit(1);
        }
        glViewport(0, 0, W, H);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, W, H, 0, -1, 1);  // pixels, y down, depth -1 (near) to 1
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glScalef(1.0f / TEX, 1.0f / TEX, 1.0f);  // texel coordinates
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();

        std::vector<uint32_t> rgba(texels.size());
        for (size_t i = 0; i < texels.size(); ++i) {
            const uint32_t p = texels[i];
            rgba[i] = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16) | 0xFF000000u;
        }
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TEX, TEX, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glClearDepth(1.0);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);  // before the mask: a clear obeys the depth mask
        glDepthMask(GL_FALSE);  // blended layers test the depth without writing it, as the rasterizer's do
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glFinish();
    }

    ~llvmpipe() { OSMesaDestroyContext(context_); }

    void load(const std::vector<work_triangle>& work) {
        positions_.clear();
        coordinates_.clear();
        for (const work_triangle& t : work) {
            for (int k = 0; k < 3; ++k) {
                positions_.insert(positions_.end(), {t.x[k], t.y[k], 2.0f * t.depth - 1.0f});
                coordinates_.insert(coordinates_.end(), {t.s[k], t.t[k]});
            }
        }
        glVertexPointer(3, GL_FLOAT, 0, positions_.data());
        glTexCoordPointer(2, GL_FLOAT, 0, coordinates_.data());
    }

    void frame() {
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(positions_.size() / 3));
        glFinish();
    }

    int drawn() const { return int(std::count_if(buffer_.begin(), buffer_.end(), [](uint32_t p) { return (p & 0xFFFFFF) != 0; })); }

private:
    OSMesaContext context_ = nullptr;
    std::vector<uint32_t> buffer_;
    std::vector<float> positions_;
    std::vector<float> coordinates_;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Alternating rounds on one work; prints rates in units per second (pixels or triangles).
void compare(const char* title, const std::vector<work_triangle>& work, double units_per_frame, const char* unit,
             std::vector<ours*> forms, llvmpipe& b) {
    for (ours* a : forms) a->load(work);
    b.load(work);
    std::vector<std::vector<double>> rate_a(forms.size()), ratio(forms.size());
    std::vector<double> rate_b;
    for (int round = 0; round < ROUNDS; ++round) {
        std::vector<double> fa;
        for (ours* a : forms) fa.push_back(frames_per_second("the rasterizer", [&] { a->frame(); }));
        const double fb = frames_per_second("llvmpipe", [&] { b.frame(); });
        rate_b.push_back(fb * units_per_frame / 1e6);
        for (std::size_t k = 0; k < forms.size(); ++k) {
            rate_a[k].push_back(fa[k] * units_per_frame / 1e6);
            ratio[k].push_back(fa[k] / fb);
        }
    }
    std::printf("%-44s", title);
    for (std::size_t k = 0; k < forms.size(); ++k) std::printf(" %10.2f", median(rate_a[k]));
    std::printf(" %10.2f", median(rate_b));
    for (std::size_t k = 0; k < forms.size(); ++k) std::printf(" %8.2f", median(ratio[k]));
    std::printf("   (%s)\n", unit);
    for (ours* a : forms) {
        if (a->drawn() == 0 || b.drawn() == 0) {
            std::fprintf(stderr, "peer_bench: %s: the %s target stayed black\n", title, a->drawn() == 0 ? "rasterizer's" : "llvmpipe");
            std::exit(1);
        }
    }
}

}  // namespace

int main() {
    // One thread for llvmpipe: rasterisation in the calling thread.
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    const std::vector<uint32_t> texels = random_texels();
    ours sse2(texels, simd_form::sse2), avx2(texels, simd_form::avx2);
    std::vector<ours*> forms{&sse2};
    if (simd_form_runs(simd_form::avx2)) forms.push_back(&avx2);
    llvmpipe b(texels);
    std::printf("%-44s %10s", "320x240, textured, add blend, depth test", "ours sse2");
    if (forms.size() > 1) std::printf(" %10s", "ours avx2");
    std::printf(" %10s %8s", "llvmpipe", "ratio");
    if (forms.size() > 1) std::printf(" %8s", "ratio");
    std::printf("\n");
    compare("(a) four full-screen layers a frame", full_layers(), 4.0 * W * H, "Mpixel/s", forms, b);
    compare("(b) 20 000 triangles of about 32 pixels", small_triangles(), SMALL_TRIANGLES, "M triangles/s", forms, b);
    return 0;
}
