// ray_peer_bench: rays per second of the ray tracer on a RAY scene, one thread, against Embree (a
// general-purpose triangle ray tracing kernel, also one thread) tracing the same frames of the same scene
// tessellated: the same camera rays, a shadow ray to each lamp from each hit, one mirror bounce from each
// lit hit and the shadow rays from its hit, with the same shading arithmetic. Frames alternate between
// the two so that both see the same load on a shared machine, and each is timed by the CPU time of the
// thread that traces, which other programs on the machine do not lengthen. The ray tracer runs in each
// form of its shape tests (four lanes of SSE2, and eight of AVX2 where the processor has them), each
// frame in turn.
//
// Usage: ray_peer_bench SCENE [FRAMES] [SEGMENTS]   (SCENE a base path as load_ray_scene takes it;
// FRAMES spread over the window, default 60; SEGMENTS around a tessellated sphere, default 48)
#include <embree3/rtcore.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

#include "base/fatal_error.h"
#include "display/imagebuffer.h"
#include "raytrace/ray_box.h"
#include "raytrace/ray_rectangle.h"
#include "raytrace/ray_scene.h"
#include "raytrace/ray_scene_file.h"
#include "raytrace/ray_sphere.h"

namespace {

// The CPU time of the calling thread, as a std::chrono clock.
struct clock_type {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<clock_type, duration>;
    // Reads the CPU time this thread has used so far; time spent waiting or running other threads
    // and programs is not counted, so the difference between two calls on one thread is the work
    // done between them.
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        // Seconds and nanoseconds are summed into one count: tv_sec 2 and tv_nsec 500000000 give 2
        // 500 000 000 ns.
        return time_point(duration(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
    }
};

struct mesh {
    // Flat triples, so vertex n starts at vertices[3n].
    std::vector<float> vertices;  // x, y, z
    // Index triples into the vertex triples, one triple a triangle.
    std::vector<unsigned> triangles;
    // Null when the object has none; trace then shades with the scene's default material.
    const ray_material* material = nullptr;
};

// Local coordinates to world: rotated first, then moved by the object's position, so the rotation
// turns the shape about its own centre.
vector3D placed(const ray_object& o, const vector3D& local) {
    vector3D world;
    matrix_rotate_vector(world, o.rotation, local);
    vector_add(world, world, o.position);
    return world;
}

void add_vertex(mesh& m, const vector3D& v) { m.vertices.insert(m.vertices.end(), {v.x, v.y, v.z}); }

// Quads as two triangles each; corners in order around the quad.
void add_quad(mesh& m, unsigned a, unsigned b, unsigned c, unsigned d) {
    // Both triangles share the diagonal a–c: a, b, c, d give (a, b, c) and (a, c, d).
    m.triangles.insert(m.triangles.end(), {a, b, c, a, c, d});
}

// Sphere, box and rectangle become triangles; an object of any other type yields a mesh with no
// vertices or triangles that keeps only its material.
mesh tessellate(const ray_object& o, int segments) {
    mesh m;
    if (const auto* s = dynamic_cast<const ray_sphere*>(&o)) {
        // Rings span the half turn from pole to pole and segments the full turn around: 48
        // segments give 24 rings, 25 rows of 49 vertices and 24 × 48 × 2 = 2304 triangles.
        const int rings = segments / 2;
        for (int i = 0; i <= rings; ++i) {
            const double polar = std::numbers::pi * i / rings;
            // j runs to segments inclusive, so each row repeats its first vertex at the seam and
            // the quads never wrap their indices around.
            for (int j = 0; j <= segments; ++j) {
                const double around = 2.0 * std::numbers::pi * j / segments;
                // The local y axis runs through the poles: polar 0 gives (0, radius, 0).
                const vector3D local{float(s->radius * std::sin(polar) * std::cos(around)), float(s->radius * std::cos(polar)),
                                     float(s->radius * std::sin(polar) * std::sin(around))};
                add_vertex(m, placed(o, local));
            }
        }
        // Vertices per row; vertex (i, j) sits at i × row + j.
        const unsigned row = static_cast<unsigned>(segments + 1);
        for (unsigned i = 0; i < static_cast<unsigned>(rings); ++i)
            for (unsigned j = 0; j < static_cast<unsigned>(segments); ++j)
                add_quad(m, i * row + j, (i + 1) * row + j, (i + 1) * row + j + 1, i * row + j + 1);
    } else if (const auto* b = dynamic_cast<const ray_box*>(&o)) {
        // Bits 0, 1 and 2 of k choose the sign of x, y and z, so vertex 5 (binary 101) is (+x, −y,
        // +z).
        for (int k = 0; k < 8; ++k)
            add_vertex(m, placed(o, {k & 1 ? b->half.x : -b->half.x, k & 2 ? b->half.y : -b->half.y,
                                     k & 4 ? b->half.z : -b->half.z}));
        // Faces at z negative, z positive, y negative, y positive, x negative, x positive; their
        // winding need not agree, since trace turns each hit's normal to face the ray.
        add_quad(m, 0, 1, 3, 2);
        add_quad(m, 4, 6, 7, 5);
        add_quad(m, 0, 4, 5, 1);
        add_quad(m, 2, 3, 7, 6);
        add_quad(m, 0, 2, 6, 4);
        add_quad(m, 1, 5, 7, 3);
    } else if (const auto* r = dynamic_cast<const ray_rectangle*>(&o)) {
        // The rectangle lies in its local y = 0 plane, bit 0 of k choosing the sign of x and bit 1
        // that of z.
        for (int k = 0; k < 4; ++k)
            add_vertex(m, placed(o, {k & 1 ? r->half_x : -r->half_x, 0.0f, k & 2 ? r->half_z : -r->half_z}));
        add_quad(m, 0, 1, 3, 2);
    }
    m.material = o.material;
    return m;
}

// The same tracing as the ray tracer's, with Embree answering the ray queries.
class peer_tracer {
public:
    // One Embree triangle geometry per scene object, attached in the scene's order to a new scene,
    // so each geometry's ID equals its index in meshes_, which trace uses to find a hit's
    // material.
    peer_tracer(const ray_scene& scene, RTCDevice device, int segments) : scene_(scene) {
        rtc_ = rtcNewScene(device);
        for (const std::unique_ptr<ray_object>& o : scene.objects) {
            meshes_.push_back(tessellate(*o, segments));
            const mesh& m = meshes_.back();
            RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
            // Embree allocates the buffer, sized in whole vertices; the mesh's floats are copied
            // into it.
            float* v = static_cast<float*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                                   3 * sizeof(float), m.vertices.size() / 3));
            std::copy(m.vertices.begin(), m.vertices.end(), v);
            unsigned* t = static_cast<unsigned*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                                                         3 * sizeof(unsigned), m.triangles.size() / 3));
            std::copy(m.triangles.begin(), m.triangles.end(), t);
            rtcCommitGeometry(g);
            rtcAttachGeometry(rtc_, g);
            // The scene holds its own reference to the attached geometry, so this handle is
            // released at once.
            rtcReleaseGeometry(g);
            triangle_count_ += m.triangles.size() / 3;
        }
        // The acceleration structure is built in this commit, which is why main times construction
        // apart from rendering.
        rtcCommitScene(rtc_);
        rtcInitIntersectContext(&context_);
    }
    ~peer_tracer() { rtcReleaseScene(rtc_); }

    std::size_t triangles() const { return triangle_count_; }

    // Casts one primary ray through each pixel centre: q is the direction through the centre of
    // the top row, right and up the steps between neighbouring pixels at distance 1 along the
    // camera's forward, up pointing down the image as main builds it; pixels are stored as
    // 0x00RRGGBB.
    void render(imagebuffer& target, const vector3D& right, const vector3D& up, vector3D q, ray_counts& counts) {
        const vector3D eye = scene_.camera->position;
        for (int32_t y = 0; y < target.height; ++y, vector_add(q, q, up)) {
            vector3D d;
            // Starts the row at its leftmost pixel centre: for width 320, q − 159.5 × right.
            vector_scale(d, right, (1.0f - static_cast<float>(target.width)) / 2.0f);
            vector_add(d, d, q);
            for (int32_t x = 0; x < target.width; ++x, vector_add(d, d, right)) {
                vector3D dir = d;
                vector_normalize(dir);
                ++counts.primary;
                const vector3D c = trace(0, eye, dir, counts);
                target.pixels[target.row_offsets[y] + x] =
                    channel(c.x) << 16 | channel(c.y) << 8 | channel(c.z);
            }
        }
    }

