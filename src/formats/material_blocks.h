#pragma once
#include <cstddef>
#include <string_view>

#include "formats/script_reader.h"

// What the engine's material scripts and the ray tracer's share, whatever keys their settings use: one
// material per "material" block, and one texture slot per "texture" or "envmap" setting in those blocks.
constexpr std::string_view MATERIAL_BLOCK_WORD = "material";
constexpr std::string_view TEXTURE_KEY = "texture";
constexpr std::string_view ENVMAP_KEY = "envmap";

// The first pass: the materials and texture slots a script makes.
struct material_block_count {
    std::size_t materials = 0;
    std::size_t slots = 0;
};
material_block_count count_material_blocks(std::string_view text);

// The second pass: visit(name, block_pos) for each "material" block in order, name being the quoted
// text after the block word (which may have been cut).
template <class Visit>
void for_each_material_block(std::string_view text, Visit visit) {
    for_each_block(text, [&](const script_token& word, int pos) {
        if (word == MATERIAL_BLOCK_WORD) visit(read_quoted(text, pos), pos);
    });
}

// visit(key, value) for every setting of the block at block_pos.
template <class Visit>
void for_each_material_setting(std::string_view text, int block_pos, Visit visit) {
    for_each_setting(text, block_pos, [&](const script_token& key, int at) { visit(key, read_quoted(text, at)); });
}
