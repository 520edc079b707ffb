#pragma once
#include <optional>

// The font's code for a written character: its own code where the font has the same glyph (space,
// punctuation, digits, capitals), else the small letter, symbol or bottom edge that looks like it
// (a..z, [ \ ] _). Nothing for a character the font has no glyph for: control characters, @ (whose
// code 0 would end a line), ^ ` { | } ~ and everything past ASCII.
inline std::optional<unsigned char> font_code(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 1);
    switch (c) {
    case '[': return 27;
    case '\\': return 28;
    case ']': return 29;
    case '_': return 104;
    default: break;
    }
    if (c >= ' ' && c <= 'Z' && c != '@') return c;
    return std::nullopt;
}