private:
    // l is a unit direction to the lamp; tfar = distance keeps objects beyond the lamp from
    // shadowing, and tnear skips the surface the ray starts on.
    bool occluded(const vector3D& from, const vector3D& l, float distance) {
        RTCRay shadow{};
        shadow.org_x = from.x;
        shadow.org_y = from.y;
        shadow.org_z = from.z;
        shadow.dir_x = l.x;
        shadow.dir_y = l.y;
        shadow.dir_z = l.z;
        shadow.tnear = RAY_MIN_DISTANCE;
        shadow.tfar = distance;
        shadow.mask = ~0u;
        rtcOccluded1(rtc_, &context_, &shadow);
        // rtcOccluded1 sets tfar to negative infinity when anything lies in between, and leaves it
        // otherwise.
        return shadow.tfar < 0;
    }

    // Clamps to 0..255 and rounds to nearest: 300 gives 255, 127.6 gives 128, −3 gives 0, and a
    // NaN fails both tests and gives 0.
    static uint32_t channel(float v) { return v > 255.0f ? 255u : v >= 0.0f ? uint32_t(std::lrintf(v)) : 0u; }

    // Black on a miss or when no lamp reaches the hit; otherwise diffuse and specular light from
    // unshadowed lamps in front, plus, for a camera ray at depth 0, one mirror bounce traced at
    // depth 1, which bounces no further.
    vector3D trace(int depth, const vector3D& origin, const vector3D& dir, ray_counts& counts) {
        RTCRayHit rh{};
        rh.ray.org_x = origin.x;
        rh.ray.org_y = origin.y;
        rh.ray.org_z = origin.z;
        rh.ray.dir_x = dir.x;
        rh.ray.dir_y = dir.y;
        rh.ray.dir_z = dir.z;
        rh.ray.tnear = RAY_MIN_DISTANCE;
        rh.ray.tfar = INFINITY;
        rh.ray.mask = ~0u;
        // Embree leaves geomID unchanged on a miss, so presetting the invalid ID is what the miss
        // test reads.
        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(rtc_, &context_, &rh);
        if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID) return {0, 0, 0};
        // On a hit Embree shortens tfar to the hit's distance along dir.
        const vector3D point{origin.x + rh.ray.tfar * dir.x, origin.y + rh.ray.tfar * dir.y,
                             origin.z + rh.ray.tfar * dir.z};
        // Embree's geometric normal is not of unit length and its side follows the triangle's
        // winding, so it is normalised and turned to face against the ray.
        vector3D normal{rh.hit.Ng_x, rh.hit.Ng_y, rh.hit.Ng_z};
        vector_normalize(normal);
        if (vector_dot(normal, dir) > 0) vector_negate(normal, normal);
        const ray_material& m = meshes_[rh.hit.geomID].material ? *meshes_[rh.hit.geomID].material : scene_.default_material;

        // At most RAY_SHADED_LIGHTS lamps are shaded, which also bounds the behind arrays.
        const int lights = std::min<int>(static_cast<int>(scene_.lights.size()), RAY_SHADED_LIGHTS);
        // As the ray tracer does: lamps behind the surface cast their shadow ray only when every other
        // lamp is shadowed.
        vector3D behind[RAY_SHADED_LIGHTS];
        float behind_distance[RAY_SHADED_LIGHTS];
        int behind_count = 0;
        bool reached = false;
        vector3D diffuse{0, 0, 0}, specular{0, 0, 0};
        for (int i = 0; i < lights; ++i) {
            vector3D l;
            vector_subtract(l, scene_.lights[static_cast<std::size_t>(i)].position, point);
            const float distance = vector_length(l);
            vector_scale(l, l, 1.0f / distance);
            const float dl = vector_dot(normal, l);
            // signbit also sends dl = −0.0 behind, while +0.0 stays in front and is shadow-tested.
            if (std::signbit(dl)) {
                behind[behind_count] = l;
                behind_distance[behind_count++] = distance;
                continue;
            }
            // Each lamp in front costs one shadow ray, counted whether or not it is blocked.
            ++counts.shadow;
            if (occluded(point, l, distance)) continue;
            reached = true;
            diffuse.x += dl * m.diffuse_products[i].x;
            diffuse.y += dl * m.diffuse_products[i].y;
            diffuse.z += dl * m.diffuse_products[i].z;
            vector3D h;
            // Half vector between lamp and viewer: dir runs from the eye to the surface, so −dir
            // points back to the eye.
            vector_subtract(h, l, dir);
            vector_normalize(h);
            const float nh = vector_dot(normal, h);
            if (nh > 0) {
                // nh 0.9 at glossiness 10 gives about 0.35.
                const float p = std::pow(nh, m.glossiness);
                specular.x += p * m.specular_products[i].x;
                specular.y += p * m.specular_products[i].y;
                specular.z += p * m.specular_products[i].z;
            }
        }
        // Lamps behind add no light, only decide whether the point is lit; their shadow rays stop
        // at the first one that reaches it, and none are cast when a lamp in front already did.
        for (int b = 0; b < behind_count && !reached; ++b) {
            ++counts.shadow;
            reached = !occluded(point, behind[b], behind_distance[b]);
        }
        // An unreached point also sends no mirror ray.
        if (!reached) return {0, 0, 0};
        vector3D colour{diffuse.x * m.diffuse_kd + specular.x * m.specular_ks,
                        diffuse.y * m.diffuse_kd + specular.y * m.specular_ks,
                        diffuse.z * m.diffuse_kd + specular.z * m.specular_ks};
        if (depth == 0) {
            vector3D bounce = dir;
            // Mirror direction dir − 2(n·dir)n; since the normal faces against dir, k is never
            // negative.
            const float k = -2.0f * vector_dot(normal, dir);
            bounce = {bounce.x + k * normal.x, bounce.y + k * normal.y, bounce.z + k * normal.z};
            ++counts.reflection;
            vector_add(colour, colour, trace(1, point, bounce, counts));
        }
        return colour;
    }

    const ray_scene& scene_;
    RTCScene rtc_;
    RTCIntersectContext context_;
    std::vector<mesh> meshes_;
    std::size_t triangle_count_ = 0;
};

