#pragma once
#include <string>

// Whether a data folder can be used: the show loaded from it and its first frame drawn, without a window
// or a sound output (the module is still parsed unless the sound is off).

// carnival --check-data DIR: loads and draws, prints that the folder is usable and exits 0; when the
// load fails, writes every problem it found to stderr, one a line as "QX-Debug: <message>", then their
// count, and exits 1.
[[noreturn]] void run_data_check(const std::string& dir, bool sound_off);
