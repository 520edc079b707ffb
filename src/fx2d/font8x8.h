#pragma once
#include <cstdint>

// The 8x8 bitmap font of the scrollers and the setup dialog: 256 glyphs of 8 bytes, indexed by the
// character's byte value. Byte g of a glyph is pixel row g from the top; bit 7 is the leftmost pixel.
//   0 @, 1..26 small letters, 27..31 symbols ([ \ ] up and left arrows), 32..63 as in ASCII,
//   64 a horizontal bar, 65..90 capitals, 91..127 block and line graphics,
//   128..255 the inverses of 0..127 (glyph 128 keeps one pixel of row 5 unlit).
inline constexpr int font_glyph_size = 8;
extern const uint8_t font8x8[256 * font_glyph_size];

inline uint8_t font_row(unsigned char c, int row) { return font8x8[c * font_glyph_size + row]; }
