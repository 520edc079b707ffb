/*
 * Runs a loaded 3D scene. init prepares materials, lights and cameras, links objects to parents
 * and materials, prepares them and binds skins. It then sizes the per-material and deferred face
 * lists from the counts gathered while linking. render turns the time into a frame time, resets
 * the lists, picks and updates the camera, steps the depth scheme, updates lights and has each
 * object file its faces. draw_batches then draws the opaque material lists and after them the
 * deferred list.
 */
#include "engine3d/scene_player.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "engine3d/face_sort.h"
#include "engine3d/math_init.h"
#include "engine3d/near_clip.h"
#include "raster/rasterizer.h"

scene_player::scene_player() {
    cameras.reserve(MAX_CAMERAS);
    lights.reserve(MAX_LIGHTS);
}

// The two built-ins sit just past the script materials, so materials must hold material_count + 2
// entries.
material* scene_player::builtin_flat() { return &materials[material_count]; }

material* scene_player::builtin_rgb() { return &materials[material_count + 1]; }

material* scene_player::builtin_for_scene() { return lights.empty() ? builtin_flat() : builtin_rgb(); }

scene_object* scene_player::find_object(const char* name) {
    for (auto& o : objects) {
        // When names repeat, the first matching object is returned.
        if (o->name == name) return o.get();
    }
    return nullptr;
}

scene_camera* scene_player::select_camera(float t) { return ::select_camera(cameras, t); }

// The vertex stamps are left alone: frame_stamp only grows (or starts afresh with every vertex stamp), so
// after a restore every stamp is older than the next frame's, as it was after the save.
void scene_player::save_state(const draw_context& context, scene_snapshot& into) const {
    into.depth_phase = depth_phase;
    std::size_t n = 0;
    for (const auto& o : objects) {
        const auto* system = dynamic_cast<const particle_system*>(o.get());
        if (system == nullptr) continue;
        if (n < into.particles.size()) into.particles[n] = system->state;
        else into.particles.push_back(system->state);
        ++n;
    }
    // Entries left over from a snapshot with more particle systems are dropped.
    into.particles.resize(n);
    save_depth(context.raster, into.depth);
}

bool scene_player::restore_state(draw_context& context, const scene_snapshot& from) {
    depth_phase = from.depth_phase;
    std::size_t n = 0;
    for (auto& o : objects) {
        auto* system = dynamic_cast<particle_system*>(o.get());
        if (system == nullptr) continue;
        // n counts systems in object order, the same order save_state wrote them in.
        if (n == from.particles.size()) return false;
        system->state = from.particles[n++];
    }
    return restore_depth(context.raster, from.depth);
}

load_failure scene_player::prepare_materials() {
    for (int32_t i = 0; i < material_count; ++i) {
        material& m = materials[i];
        // A material is marked lit only when the scene has lights and the material mixes light.
        if (!lights.empty() && m.lightmixtype != MIX_LIGHT_NONE) m.flags |= MATERIAL_LIT;
        // material_tracks may be shorter than the table; materials past its end have no track.
        if (i < static_cast<int32_t>(material_tracks.size())) material_tracks[i].prepare();
        if (load_failure failure = prepare_material(m); failure.failed()) return failure;
    }
    return {};
}

load_failure scene_player::link_objects() {
    for (auto& o : objects) {
        o->light_count = static_cast<int32_t>(lights.size());
        if (load_failure failure = o->link(*this); failure.failed()) return failure;
        if (!o->parent_name.empty()) {
            scene_object* parent = find_object(o->parent_name.c_str());
            // An unknown name leaves parent null, and a self-reference is ignored. child_count
            // later tells prepare_node_tracks that the parent is linked.
            if (parent != nullptr && parent != o.get()) {
                o->parent = parent;
                ++parent->child_count;
            }
        }
    }
    return {};
}

void scene_player::bind_skins() {
    const auto skinned = [](const std::unique_ptr<scene_object>& o) {
        return o->kind == OBJECT_MESH && !o->skin_weights.empty();
    };
    // With no skinned mesh, the frame-0 transforms are not evaluated at all.
    if (std::none_of(objects.begin(), objects.end(), skinned)) return;
    // The skins bind to the pose of frame 0: meshes, dummies and bones brought there, parents first.
    for (auto& o : objects)
        if (o->kind == OBJECT_MESH || o->kind == OBJECT_DUMMY || o->kind == OBJECT_BONE) o->update_transform(0.0f);
    for (auto& o : objects)
        if (skinned(o)) bind_skin(*o);
}

load_failure scene_player::init(draw_context& context) {
    // Without a target buffer, cameras cannot size their projection.
    if (target_ == nullptr) return {"scene_player: init() error: imagebuffer not assigned"};
    if (load_failure failure = prepare_materials(); failure.failed()) return failure;
    for (omni_light& l : lights)
        if (load_failure failure = l.prepare(); failure.failed()) return failure;
    // prepare sets end_frame, so it must run before the sort.
    for (scene_camera& c : cameras) c.prepare(*target_);
    sort_cameras_by_end(cameras);

    // The link pass adds to these counters, so they start from zero.
    deferred_reserve = 0;
    particle_reserve = 0;
    if (load_failure failure = link_objects(); failure.failed()) return failure;
    for (auto& o : objects)
        if (load_failure failure = o->prepare(); failure.failed()) return failure;
    bind_skins();

    // Example: a reserve of 10 with 3 lights gives 10 + 6 + 2 = 18 entries.
    context.deferred_list.allocate(deferred_reserve + 2 * static_cast<int32_t>(lights.size()) + 2);
    context.material_lists.resize(materials.size());
    for (size_t i = 0; i < materials.size(); ++i) {
        material& m = materials[i];
        if (m.flags & MATERIAL_TRANSPARENT) {
            // Transparent materials get no face list; draw_batches skips them.
            m.face_list = -1;
            context.material_lists[i].allocate(0);
            continue;
        }
        m.face_list = static_cast<int32_t>(i);
        context.material_lists[i].allocate(m.face_capacity);
    }

    math_init();
    // depth_phase -1 makes the first render clear the depth buffer.
    context.frame_stamp = 0;
    depth_phase = -1;
    previous_fraction_ = 0.0;
    return {};
}

