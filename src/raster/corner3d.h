#pragma once

// One triangle corner as the rasterizer receives it, filled every frame by the mesh drawing code.
// Coordinates and colours arrive already scaled to 16.16 so the rasterizer only rounds them.
struct corner3D {
    float x = 0.0f;      // screen position in pixels
    float y = 0.0f;
    float z = 0.0f;      // view depth; the rasterizer does not read it
    float depth = 0.0f;  // 1/z, larger is nearer
    float u = 0.0f;      // texture coordinates, texels x 65536, tiling applied
    float v = 0.0f;
    float env_u = 0.0f;  // environment-map coordinates, texels of the map x 65536
    float env_v = 0.0f;
    float red = 0.0f;    // light, 0 to 254 x 65536
    float green = 0.0f;
    float blue = 0.0f;
};
