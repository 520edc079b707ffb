/*
 * Clamps an effect's scheduled window to normalised time 0 ... 1.
 */
#include "fx2d/effect.h"

void effect::set_time(double start, double end) {
    start_ = (start >= 0.0) ? start : 0.0;
    end_ = (end > 1.0) ? 1.0 : end;
}
