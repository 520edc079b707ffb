#pragma once

// Remaps a track segment's parameter u in [0, 1] for ease from its start key and ease to its end key
// (when the two add up to more than 1 they are scaled to sum 1).
float ease(float u, float ease_from, float ease_to);
