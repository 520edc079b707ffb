#pragma once
#include <string>

// The folder of the running program, resolved from the executable's own path (not the working
// directory); empty if the system cannot tell.
std::string program_folder();

// The default data folder: "Data" beside the program ("Data" relative when the folder is unknown).
std::string default_data_dir();
