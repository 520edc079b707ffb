#pragma once
#include <string>

// The text of the frame-rate box: the rate rounded to four decimals, its integer digits (none below 1),
// a point, its first decimal digit, " fps" (57.8366 -> "57.8 fps", 0.5 -> ".5 fps"). A rate that is not
// a finite non-negative number (no time has passed since the clock started) reads "no frames timed".
std::string frame_rate_text(double rate);
