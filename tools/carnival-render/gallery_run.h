#pragma once
#include "render_options.h"

// The gallery modes of carnival-render (options.gallery()): lists the effects, renders one at a time or
// over a span of frames, or draws the contact sheet. Returns the exit status: 2 for an unknown effect
// name (after listing the names); failures to read or write files exit 1 with the reason.
int run_gallery(const render_options& options);
