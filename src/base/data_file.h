#pragma once
#include <string>

// Data files made on systems whose file names ignore letter case name "Floor.PNG" where the file is
// floor.png, and some names are upper-cased on purpose (a material's alpha map). A data file is looked up
// as written first; when no such file exists, each part of the path that names nothing as written is
// looked up in its folder ignoring the case of ASCII letters.

// The path of the data file that path names: path itself when it exists or no file matches, else the
// match (where a folder holds several, the first in byte order).
std::string find_data_file(const char* path);
