/*
 * Builds a glTF 2.0 document in memory and turns it into one text. Each add call appends a JSON
 * fragment to its own list and returns the fragment's index, which the caller then puts into
 * primitives, nodes and other fragments. Number arrays are copied byte for byte, in the host's
 * byte order, onto the end of one shared buffer. A bufferView and an accessor then describe each
 * array's slice. Everything must be added before text() or save(), which join the lists in a fixed
 * order and embed the buffer as a base64 data URI.
 */
#include "gltf_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// Nine significant digits are enough to read any float back exactly: 0.1f prints as "0.100000001".
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// An empty vector gives "[]".
std::string list(const std::vector<float>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += number(values[i]);
    }
    return out + "]";
}

std::string list(const std::vector<int>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(values[i]);
    }
    return out + "]";
}

// Puts each item on its own line after the bracket: {"a","b"} gives "[\na,\nb]", and an empty
// vector gives "[]".
std::string joined(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\n" : "\n") + items[i];
    return out + "]";
}

// Packs up to three bytes into the high 24 bits of n and emits four 6-bit digits. Missing bytes
// count as zero and their digits become '='. For example, the bytes 0x4D 0x61 give n = 0x4D6100
// and the text "TWE=".
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = (uint32_t(bytes[i]) << 16) | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// The clamp keeps the table index in 0..3, so a count below 1 reads as SCALAR and one above 4
// reads as VEC4.
const char* type_of(int components) {
    static const char* const types[] = {"SCALAR", "VEC2", "VEC3", "VEC4"};
    return types[std::clamp(components, 1, 4) - 1];
}

}  // namespace

// Every view points into buffer 0, the single buffer that text() emits. The returned index is the
// view's position in views_.
int gltf_writer::view(std::size_t offset, std::size_t length) {
    views_.push_back("{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) + ",\"byteLength\":" +
                     std::to_string(length) + "}");
    return static_cast<int>(views_.size()) - 1;
}

// Appends four bytes per float at the end of the buffer, adds one view over them and one accessor
// whose count is the number of whole elements. For example, 9 floats with components 3 give count
// 3 of type VEC3.
int gltf_writer::floats(const std::vector<float>& values, int components, bool bounds) {
    const std::size_t offset = buffer_.size();
    buffer_.resize(offset + values.size() * 4);
    std::memcpy(buffer_.data() + offset, values.data(), values.size() * 4);
    const int v = view(offset, values.size() * 4);
    const std::size_t count = values.size() / static_cast<std::size_t>(components);
    std::string a = "{\"bufferView\":" + std::to_string(v) + ",\"componentType\":5126,\"count\":" +
                    std::to_string(count) + ",\"type\":\"" + type_of(components) + "\"";
    // With count > 0, values holds at least one whole element, so reading the first `components`
    // values to seed low and high stays in range.
    if (bounds && count > 0) {
        std::vector<float> low(values.begin(), values.begin() + components), high = low;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Each value goes to its component by position: with VEC3, value 4 is the y of the
            // second element.
            const std::size_t c = i % static_cast<std::size_t>(components);
            low[c] = std::min(low[c], values[i]);
            high[c] = std::max(high[c], values[i]);
        }
        a += ",\"min\":" + list(low) + ",\"max\":" + list(high);
    }
    accessors_.push_back(a + "}");
    return static_cast<int>(accessors_.size()) - 1;
}

// Uses the same layout as floats(), with one 32-bit unsigned integer per index, SCALAR type and
// count equal to the number of indices.
int gltf_writer::indices(const std::vector<uint32_t>& values) {
    const std::size_t offset = buffer_.size();
    buffer_.resize(offset + values.size() * 4);
    std::memcpy(buffer_.data() + offset, values.data(), values.size() * 4);
    const int v = view(offset, values.size() * 4);
    accessors_.push_back("{\"bufferView\":" + std::to_string(v) + ",\"componentType\":5125,\"count\":" +
                         std::to_string(values.size()) + ",\"type\":\"SCALAR\"}");
    return static_cast<int>(accessors_.size()) - 1;
}

int gltf_writer::mesh(const std::string& name, const std::vector<primitive>& primitives) {
    std::vector<std::string> parts;
    for (const primitive& p : primitives) {
        // POSITION is always written. The other attributes, indices and material appear only when
        // their accessor or material index is 0 or more.
        std::string s = "{\"attributes\":{\"POSITION\":" + std::to_string(p.position);
        if (p.normal >= 0) s += ",\"NORMAL\":" + std::to_string(p.normal);
        if (p.uv >= 0) s += ",\"TEXCOORD_0\":" + std::to_string(p.uv);
        s += "}";
        if (p.indices >= 0) s += ",\"indices\":" + std::to_string(p.indices);
        if (p.material >= 0) s += ",\"material\":" + std::to_string(p.material);
        s += ",\"mode\":" + std::to_string(p.mode);
        // Each morph target gets its own object holding only a POSITION accessor, in the order
        // given.
        if (!p.morph_positions.empty()) {
            std::vector<std::string> targets;
            for (int t : p.morph_positions) targets.push_back("{\"POSITION\":" + std::to_string(t) + "}");
            s += ",\"targets\":" + joined(targets);
        }
        parts.push_back(s + "}");
    }
    meshes_.push_back("{\"name\":\"" + name + "\",\"primitives\":" + joined(parts) + "}");
    return static_cast<int>(meshes_.size()) - 1;
}

