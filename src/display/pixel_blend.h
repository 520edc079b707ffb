#pragma once
#include <cstdint>

// Pixel blends shared by several effects. The top byte of a pixel carries no colour.

// Blue saturates at full precision; green and red add without their lowest bit, which then holds the
// carry of the channel below (the carry out of red may set bit 24).
inline uint32_t blend_add(uint32_t a, uint32_t b) {
    uint32_t sum = (a & 0xFEFEFFu) + (b & 0xFEFEFFu);
    uint32_t carry = sum & 0x1010100u;
    return sum | (carry - (carry >> 8));
}

// Unsigned saturating add of each of the four bytes, the top one included. Bit-parallel: the low seven
// bits of each byte add without crossing bytes, then each byte's carry out becomes a 0xFF mask.
inline uint32_t blend_add_bytes(uint32_t a, uint32_t b) {
    const uint32_t low = (a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu);
    const uint32_t top = (a ^ b) & 0x80808080u;
    const uint32_t carry = ((a & b) | (top & low)) & 0x80808080u;
    return (low ^ top) | ((carry >> 7) * 0xFFu);
}

// Average that drops each channel's lowest bit and clears the top byte.
inline uint32_t blend_half(uint32_t a, uint32_t b) {
    return ((a >> 1) & 0x7F7F7Fu) + ((b >> 1) & 0x7F7F7Fu);
}
