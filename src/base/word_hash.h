#pragma once
#include <cstddef>
#include <cstdint>

// FNV-1a over 32-bit words, a word at a time: a quick fingerprint of pixels or other word data. Pass an
// earlier result as `h` to go on hashing where it stopped.
inline constexpr uint64_t word_hash_start = 14695981039346656037ull;

inline uint64_t word_hash(const uint32_t* words, std::size_t count, uint64_t h = word_hash_start) {
    for (std::size_t i = 0; i < count; ++i) h = (h ^ words[i]) * 1099511628211ull;
    return h;
}
