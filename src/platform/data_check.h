#pragma once
#include <optional>
#include <string>

// Whether a data folder can be used: the show loaded from it and its first frame drawn, without a window
// or a sound output (the module is still parsed unless the sound is off). Loading stops the process on
// the first failure, so the previewer asks a process of its own: a broken folder cannot end the preview.

// carnival --check-data DIR: loads and draws, prints that the folder is usable and exits 0; a failure
// exits 1 with its message on stderr, as loading does.
[[noreturn]] void run_data_check(const std::string& dir, bool sound_off);

// Runs this program with --check-data on the folder; nothing when the folder is usable, else the reason.
std::optional<std::string> check_data_folder(const std::string& dir, bool sound_off);