// The depth buffer is cleared when a pass starts and when it passes a quarter, a half and three quarters,
// in the first pass after init, and again in every pass that starts with the offset past
// depth_renew_offset. In the passes between, the offset keeps growing and no frame clears anything.
void scene_player::update_depth_phase(raster_state& raster, double f) {
    // A fraction smaller than the last one marks a new pass; the scheme restarts only if the
    // offset has also reached depth_renew_offset.
    if (f < previous_fraction_ && depth_offset(raster) >= depth_renew_offset) depth_phase = -1;
    previous_fraction_ = f;
    if (depth_phase < 0) {
        depth_phase = 0;
        clear_depth(raster, -1.0f);
    }
    static constexpr double phase_start[3] = {0.25, 0.5, 0.75};
    // Phases advance one at a time but within one call: a jump from f = 0.2 to 0.8 moves
    // depth_phase from 0 to 3 with three clears.
    for (int p = 0; p < 3; ++p) {
        if (f > phase_start[p] && depth_phase == p) {
            depth_phase = p + 1;
            clear_depth(raster, -1.0f);
        }
    }
}

void scene_player::render(draw_context& context, double t) {
    if (target_ == nullptr) return;
    const double span = end_ - start_;
    // A zero or negative span pins the scene to frame 0. Otherwise, with f = 0.5 and 101 frames,
    // frame_time is 50.
    const double f = span > 0.0 ? (t - start_) / span : 0.0;
    const float frame_time = static_cast<float>(f * (frame_count - 1));

    // The lists are reset before the camera check, so a frame without a camera leaves them empty.
    context.deferred_list.reset();
    for (face_queue& list : context.material_lists) list.reset();

    frame_state& view = context.view;
    view.cx = static_cast<float>(target_->width) * 0.5f;
    view.cy = static_cast<float>(target_->height) * 0.5f;

    camera = select_camera(frame_time);
    if (camera == nullptr) return;  // nothing to look through
    view.near_distance = camera->near_distance;
    view.inv_near_distance = 1.0f / camera->near_distance;
    camera->update(frame_time);

    raster_state& raster = context.raster;
    update_depth_phase(raster, f);
    set_depth_step(raster, camera->near_distance, camera->far_distance);

    for (omni_light& l : lights) l.update(context, frame_time, *camera);
    // A show left looping for months (days, unthrottled) would carry the frame stamp past its range.
    if (context.frame_stamp > std::numeric_limits<int32_t>::max() - 8) restart_stamps(context);
    context.frame_stamp += 4;
    for (auto& o : objects) o->draw(context, frame_time, *camera, lights.data());

    begin_drawing(raster);
    draw_batches(context);
    end_frame(raster);
}

// Every vertex stamp back to 0 and the frame stamp with them: each vertex is transformed and lit afresh
// in the next frame, as after init, so the frames do not change.
void scene_player::restart_stamps(draw_context& context) {
    for (auto& o : objects)
        for (vertex3D& v : o->vertices) {
            v.stamp = 0;
            v.light_stamp = 0;
        }
    for (omni_light& l : lights)
        for (vertex3D& v : l.flare_vertices) v.stamp = 0;
    context.frame_stamp = 0;
}

namespace {

void draw_face(const draw_context& context, const face3D& face, const material& m, triangle_routine draw) {
    // A set VERTEX_CLIPPED bit in any corner's stamp sends the whole face through the near-clip
    // path.
    if ((face.vertices[0]->stamp | face.vertices[1]->stamp | face.vertices[2]->stamp) & VERTEX_CLIPPED) {
        draw_clipped(context, face, m, draw);
    } else {
        draw(context.raster, face.corners[0], face.corners[1], face.corners[2]);
    }
}

}  // namespace

void scene_player::draw_batches(draw_context& context) {
    raster_state& raster = context.raster;
    for (material& m : materials) {
        // A negative face_list already marks a transparent material; both tests skip it.
        if (m.face_list < 0 || (m.flags & MATERIAL_TRANSPARENT)) continue;
        face_queue& list = context.material_lists[static_cast<size_t>(m.face_list)];
        const int32_t count = list.size();
        if (count == 0) continue;
        // Only materials that ask for it are sorted, nearest first.
        if (m.zsorting) sort_nearest_first(list.begin(), count);
        const triangle_routine draw = select_material(raster, &m);
        for (face3D* face : list) draw_face(context, *face, m, draw);
    }
    face_queue& deferred = context.deferred_list;
    if (deferred.size() == 0) return;
    // Deferred faces are drawn after every opaque list, farthest first, each with its own
    // material.
    sort_farthest_first(deferred.begin(), deferred.size());
    for (face3D* face : deferred) {
        material& m = *face->mat;
        draw_face(context, *face, m, select_material(raster, &m));
    }
}
