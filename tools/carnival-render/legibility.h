#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/intro_show.h"
#include "app/scroller_legibility.h"

// How well the scrollers' rows read over a run: each row's contrast ratio (app/scroller_legibility.h),
// frame by frame while it stands wholly inside the band.

// One row of one scroller over a run.
struct row_legibility {
    int32_t scroller = 0;  // from 1
    int32_t line = 0;      // from 1, the box's borders counted
    std::string text;
    std::vector<float> ratios;  // one a frame in which the row was wholly shown

    float worst() const;
    float median() const;
    double share_under(float ratio) const;  // 0 ... 1
};

// Every non-empty line of the show's scrollers, in order, with room for `frames` measurements.
std::vector<row_legibility> legibility_rows(const intro_show& show, int64_t frames);

// Adds the ratios of the frame the show has just drawn at loop time t.
void measure_legibility(const intro_show& show, double t, std::vector<row_legibility>& rows);

// The report: each row's worst and median ratio and share of frames under 3:1, worst rows first, then
// "legibility: R rows, worst share under 3:1: P %".
std::string legibility_report(std::vector<row_legibility> rows);
