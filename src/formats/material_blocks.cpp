/*
 * First pass over a material script: counts "material" blocks and the "texture" and "envmap"
 * settings inside them, so the second pass sizes its tables exactly.
 */
#include "formats/material_blocks.h"

material_block_count count_material_blocks(std::string_view text) {
    material_block_count count;
    for_each_block(text, [&](const script_token& word, int pos) {
        if (!(word == MATERIAL_BLOCK_WORD)) return;
        ++count.materials;
        for_each_setting(text, pos, [&](const script_token& key, int) {
            if (key == TEXTURE_KEY || key == ENVMAP_KEY) ++count.slots;
        });
    });
    return count;
}
