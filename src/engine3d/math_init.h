#pragma once

// Prepares the engine's arithmetic: fills sqrt_table. Harmless to call again. On x86-64 the float
// arithmetic is single precision already (SSE), so there is no precision mode to set.
void math_init();
