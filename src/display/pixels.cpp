#include "display/pixels.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

void fill_pixels(uint32_t* destination, uint32_t value, uint32_t count) {
#if defined(__wasm__)
    // The browser's C library fills wide characters one at a time; the plain loop becomes vector stores.
    std::fill_n(destination, count, value);
#else
    // wchar_t is a 32-bit word here, so the C library's tuned wide-character fill is a word fill
    // running at memset speed.
    static_assert(sizeof(wchar_t) == sizeof(uint32_t));
    std::wmemset(reinterpret_cast<wchar_t*>(destination), static_cast<wchar_t>(value), count);
#endif
}

void copy_pixels(uint32_t* destination, const uint32_t* source, int32_t count) {
    if (count > 0) std::memcpy(destination, source, std::size_t(count) * sizeof(uint32_t));
}