// Only the fields that are set are written. The light goes inside a KHR_lights_punctual extension
// object, and its index refers to the lights list that text() emits.
int gltf_writer::add_node(const node& n) {
    std::string s = "{\"name\":\"" + n.name + "\"";
    if (n.mesh >= 0) s += ",\"mesh\":" + std::to_string(n.mesh);
    if (n.camera >= 0) s += ",\"camera\":" + std::to_string(n.camera);
    if (!n.children.empty()) s += ",\"children\":" + list(n.children);
    if (n.translation) s += ",\"translation\":" + list(*n.translation);
    if (n.rotation) s += ",\"rotation\":" + list(*n.rotation);
    if (n.scale) s += ",\"scale\":" + list(*n.scale);
    if (n.light >= 0) s += ",\"extensions\":{\"KHR_lights_punctual\":{\"light\":" + std::to_string(n.light) + "}}";
    nodes_.push_back(s + "}");
    return static_cast<int>(nodes_.size()) - 1;
}

// material(), camera(), light(), image() and texture() store the JSON object as given and return
// its index in their own list.
int gltf_writer::material(const std::string& json) {
    materials_.push_back(json);
    return static_cast<int>(materials_.size()) - 1;
}

int gltf_writer::camera(const std::string& json) {
    cameras_.push_back(json);
    return static_cast<int>(cameras_.size()) - 1;
}

int gltf_writer::light(const std::string& json) {
    lights_.push_back(json);
    return static_cast<int>(lights_.size()) - 1;
}

int gltf_writer::image(const std::string& json) {
    images_.push_back(json);
    return static_cast<int>(images_.size()) - 1;
}

int gltf_writer::texture(const std::string& json) {
    textures_.push_back(json);
    return static_cast<int>(textures_.size()) - 1;
}

// Gives each channel its own sampler, so channel i always uses sampler i. Its input accessor holds
// the key times as scalars with bounds, and its output accessor holds the values.
void gltf_writer::animation(const std::string& name, const std::vector<channel>& channels) {
    std::vector<std::string> samplers, targets;
    for (const channel& c : channels) {
        // Only "rotation" takes four components, for quaternions. Every other path takes three, so
        // two rotation keys need 8 values and give an output count of 2.
        const int components = c.path == "rotation" ? 4 : 3;
        const int input = floats(c.times, 1, true);
        const int output = floats(c.values, components);
        samplers.push_back("{\"input\":" + std::to_string(input) + ",\"output\":" + std::to_string(output) +
                           ",\"interpolation\":\"" + c.interpolation + "\"}");
        targets.push_back("{\"sampler\":" + std::to_string(samplers.size() - 1) + ",\"target\":{\"node\":" +
                          std::to_string(c.node) + ",\"path\":\"" + c.path + "\"}}");
    }
    animations_.push_back("{\"name\":\"" + name + "\",\"samplers\":" + joined(samplers) + ",\"channels\":" +
                          joined(targets) + "}");
}

// Makes one scene, scene 0, whose top nodes are roots. The add lambda leaves out empty lists, so
// no empty arrays are written.
std::string gltf_writer::text(const std::vector<int>& roots) const {
    std::string s = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"Pixel Carnival\"},\"scene\":0,";
    s += "\"scenes\":[{\"nodes\":" + list(roots) + "}]";
    auto add = [&](const char* key, const std::vector<std::string>& items) {
        if (!items.empty()) s += std::string(",\n\"") + key + "\":" + joined(items);
    };
    add("nodes", nodes_);
    add("meshes", meshes_);
    add("materials", materials_);
    add("cameras", cameras_);
    add("images", images_);
    add("textures", textures_);
    add("animations", animations_);
    add("accessors", accessors_);
    add("bufferViews", views_);
    // byteLength is the size of the raw buffer before base64 encoding.
    if (!buffer_.empty())
        s += ",\n\"buffers\":[{\"byteLength\":" + std::to_string(buffer_.size()) +
             ",\"uri\":\"data:application/octet-stream;base64," + base64(buffer_) + "\"}]";
    // The lights list and the extensionsUsed entry are written only when a light exists. This
    // matches the light references that add_node puts on nodes.
    if (!lights_.empty())
        s += ",\n\"extensionsUsed\":[\"KHR_lights_punctual\"],\"extensions\":{\"KHR_lights_punctual\":{\"lights\":" +
             joined(lights_) + "}}";
    return s + "}\n";
}

bool gltf_writer::save(const std::string& path, const std::vector<int>& roots) const {
    // Binary mode keeps the "\n" line ends untranslated.
    std::ofstream out(path, std::ios::binary);
    out << text(roots);
    // If the open or any write failed, the stream's failbit is set, so the flushed stream converts
    // to false.
    return static_cast<bool>(out.flush());
}
