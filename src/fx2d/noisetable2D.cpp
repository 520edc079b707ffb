/*
 * An effect whose only work, at init, is filling the shared line table.
 */
#include "fx2d/noisetable2D.h"

#include "fx2d/value_noise.h"

load_failure noisetable2D::init() {
    fill_line_table();
    return {};
}
