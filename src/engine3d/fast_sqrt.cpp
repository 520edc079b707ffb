/*
 * Storage for the square-root mantissa table; it stays zero until math_init fills it.
 */
#include "engine3d/fast_sqrt.h"

uint32_t sqrt_table[256];
