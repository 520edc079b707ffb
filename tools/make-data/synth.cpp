#include "synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double two_pi = 6.283185307179586;
// Drums are rendered at 4 x 8363 Hz and sound at that rate on note 49 with relative note 24.
constexpr double drum_rate = 33452.0;

// A repeatable white-noise source in -1..1.
struct noise {
    uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
};

xm_sample one_shot(const char* name, const std::vector<double>& signal) {
    xm_sample s;
    s.name = name;
    s.frames = to_pcm(signal, 0.95);
    s.relative_note = 24;
    return s;
}

// A loop of `frames` frames holding whole cycles, pitched so that `period` frames = middle C on note 49.
xm_sample tonal(const char* name, const std::vector<double>& signal, int period) {
    xm_sample s;
    s.name = name;
    s.frames = to_pcm(signal, 0.9);
    s.loop_start = 0;
    s.loop_length = static_cast<uint32_t>(s.frames.size());
    // 8363 x 2^(rel/12) / period = 261.3 Hz: period 64 -> 12, each doubling of period one octave more.
    s.relative_note = static_cast<int8_t>(12 + 12 * std::lround(std::log2(period / 64.0)));
    return s;
}

// Sum of harmonics k = 1..count with amplitude gain(k), `cycles` cycles over `frames` frames.
template <typename Gain>
std::vector<double> additive(int frames, double cycles, int count, Gain gain) {
    std::vector<double> out(static_cast<size_t>(frames), 0.0);
    for (int k = 1; k <= count; ++k) {
        double a = gain(k);
        if (a == 0.0) continue;
        for (int n = 0; n < frames; ++n) out[static_cast<size_t>(n)] += a * std::sin(two_pi * k * cycles * n / frames);
    }
    return out;
}

}  // namespace

std::vector<int16_t> to_pcm(const std::vector<double>& signal, double peak) {
    double top = 1e-9;
    for (double v : signal) top = std::max(top, std::abs(v));
    std::vector<int16_t> out;
    out.reserve(signal.size());
    for (double v : signal) out.push_back(static_cast<int16_t>(std::lround(v / top * peak * 32767.0)));
    return out;
}

xm_sample kick_drum() {
    const int frames = static_cast<int>(drum_rate * 0.4);
    std::vector<double> s(static_cast<size_t>(frames));
    double phase = 0.0;
    noise n{1};
    for (int i = 0; i < frames; ++i) {
        double t = i / drum_rate;
        double f = 44.0 + 120.0 * std::exp(-t * 28.0);
        phase += two_pi * f / drum_rate;
        double body = std::sin(phase) * std::exp(-t * 6.5);
        double click = n.next() * std::exp(-t * 900.0) * 0.5;
        s[static_cast<size_t>(i)] = std::tanh(1.6 * body) + click;
    }
    return one_shot("kick", s);
}

xm_sample snare_drum() {
    const int frames = static_cast<int>(drum_rate * 0.28);
    std::vector<double> s(static_cast<size_t>(frames));
    noise n{2};
    double previous = 0.0, high = 0.0;
    for (int i = 0; i < frames; ++i) {
        double t = i / drum_rate;
        double x = n.next();
        high = 0.6 * (high + x - previous);
        previous = x;
        double tone = (std::sin(two_pi * 182.0 * t) + 0.5 * std::sin(two_pi * 331.0 * t)) * std::exp(-t * 30.0);
        s[static_cast<size_t>(i)] = 0.8 * tone + high * std::exp(-t * 13.0);
    }
    return one_shot("snare", s);
}

namespace {

// Metallic noise: white noise through a steep high-pass, with a decay.
std::vector<double> hat(double seconds, double decay, uint32_t seed) {
    const int frames = static_cast<int>(drum_rate * seconds);
    std::vector<double> s(static_cast<size_t>(frames));
    noise n{seed};
    double p1 = 0, h1 = 0, p2 = 0, h2 = 0;
    for (int i = 0; i < frames; ++i) {
        double t = i / drum_rate;
        double x = n.next();
        h1 = 0.5 * (h1 + x - p1);
        p1 = x;
        h2 = 0.5 * (h2 + h1 - p2);
        p2 = h1;
        double fade = std::min(1.0, (frames - i) / (drum_rate * 0.005));
        s[static_cast<size_t>(i)] = h2 * std::exp(-t * decay) * fade;
    }
    return s;
}

}  // namespace

xm_sample closed_hat() { return one_shot("closed hat", hat(0.08, 60.0, 3)); }
xm_sample open_hat() { return one_shot("open hat", hat(0.45, 9.0, 4)); }

xm_sample crash_cymbal() {
    std::vector<double> s = hat(1.6, 2.6, 5);
    // A slight ring on top of the wash.
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / drum_rate;
        s[i] += 0.15 * std::sin(two_pi * 5231.0 * t) * std::sin(two_pi * 3717.0 * t) * std::exp(-t * 3.0);
    }
    return one_shot("crash", s);
}

xm_sample reversed_cymbal(double seconds) {
    std::vector<double> s = hat(seconds, 5.0, 6);
    std::reverse(s.begin(), s.end());
    // The swell's last 4 ms fall to zero: a cut at full level would click.
    const size_t tail = static_cast<size_t>(drum_rate * 0.004);
    for (size_t i = 0; i < tail && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(tail);
    return one_shot("swell", s);
}

xm_sample bass_tone() {
    // 256-frame cycles: harmonics up to the 48th, saw blended with a little square for weight.
    const int period = 256;
    std::vector<double> s = additive(period, 1.0, 48, [](int k) {
        double saw = 1.0 / k, square = (k % 2) ? 1.0 / k : 0.0;
        return (0.55 * saw + 0.45 * square) * std::exp(-k / 18.0);
    });
    return tonal("bass", s, period);
}

xm_sample calliope_tone() {
    // Open flue pipes: a strong fundamental, octave and twelfth, a breath of upper partials.
    const int period = 128;
    std::vector<double> s = additive(period, 1.0, 12, [](int k) {
        switch (k) {
            case 1: return 1.0;
            case 2: return 0.45;
            case 3: return 0.3;
            case 4: return 0.18;
            case 5: return 0.08;
            case 6: return 0.1;
            case 8: return 0.05;
            default: return 0.0;
        }
    });
    return tonal("calliope", s, period);
}

xm_sample pluck_tone() {
    const int period = 128;
    std::vector<double> s = additive(period, 1.0, 30, [](int k) {
        return (k % 2 ? 1.0 / k : 0.25 / k) * std::exp(-k / 10.0);
    });
    return tonal("pluck", s, period);
}

xm_sample pad_tone() {
    // Three saws at 127, 128 and 129 cycles per loop: a slow chorus that repeats seamlessly.
    const int period = 128, cycles = 128, frames = period * cycles;
    std::vector<double> s(static_cast<size_t>(frames), 0.0);
    for (int voice = -1; voice <= 1; ++voice) {
        std::vector<double> v = additive(frames, cycles + voice, 40, [](int k) { return std::pow(k, -1.3); });
        for (size_t i = 0; i < s.size(); ++i) s[i] += v[i];
    }
    return tonal("pad", s, period);
}
