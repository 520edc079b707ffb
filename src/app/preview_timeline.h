#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

// The loop: the scene, the bump layer, the bars, the three scrollers, their logos and their flashes.
std::vector<timeline_lane> loop_timeline();
// The ending: the twelve tiles of the end picture, the four words and their flashes.
std::vector<timeline_lane> ending_timeline();
