/*
 * Turns the model's lights into engine light chunks and blocks of the light script. write_lights
 * skips a light of another type, any light past MAX_LIGHTS, and a light with no node of its name.
 * It then picks a reach and colour: reach_of solves the attenuation for the distance where it
 * reaches 1, and sunlight keeps an unbounded reach. A directional light is placed far out, against
 * its direction, from the centre of the model's frame-0 bounding sphere; sphere_of computes that
 * sphere once, for the first directional light. Positions come from node_motion at frame 0 and,
 * for a moving node, at every frame as a linear track.
 */
#include "light_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine3d/scene_player.h"
#include "formats/q3d_chunks.h"
#include "node_tracks.h"
#include "scene_names.h"

namespace {

// A light with no fall-off reaches every corner of any scene.
constexpr double kUnbounded = 1e9;

struct light_reach {
    double radius;  // model units
    aiColor3D colour;
};

// Solves c + l·d + q·d² = 1 for d, the distance where the light stops being full. With only a
// constant term no distance solves it, so the reach stays unbounded and the colour is divided by c
// instead.
light_reach reach_of(const aiLight& light) {
    const double c = light.mAttenuationConstant, l = light.mAttenuationLinear, q = light.mAttenuationQuadratic;
    aiColor3D colour = light.mColorDiffuse;
    double radius = kUnbounded;
    // Takes the positive root. For example c=0, l=0, q=0.01 gives sqrt(0.04)/0.02 = 10. When c is
    // 1 or more the max turns the 1 − c term into 0, and the radius becomes 0.
    if (q > 0) radius = (-l + std::sqrt(l * l + 4 * q * std::max(0.0, 1 - c))) / (2 * q);
    else if (l > 0) radius = std::max(0.0, 1 - c) / l;
    else if (c > 0) colour = colour * static_cast<float>(1 / c);
    const double brightest = std::max({colour.r, colour.g, colour.b});
    // Brings the colour to at most 1 and moves the radius out by the same factor, so colour /
    // attenuation still reaches 1 there. With quadratic fall-off, colour 4 and radius 10 become
    // colour 1 and radius 20, since sqrt(4/0.01) = 20.
    if (brightest > 1) {
        colour = colour * static_cast<float>(1 / brightest);
        if (q > 0) radius *= std::sqrt(brightest);
        else if (l > 0) radius *= brightest;
    }
    return {radius, colour};
}

// A directional light keeps its colour, brought to at most 1, and reaches everything.
light_reach sunlight(const aiLight& light) {
    aiColor3D colour = light.mColorDiffuse;
    const float brightest = std::max({colour.r, colour.g, colour.b});
    if (brightest > 1) colour = colour * (1 / brightest);
    return {kUnbounded, colour};
}

// The sphere round every mesh vertex of the model at frame 0 (model units, the model's space).
struct model_sphere {
    aiVector3D centre;
    double radius = 0;
};

model_sphere sphere_of(const aiScene& model, const node_motion& motion) {
    // The bounds start inverted so the first vertex sets both. If no node carries a vertex they
    // stay inverted, and the test below returns the default sphere: centre at the origin, radius
    // 0.
    aiVector3D low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
    std::vector<const aiNode*> nodes = {model.mRootNode};
    // A stack walk of the node tree. The visiting order does not matter, since only minimum and
    // maximum are kept.
    while (!nodes.empty()) {
        const aiNode& node = *nodes.back();
        nodes.pop_back();
        for (unsigned c = 0; c < node.mNumChildren; ++c) nodes.push_back(node.mChildren[c]);
        if (node.mNumMeshes == 0) continue;
        // Vertices are placed by the node's global transform at frame 0, so the sphere is in model
        // units, before any space conversion or --scale.
        const aiMatrix4x4 place = motion.global_at(node, 0);
        for (unsigned m = 0; m < node.mNumMeshes; ++m) {
            const aiMesh& mesh = *model.mMeshes[node.mMeshes[m]];
            for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
                const aiVector3D p = place * mesh.mVertices[i];
                low = aiVector3D(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
                high = aiVector3D(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
            }
        }
    }
    if (low.x > high.x) return {};
    // The centre is the middle of the box, and the radius is half its diagonal, at least 1e-3.
    return {(low + high) * 0.5f, std::max(1e-3, static_cast<double>((high - low).Length()) * 0.5)};
}

std::string number(double value) {
    char text[32];
    // %.6g keeps six significant digits, so the unbounded reach is written as "1e+09".
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace

exported_lights write_lights(q3d_writer& w, import_context& context, const node_motion& motion) {
    scene_names names;
    exported_lights out;
    // A radius-1 sphere at the origin stands until the first directional light computes the real
    // one. Only directional lights read it, through far_away.
    model_sphere sphere{aiVector3D(), 1.0};
    bool sphere_known = false;
    for (unsigned i = 0; i < context.model.mNumLights; ++i) {
        const aiLight& light = *context.model.mLights[i];
        const std::string owner = "light \"" + std::string(light.mName.C_Str()) + "\": ";
        const bool directional = light.mType == aiLightSource_DIRECTIONAL;
        if (light.mType != aiLightSource_POINT && light.mType != aiLightSource_SPOT && !directional) {
            context.warn(owner + "not carried: only point, spot and directional lights are");
            continue;
        }
        // Counted on lights actually written, so a skipped light uses no slot.
        if (out.count == MAX_LIGHTS) {
            context.warn(owner + "not carried: a scene holds at most " + std::to_string(MAX_LIGHTS) + " lights");
            continue;
        }
        // A light is placed by the node that shares its name; without one it cannot be positioned.
        const aiNode* node = context.model.mRootNode->FindNode(light.mName);
        if (!node) {
            context.warn(owner + "not carried: no node places it");
            continue;
        }
        if (light.mType == aiLightSource_SPOT) context.warn(owner + "a spot light, carried as a point light");
        if (directional) {
            context.warn(owner + "a directional light, carried as a far point light in its direction");
            if (!sphere_known) sphere = sphere_of(context.model, motion);
            sphere_known = true;
        }
        const std::string name = names.add(light.mName.C_Str(), "light");
        const light_reach reach = directional ? sunlight(light) : reach_of(light);
        // Far enough that its rays cross the model nearly parallel, near enough for float depths.
        const float far_away = static_cast<float>(1000.0 * sphere.radius);
        // A point light is placed by moving mPosition through the node's global matrix. A
        // directional light's direction is turned by the matrix's 3×3 part, so translation is
        // ignored. The light then sits far_away behind the sphere centre, and its rays run along
        // that direction. A model radius of 2 puts it 2000 model units out.
        auto position_at = [&](double frame) {
            const aiMatrix4x4 place = motion.global_at(*node, frame);
            if (!directional) return file_vec(context.space.point(place * light.mPosition));
            aiVector3D towards = aiMatrix3x3(place) * light.mDirection;
            towards.NormalizeSafe();
            return file_vec(context.space.point(sphere.centre - towards * far_away));
        };
        w.light(name, reach.colour.r, reach.colour.g, reach.colour.b, position_at(0));
        // A track is written only when the node moves and the animation goes past frame 0. Frames
        // run 0 to last_frame inclusive, so last_frame 60 gives 61 keys.
        if (motion.moves(*node) && motion.last_frame() > 0) {
            std::vector<int32_t> frames;
            std::vector<q3d_vec> positions;
            for (int32_t f = 0; f <= motion.last_frame(); ++f) {
                frames.push_back(f);
                positions.push_back(position_at(f));
            }
            w.vector_track(Q3D_LIGHT_POSITION_TRACK, name, Q3D_KEYS_TANGENTS, linear_keys(frames, positions));
        }
        // The reach is put into scene units by the space's scale, then clamped to [1e-6, 1e9]. A
        // zero reach (constant term of 1 or more) still writes a positive radius, and scaling
        // cannot push an unbounded reach past 1e9. Near and far radii get the same value.
        const std::string radius =
            number(std::min(kUnbounded, std::max(1e-6, reach.radius * context.space.scale)));
        out.script += "light \"" + name + "\" {\n";
        out.script += "    near_radius = \"" + radius + "\";\n";
        out.script += "    far_radius = \"" + radius + "\";\n";
        // "NONE" is written when --flare was not given.
        out.script += "    texture = \"" + (context.options.flare.empty() ? std::string("NONE") : context.options.flare) + "\";\n";
        out.script += "}\n";
        ++out.count;
    }
    return out;
}
