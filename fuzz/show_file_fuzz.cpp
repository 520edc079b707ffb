// Reads any bytes as a show file. A file the reader takes must come back unchanged through its writer,
// and the scrollers' lines must hold only what TextScroller2D can draw inside the frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/scroller_lines.h"
#include "app/show_file.h"
#include "app/show_file_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    show_programme programme;
    if (!read_show_file(std::string_view(reinterpret_cast<const char*>(data), size), programme).empty()) return 0;
    for (const show_scroller& s : programme.scrollers) {
        const std::vector<scroller_line_text> lines = scroller_lines(s);
        if (lines.size() > max_scroller_lines) std::abort();
        for (const scroller_line_text& line : lines)
            if (line.codes.size() > plain_row_characters || line.codes.find('\0') != std::string::npos) std::abort();
    }
    const std::string written = write_show_file(programme);
    show_programme again;
    if (!read_show_file(written, again).empty() || write_show_file(again) != written) std::abort();
    return 0;
}
