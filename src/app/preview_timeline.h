#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/show_programme.h"

// The show's timetable as the previewer draws it: lanes with a short label, each scheduled window a span
// with a short name, in the normalised time of its clock (the loop's, or the ending's).
struct timeline_span {
    std::string name;
    double start;
    double end;
    uint32_t colour;  // 0x00RRGGBB
};

struct timeline_lane {
    std::string name;
    std::vector<timeline_span> spans;  // in the order they start
};

// Lane labels are at most this long.
inline constexpr std::size_t timeline_label_characters = 12;

// The loop: one lane per layer of the show, in the order they are drawn: the scene, the bump layer, each
// scroller, logo and flash, each effect of the library where it draws, the bars last. Labels are the
// layer's kind (a library effect's name, a picture2D's picture, cut to fit), numbered where the show has
// more than one of a label, so that no two lanes share one.
std::vector<timeline_lane> loop_timeline(const show_programme& programme);
// The ending: the tiles of the end picture, the words and their flashes, a lane for each kind.
std::vector<timeline_lane> ending_timeline(const show_programme& programme);
