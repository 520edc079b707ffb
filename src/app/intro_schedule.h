#pragma once
#include <array>
#include <cstdint>

// The show's timetable: every window is in the normalised time of its clock (the loop's 90 seconds, or
// the ending's 16), both ends included.

// The loop's length: its clock restarts after this many seconds, and the music lasts exactly as long.
inline constexpr double loop_seconds = 90.0;
// The ending's length on its own clock.
inline constexpr double ending_seconds = 16.0;

struct time_window {
    double start;
    double end;
};

struct scroller_window {
    double start;
    double end;
    int32_t alignment;  // 4 left, 6 right
};

// A picture that arrives with quadro2D: file in the data folder, centre, outline phase, turn.
struct placed_picture {
    const char* file;
    int32_t x, y;
    float split;
    int32_t reverse;
    double start, end;
};

struct word_place {
    const char* file;
    int32_t x, y;  // top-left corner in the frame
    double start, end;
};

inline constexpr std::array<scroller_window, 3> scroller_windows = {{
    {0.0, 0.25, 6},
    {0.33, 0.58, 4},
    {0.66, 0.91, 6},
}};

// A picture mixed half and half (picture2D's half blend) over the band behind a scroller's box while the
// scroller runs, so that the rows read over the bright parts of the scene: file and top-left corner. The
// boxes rest on rows 45..156, the right-aligned ones on columns 158..313, the left-aligned one on 6..161;
// each panel reaches 4 pixels beyond its box.
struct panel_place {
    const char* file;
    int32_t x, y;
};

inline constexpr std::array<panel_place, 3> scroller_panels = {{
    {"panel1.png", 154, 41},
    {"panel2.png", 2, 41},
    {"panel3.png", 154, 41},
}};

inline constexpr std::array<placed_picture, 3> logo_places = {{
    {"logo_marelo.png", 78, 103, 0.08f, 0, 0.0, 0.2},
    {"logo_pz.png", 243, 103, 0.05f, 0, 0.33, 0.53},
    {"logo_qx.png", 80, 103, 0.05f, 0, 0.66, 0.86},
}};

inline constexpr std::array<time_window, 3> loop_flash_windows = {{
    {0.249, 0.252},
    {0.579, 0.582},
    {0.909, 0.912},
}};

// The twelve tiles of the end picture, rows of four on an 80-pixel grid.
inline constexpr std::array<placed_picture, 12> tile_places = {{
    {"vorla1.png", 40, 40, 0.05f, 1, 0.25, 1.0},
    {"vorla2.png", 120, 40, 0.12f, 1, 0.45, 1.0},
    {"vorla3.png", 200, 40, 0.06f, 1, 0.15, 1.0},
    {"vorla4.png", 280, 40, 0.1f, 1, 0.35, 1.0},
    {"vorla5.png", 40, 120, 0.15f, 0, 0.6, 1.0},
    {"vorla6.png", 120, 120, 0.04f, 1, 0.05, 1.0},
    {"vorla7.png", 200, 120, 0.09f, 0, 0.3, 1.0},
    {"vorla8.png", 280, 120, 0.13f, 0, 0.5, 1.0},
    {"vorla9.png", 40, 200, 0.11f, 0, 0.4, 1.0},
    {"vorla10.png", 120, 200, 0.07f, 0, 0.2, 1.0},
    {"vorla11.png", 200, 200, 0.14f, 1, 0.55, 1.0},
    {"vorla12.png", 280, 200, 0.05f, 0, 0.1, 1.0},
}};

// The ending draws the tiles in the order they start (indices into tile_places).
inline constexpr std::array<int32_t, 12> ending_tile_order = {5, 11, 2, 9, 0, 6, 3, 8, 1, 7, 10, 4};

inline constexpr std::array<word_place, 4> word_places = {{
    {"what.png", 20, 27, 0.7, 1.0},
    {"is.png", 150, 55, 0.75, 1.0},
    {"demoscene.png", 10, 90, 0.8, 1.0},
    {"p_inter.png", 235, 150, 0.85, 1.0},
}};

// Each word arrives with a flash of the whole frame.
inline constexpr std::array<time_window, 4> end_flash_windows = {{
    {0.7, 0.71},
    {0.75, 0.76},
    {0.8, 0.81},
    {0.85, 0.86},
}};
