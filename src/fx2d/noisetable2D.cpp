#include "fx2d/noisetable2D.h"

#include "fx2d/value_noise.h"

void noisetable2D::init() { fill_line_table(); }
