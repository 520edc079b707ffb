#pragma once
#include <string>
#include <vector>

#include "import_context.h"

// The materials the scene's meshes use, as blocks of the material script, and their pictures as
// power-of-two RGB PNG files beside the scene: the diffuse texture (tinted by a base colour factor), or
// for a material with a colour only, a small picture of that colour, since the script gives a material
// its colour through a texture. Transparency becomes "ALPHA" with the opacity as its amount, two-sided
// materials "doubleface", and the lighting multiplies the texture ("BLEND3DS").
struct exported_materials {
    std::vector<std::string> names;  // per model material; empty for one no mesh uses
    std::string script;              // the .QXM text
    int count = 0;
    int textures = 0;  // picture files written
};

// False, with the reason in error, when a picture file cannot be written.
bool export_materials(import_context& context, const std::vector<bool>& used, exported_materials& out,
                      std::string& error);
