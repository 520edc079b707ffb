// Walks any bytes as a scene file into a fresh scene: every chunk either applies or ends the walk with
// a message, and nothing reads or writes outside the data or the scene's tables.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine3d/scene_player.h"
#include "formats/q3d_loader.h"

// Keeps the results alive so that no reading is optimised away.
volatile std::size_t g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    scene_player scene;
    scene.materials.resize(3);
    scene.materials[0].name = "wood";
    scene.material_count = 1;
    scene.material_tracks.resize(1);
    const std::string failure = walk_chunks(scene, std::span<const uint8_t>(data, size));
    g_sink = failure.size() + scene.objects.size();
    return 0;
}