double seconds(clock_type::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

// Each frame is rendered by the scene, by an SSE2 copy when the scene chose another form, and by
// Embree, summing each one's ray counts and thread CPU time before printing rates and ratios.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ray_peer_bench SCENE [FRAMES] [SEGMENTS]\n");
        return 2;
    }
    // A count below 1, or text that is not a number, gives 1 frame; segments below 4 become 4.
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
    const int segments = argc > 3 ? std::max(4, std::atoi(argv[3])) : 48;

    imagebuffer ours(320, 240), narrow_ours(320, 240), theirs(320, 240);
    ray_scene scene, narrow;
    stop_on(load_ray_scene(scene, argv[1]));
    scene.set_imagebuffer(&ours);
    stop_on(scene.init());
    // When init leaves the scene on SSE2 there is no narrower form to compare and the copy is not
    // loaded.
    const bool both_forms = scene.simd != simd_form::sse2;
    // Set before the copy's load and init.
    narrow.simd = simd_form::sse2;
    if (both_forms) {
        stop_on(load_ray_scene(narrow, argv[1]));
        narrow.set_imagebuffer(&narrow_ours);
        stop_on(narrow.init());
    }
    // One Embree thread, matching the ray tracer's single thread.
    RTCDevice device = rtcNewDevice("threads=1");

    ray_counts our_counts, narrow_counts, peer_counts;
    clock_type::duration our_time{}, narrow_time{}, peer_time{}, build_time{};
    std::size_t triangles = 0;
    for (int i = 0; i < frames; ++i) {
        // With 60 frames, frame i is at i/59 and the last at 1; a single frame sits at 0, avoiding
        // division by zero.
        const double t = frames > 1 ? static_cast<double>(i) / (frames - 1) : 0.0;
        auto start = clock_type::now();
        scene.render(t);
        our_time += clock_type::now() - start;
        our_counts += scene.last_counts();
        if (both_forms) {
            start = clock_type::now();
            narrow.render(t);
            narrow_time += clock_type::now() - start;
            narrow_counts += narrow.last_counts();
        }

        // The same frame's camera and shapes, tessellated.
        scene.begin_frame(t);
        vector3D right, up, forward, q;
        matrix_row(right, scene.camera->rotation, 0);
        matrix_row(up, scene.camera->rotation, 1);
        matrix_row(forward, scene.camera->rotation, 2);
        // Pixel pitch at distance 1: with half_fov π/4 the tangent is 1 and k = 2/320 = 0.00625,
        // so the 320 pixels span −1 to 1.
        const float k = 2.0f * std::tan(scene.camera->half_fov) / 320.0f;
        vector_scale(right, right, k);
        // Negated so each step to the next row moves down the image.
        vector_scale(up, up, -k);
        // forward − 119.5 × up, the centre of the top row.
        vector_scale(q, up, (1.0f - 240.0f) / 2.0f);
        vector_add(q, q, forward);
        start = clock_type::now();
        // Rebuilt every frame from the shapes as they stand at t and destroyed at the iteration's
        // end; build time is kept out of peer_time, so Embree's rate counts tracing alone.
        peer_tracer peer(scene, device, segments);
        build_time += clock_type::now() - start;
        // The last frame's count is the one printed.
        triangles = peer.triangles();
        start = clock_type::now();
        peer.render(theirs, right, up, q, peer_counts);
        peer_time += clock_type::now() - start;
    }
    // Each peer_tracer, and its scene, is gone by now.
    rtcReleaseDevice(device);

    // Primary, shadow and reflection rays per second of thread CPU time.
    const double our_rate = static_cast<double>(our_counts.total()) / seconds(our_time);
    const double peer_rate = static_cast<double>(peer_counts.total()) / seconds(peer_time);
    std::printf("%d frames of 320x240, one thread each, frames alternating, CPU time of the thread\n", frames);
    if (both_forms) {
        const double narrow_rate = static_cast<double>(narrow_counts.total()) / seconds(narrow_time);
        std::printf("ray tracer, sse2: %lld rays in %.3f s: %.2f Mrays/s, %.1f frames/s\n",
                    static_cast<long long>(narrow_counts.total()), seconds(narrow_time), narrow_rate / 1e6,
                    frames / seconds(narrow_time));
    }
    std::printf("ray tracer, %s: %lld rays (%lld primary, %lld shadow, %lld reflection) in %.3f s: %.2f Mrays/s, %.1f frames/s\n",
                simd_form_name(scene.simd), static_cast<long long>(our_counts.total()), static_cast<long long>(our_counts.primary),
                static_cast<long long>(our_counts.shadow), static_cast<long long>(our_counts.reflection),
                seconds(our_time), our_rate / 1e6, frames / seconds(our_time));
    std::printf("Embree (%zu triangles, %d segments a sphere): %lld rays (%lld primary, %lld shadow, %lld reflection) "
                "in %.3f s: %.2f Mrays/s, %.1f frames/s (BVH builds %.3f s more)\n",
                triangles, segments, static_cast<long long>(peer_counts.total()),
                static_cast<long long>(peer_counts.primary), static_cast<long long>(peer_counts.shadow),
                static_cast<long long>(peer_counts.reflection), seconds(peer_time), peer_rate / 1e6,
                frames / seconds(peer_time), seconds(build_time));
    if (both_forms) {
        const double narrow_rate = static_cast<double>(narrow_counts.total()) / seconds(narrow_time);
        std::printf("rays per second, ray tracer sse2 / Embree: %.2f\n", narrow_rate / peer_rate);
    }
    // Above 1, the ray tracer traced more rays per second than Embree.
    std::printf("rays per second, ray tracer %s / Embree: %.2f\n", simd_form_name(scene.simd), our_rate / peer_rate);
    return 0;
}
