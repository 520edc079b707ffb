/*
 * Draws the visible part of a triangle that crosses the near plane. It walks the three edges,
 * keeping visible vertices and inserting an interpolated corner wherever an edge changes side,
 * then fans the resulting polygon into one or two triangles.
 */
#include "engine3d/near_clip.h"


namespace {

// The corner where the edge from the clipped vertex b towards the visible vertex a meets the plane.
void crossing(corner3D& out, const frame_state& view, const vertex3D& va, const corner3D& ca, const vertex3D& vb,
              const corner3D& cb, int32_t flags) {
    const float n = view.near_distance;
    // s runs from the clipped vertex b towards a. With b.z = 0, a.z = 2 and a near distance of 1,
    // s = 0.5.
    const float s = (n - vb.view.z) / (va.view.z - vb.view.z);
    const float x = vb.view.x + s * (va.view.x - vb.view.x);
    const float y = vb.view.y + s * (va.view.y - vb.view.y);
    // The point lies on the near plane, so it is projected by dividing by n, offset by the screen
    // centre and flipped in y.
    out.x = x / n + view.cx;
    out.y = view.cy - y / n;
    out.z = n;
    out.depth = view.inv_near_distance;
    // Only the attributes the material uses are interpolated, with the same s.
    if (flags & MATERIAL_LIT) {
        out.red = cb.red + s * (ca.red - cb.red);
        out.green = cb.green + s * (ca.green - cb.green);
        out.blue = cb.blue + s * (ca.blue - cb.blue);
    }
    if (flags & MATERIAL_TEXTURED) {
        out.u = cb.u + s * (ca.u - cb.u);
        out.v = cb.v + s * (ca.v - cb.v);
    }
    if (flags & MATERIAL_ENVMAPPED) {
        out.env_u = cb.env_u + s * (ca.env_u - cb.env_u);
        out.env_v = cb.env_v + s * (ca.env_v - cb.env_v);
    }
}

}  // namespace

void draw_clipped(const draw_context& context, const face3D& face, const material& m, triangle_routine draw) {
    // One or two vertices behind the plane make exactly two new corners.
    corner3D scratch[2];
    const corner3D* poly[4];
    int n = 0;
    int made = 0;
    // Walking the edges in order keeps the winding: each visible vertex is followed by the
    // crossing of its outgoing edge when that edge leaves the visible side.
    for (int e = 0; e < 3; ++e) {
        const int cur = e;
        const int next = e == 2 ? 0 : e + 1;
        const vertex3D& vc = *face.vertices[cur];
        const vertex3D& vn = *face.vertices[next];
        const bool cur_clipped = vc.stamp & VERTEX_CLIPPED;
        const bool next_clipped = vn.stamp & VERTEX_CLIPPED;
        if (!cur_clipped) {
            poly[n++] = face.corners[cur];
            if (next_clipped) {
                crossing(scratch[made], context.view, vc, *face.corners[cur], vn, *face.corners[next], m.flags);
                poly[n++] = &scratch[made++];
            }
        } else if (!next_clipped) {
            // The visible vertex is always passed first, so s is measured from the clipped end.
            crossing(scratch[made], context.view, vn, *face.corners[next], vc, *face.corners[cur], m.flags);
            poly[n++] = &scratch[made++];
        }
    }
    // n is 3 with two vertices clipped (one kept plus two crossings) and 4 with one clipped.
    if (n < 3) return;  // all three behind the plane
    draw(context.raster, poly[0], poly[1], poly[2]);
    // The quad splits along poly[0]–poly[2].
    if (n == 4) draw(context.raster, poly[2], poly[3], poly[0]);
}
