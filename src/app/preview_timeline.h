#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/show_programme.h"

// The show's timetable as the previewer draws it: one lane per kind of layer, each scheduled window a span
// with a short name, in the normalised time of its clock (the loop's 90 seconds, or the ending's 16).
struct timeline_span {
    std::string name;
    double start;
    double end;
    uint32_t colour;  // 0x00RRGGBB
};

struct timeline_lane {
    const char* name;
    std::vector<timeline_span> spans;  // in the order they start
};

// The loop: the scene, the bump layer (or the library's layers, by effect name, where it has none), the
// bars, the scrollers, their logos and the flashes.
std::vector<timeline_lane> loop_timeline(const show_programme& programme);
// The ending: the tiles of the end picture, the words and their flashes.
std::vector<timeline_lane> ending_timeline(const show_programme& programme);
