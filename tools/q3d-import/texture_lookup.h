#pragma once
#include <filesystem>
#include <string>

// Where a texture path written in a model leads on this machine. A relative path starts at the model's
// folder. A path that leads nowhere (often one written on the modeller's machine, such as
// "D:\projects\spider\SpiderTex.jpg") is looked for by its file name, in any letter case: beside the
// model, then in the folders under the model's folder, then in its parent's folder and the folders
// under that. Empty when nothing is found; `moved` tells whether the file was found by its name alone.
std::filesystem::path find_texture_file(const std::filesystem::path& model_folder, const std::string& written,
                                        bool& moved);
