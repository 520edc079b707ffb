#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/intro_schedule.h"

// Everything a show file says: the loop, its layers and the ending, as plain values. Windows are in the
// normalised time of their clock (0 the loop's or the ending's start, 1 its end), both ends included;
// positions are frame pixels; colours 0x00RRGGBB. Pictures are file names in the data folder.

// Where a value stands in the show file (lines and columns from 1; 0 for a programme not read from one).
struct show_source {
    int32_t line = 0;
    int32_t column = 0;
};

struct show_window {
    double start = 0.0;
    double end = 1.0;
};

struct show_picture_file {
    std::string name;
    show_source where;
};

// A row of a scroller as written: its text (characters of the font, see font_code.h) and its colour.
struct show_row {
    std::string text;
    uint32_t colour = 0xFFFFFF;
};

// The lines a scroller draws: with a box, its top border, every row between the frame bars (blank-padded
// to 19 characters) and its bottom border; without, the rows as they are. Then the empty lines, after
// which the text comes to rest above the band's foot.
struct show_scroller {
    show_window window;
    int32_t alignment = 6;  // 4 left, 5 centred, 6 right
    float rise = 0.05f;     // share of the window the text takes to rise into place
    bool box = true;
    uint32_t top_colour = 0xFFFFFF, bottom_colour = 0xFFFFFF;  // the box's borders
    std::vector<show_row> rows;
    int32_t blank_lines = 2;
    show_source where;
};

// A picture that arrives with quadro2D (a logo, or a tile of the end picture).
struct show_arrival {
    show_picture_file picture;
    int32_t x = 160, y = 120;  // centre
    float split = 0.05f;       // share of the window the spinning outline takes
    bool reverse = false;      // turn the other way
    show_window window;
};

struct show_flash {
    show_window window;
};

// A word of the ending: added onto the frame with its top-left corner at (x, y).
struct show_word {
    show_picture_file picture;
    int32_t x = 0, y = 0;
    show_window window;
};

// The effects of the library that a show file can schedule as layers.
enum class layer_effect {
    blur2D,
    zblur,
    Rainbow2D,
    Rubbing2D,
    Mosaic2D,
    Sniper2D,
    tomato2D,
    noise2D,
    clouds2D,
    plasma2D,
    fade2D,
    flash2D,
    picture2D,
};
inline constexpr int32_t layer_effect_count = 13;

// The step of the loop frame after which a layer draws. After the scene it draws into the frame, which
// the bump layer then embosses; after any later step into the layer the bars frame.
enum class layer_step { scene, bump, scrollers, logos, flashes };

// picture2D's key: position (and scale) at a moment of its window.
struct show_key {
    float time = 0.0f;
    float x = 0.0f, y = 0.0f;
    float width_scale = 1.0f, height_scale = 1.0f;
};

struct show_layer {
    layer_effect effect = layer_effect::plasma2D;
    show_window window;
    layer_step after = layer_step::bump;
    // blur2D: the centre the streaks run to, and the share of the way each pixel mixes toward it.
    float centre_x = 160.0f, centre_y = 120.0f, strength = 0.12f;
    // plasma2D: the trail's shift of each channel (0: no trail).
    std::array<int32_t, 3> feedback = {0, 0, 0};  // blue, green, red
    // picture2D: the picture, its blend and keys.
    show_picture_file picture;
    int32_t flags = 0x46;
    std::vector<show_key> keys;
};

struct show_ending {
    double seconds = ending_seconds;
    std::vector<show_arrival> tiles;
    std::vector<int32_t> tile_order;  // indices into tiles, the order they are drawn in
    std::vector<show_word> words;
    std::vector<show_flash> flashes;
};

struct show_programme {
    double loop_seconds = ::loop_seconds;
    std::string module = "modulo.xm";
    std::string scene = "marelo";  // base name of the scene files
    int32_t scene_repeats = 6;     // the scene's animation plays this many times a loop
    show_picture_file light_map{"light1.jpg", {}};
    bool bump = true;
    show_picture_file top_bar{"barra1.jpg", {}};
    show_picture_file bottom_bar{"barra2.jpg", {}};
    std::vector<show_scroller> scrollers;
    std::vector<show_arrival> logos;
    std::vector<show_flash> flashes;
    std::vector<show_layer> layers;
    show_ending ending;
};

inline constexpr int32_t max_scrollers = 8;
inline constexpr int32_t box_row_characters = 19;    // between the frame bars of a box row
inline constexpr int32_t plain_row_characters = 40;  // a row without a box: the frame's width
inline constexpr int32_t max_scroller_lines = 200;
