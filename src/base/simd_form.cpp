/*
 * Picks SSE2 or AVX2 inner loops from the build, the processor and the CARNIVAL_SIMD variable.
 */
#include "base/simd_form.h"

#include <cstdlib>
#include <cstring>

bool simd_form_runs(simd_form form) {
    if (form == simd_form::sse2) return true;
#if defined(CARNIVAL_HAVE_AVX2)
    // AVX2 counts only when the build includes it and the processor reports it.
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

simd_form choose_simd_form() {
    const char* forced = std::getenv("CARNIVAL_SIMD");
    // Only the exact value "sse2" is acted on; any other value, including "avx2", falls through to
    // detection.
    if (forced != nullptr && std::strcmp(forced, "sse2") == 0) return simd_form::sse2;
    return simd_form_runs(simd_form::avx2) ? simd_form::avx2 : simd_form::sse2;
}

const char* simd_form_name(simd_form form) { return form == simd_form::avx2 ? "avx2" : "sse2"; }
