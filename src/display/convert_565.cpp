#include "display/convert_565.h"

namespace {

struct to_565 {
    static uint16_t pack(uint32_t p) { return uint16_t(((p >> 8) & 0xF800u) | ((p >> 5) & 0x07E0u) | ((p >> 3) & 0x001Fu)); }
};

struct to_555 {
    static uint16_t pack(uint32_t p) { return uint16_t(((p >> 9) & 0x7C00u) | ((p >> 6) & 0x03E0u) | ((p >> 3) & 0x001Fu)); }
};

template <class Format>
inline void convert_run(uint16_t* __restrict destination, const uint32_t* __restrict source, int32_t count) {
    for (int32_t i = 0; i + 4 <= count; i += 4) {
        destination[i] = Format::pack(source[i]);
        destination[i + 1] = Format::pack(source[i + 1]);
        destination[i + 2] = Format::pack(source[i + 2]);
        destination[i + 3] = Format::pack(source[i + 3]);
    }
}

#if defined(__x86_64__)
// The same loop built for AVX2, which converts a frame more than twice as fast where the processor has it.
// Chosen by hand rather than through target_clones, whose resolver clang names apart from the function.
template <class Format>
__attribute__((target("avx2"))) void convert_avx2(uint16_t* __restrict destination,
                                                  const uint32_t* __restrict source, int32_t count) {
    convert_run<Format>(destination, source, count);
}
#endif

template <class Format>
void convert_baseline(uint16_t* __restrict destination, const uint32_t* __restrict source, int32_t count) {
    convert_run<Format>(destination, source, count);
}

}  // namespace

#if defined(__x86_64__)
void convert_to_565(uint16_t* destination, const uint32_t* source, int32_t count) {
    static const auto convert = __builtin_cpu_supports("avx2") ? convert_avx2<to_565> : convert_baseline<to_565>;
    convert(destination, source, count);
}

void convert_to_555(uint16_t* destination, const uint32_t* source, int32_t count) {
    static const auto convert = __builtin_cpu_supports("avx2") ? convert_avx2<to_555> : convert_baseline<to_555>;
    convert(destination, source, count);
}
#else
// Elsewhere (WebAssembly) one build of the loop.
void convert_to_565(uint16_t* destination, const uint32_t* source, int32_t count) {
    convert_baseline<to_565>(destination, source, count);
}

void convert_to_555(uint16_t* destination, const uint32_t* source, int32_t count) {
    convert_baseline<to_555>(destination, source, count);
}
#endif
