#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gltf_writer.h"

// Models the tests write for the importer.

// A cube from -half to +half on every axis, a quad of 4 vertices (normal, texture coordinates 0 to 1)
// per side, in the order +z, -z, +x, -x, +y, -y. With one material per side it has six primitives.
int add_cube_mesh(gltf_writer& model, const std::string& name, float half, const std::vector<int>& side_materials);

// A glTF material of one base colour, or of a texture (an index into the model's textures).
std::string colour_material(const std::string& name, float r, float g, float b, float alpha = 1.0f);
std::string texture_material(const std::string& name, int texture);

// A width x height RGB PNG of one colour 0x00RRGGBB.
void write_flat_png(const std::string& path, int width, int height, uint32_t rgb);

void write_text_file(const std::string& path, const std::string& text);

// A quaternion (x, y, z, w) turning by degrees about a unit axis.
std::vector<float> turn(float x, float y, float z, float degrees);
