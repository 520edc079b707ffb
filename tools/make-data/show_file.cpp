/*
 * Writes the default programme, turned into show-file text, into the given folder under the show
 * file's name, and ends the tool with status 1 if opening, writing or closing fails.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/show_default.h"
#include "app/show_file.h"
#include "app/show_file_writer.h"
#include "assets.h"

void make_show_file(const std::string& folder) {
    const std::string path = folder + "/" + show_file_name;
    const std::string text = write_show_file(default_programme());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (!f || std::fclose(f) != 0 || !written) {
        std::fprintf(stderr, "make-data: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}
