// Reads any bytes as a ray scene: a material script, a RAY file and a light script, then prepares the
// scene and traces a small frame. Every failure must be a message; nothing may read or write outside
// the data, the scripts or the scene's tables, and no colour may leave the float range it converts from.
//
// Input layout: u16 length + material script, u16 length + light script, then the RAY file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "display/imagebuffer.h"
#include "formats/script_reader.h"
#include "raytrace/ray_light_script.h"
#include "raytrace/ray_material_script.h"
#include "raytrace/ray_scene.h"
#include "raytrace/ray_scene_file.h"

namespace {

// Keeps the results alive so that no reading is optimised away.
volatile std::size_t g_sink;

// Takes a u16-prefixed part off the front of the data (shorter when the data ends first).
std::string_view take_part(const uint8_t*& data, std::size_t& size) {
    if (size < 2) {
        data += size;
        size = 0;
        return {};
    }
    std::size_t length = static_cast<std::size_t>(data[0] | data[1] << 8);
    data += 2;
    size -= 2;
    if (length > size) length = size;
    const std::string_view part(reinterpret_cast<const char*>(data), length);
    data += length;
    size -= length;
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view materials = take_part(data, size);
    const std::string_view lights = take_part(data, size);

    ray_scene scene;
    // Material pictures are never drawn: a slot may stay empty. Flare pictures would be prepared for
    // drawing, so the fuzzer's files are never found.
    std::string failure = apply_ray_material_script(scene, clean_script(materials), "fuzz.QXM",
                                                    [](texture&, std::string_view, const char*) { return load_failure{}; })
                              .message;
    if (failure.empty()) failure = walk_ray_chunks(scene, std::span<const uint8_t>(data, size));
    if (failure.empty())
        failure = apply_ray_light_script(scene, clean_script(lights), "fuzz.QXL",
                                         [](texture&, std::string_view, const char* missing) { return load_failure{missing}; })
                      .message;
    std::size_t seen = failure.size() + scene.objects.size() + scene.materials.size();
    imagebuffer frame(8, 6);
    scene.set_imagebuffer(&frame);
    if (failure.empty() && !scene.init().failed()) {
        scene.render(0.37);
        for (int32_t i = 0; i < frame.count; ++i) seen += frame.pixels[i];
    }
    g_sink = seen;
    return 0;
}
