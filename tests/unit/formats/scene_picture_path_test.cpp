/*
 * Checks scene_picture_path: a relative picture name is joined to the scene's base path up to its
 * last slash. A name starting with a slash, or a scene with no folder, leaves the name as given,
 * and an empty name yields only the folder.
 */
#include "formats/scene_picture_path.h"

#include <gtest/gtest.h>

TEST(scene_picture_path, RelativeNamesAreTakenFromTheScenesFolder) {
    struct { const char* scene; const char* name; const char* path; } cases[] = {
        {"build/release/Data/marelo", "plaza.png", "build/release/Data/plaza.png"},
        {"build/release/Data/marelo.QXL", "flare.png", "build/release/Data/flare.png"},
        {"/opt/show/Data/marelo", "sub/lamp.jpg", "/opt/show/Data/sub/lamp.jpg"},
        {"Data.v2/marelo", "../other/x.pcx", "Data.v2/../other/x.pcx"},
        {"/marelo", "x.png", "/x.png"},
        {"marelo", "plaza.png", "plaza.png"},  // a scene in the working directory
        {"Data/marelo", "/abs/flare.png", "/abs/flare.png"},
        {"Data/marelo", "", "Data/"},
    };
    for (auto c : cases) EXPECT_EQ(scene_picture_path(c.scene, c.name), c.path) << c.scene << " + " << c.name;
}
