// carnival-new: writes a starter invitation into a new folder: the show file with a comment on every
// setting, the default pictures, scene and module, and a README saying what to replace.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/show_default.h"
#include "app/show_file.h"
#include "app/show_file_writer.h"
#include "base/program_folder.h"

namespace fs = std::filesystem;

namespace {

// Written unchanged as README.txt once the data files are copied; nothing checks the file names,
// sizes or option names in it against the data folder or the programs, so they have to be kept in
// step by hand.
constexpr const char* readme_text =
    "This folder is an invitation for Pixel Carnival. Play it with\n"
    "\n"
    "    carnival --data FOLDER              # the show, Esc for the ending\n"
    "    carnival --preview --data FOLDER    # the previewer: F5 reloads after every edit\n"
    "    carnival-render --data FOLDER --at 12 -o frame.png\n"
    "    carnival --check-data FOLDER        # every problem of the folder, with file:line:column\n"
    "\n"
    "What to replace: the texts of the three scrollers (the rows in show.toml: at most 19 characters,\n"
    "capitals, digits and punctuation), their colours and windows; the three logos (logo_*.png, any\n"
    "size up to the frame, and where they land); the dark panels behind the scrollers (panel*.png, the\n"
    "[[layer]] tables with the half blend: keep the rows readable over the scene); the end picture's\n"
    "twelve tiles (vorla*.png, 80x80 each on an 80-pixel grid) and the four words of the ending\n"
    "(what.png ... p_inter.png, even widths);\n"
    "the letterbox bars (barra1.jpg and barra2.jpg, 320 wide), the light of the embossed scene\n"
    "(light1.jpg, 320x240) and the music (modulo.xm). Pictures may be PNG, JPEG or PCX. The scene\n"
    "(marelo.*) can be replaced by one made with q3d-import. Effects of the library (plasma2D, Mosaic2D,\n"
    "blur2D...) can be added as [[layer]] tables; docs/show-file.md in the sources lists every setting.\n";

// Binary mode keeps each "\n" as one byte. Gives false when the file cannot be opened, when fewer
// bytes than text.size() were written, or when fclose fails, which can report a buffered write
// that failed late. The file is closed even after a short write.
bool write_text(const fs::path& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && written;
}

// The ray tracer's scene is not part of the show.
bool belongs_to_show(const fs::path& file) {
    const std::string name = file.filename().string();
    // rfind(..., 0) only matches at position 0, so this is a prefix test: every name starting with
    // "juggler" is skipped. The data folder's own show file is skipped because main writes a new
    // one from the default programme.
    return name != show_file_name && name.rfind("juggler", 0) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument is accepted, and it must not start with '-'. So "--help", or a folder
    // whose name starts with a dash, gets the usage text and status 2.
    if (argc != 2 || std::string(argv[1]).rfind("-", 0) == 0) {
        std::fprintf(stderr, "usage: carnival-new DIR\n  writes a starter invitation into DIR, which must not exist or be empty\n");
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code error;
    // An existing empty folder is accepted and filled. The error_code overloads report failures
    // through error instead of throwing.
    if (fs::exists(folder, error) && !fs::is_empty(folder, error)) {
        std::fprintf(stderr, "carnival-new: %s is not empty; nothing written\n", folder.c_str());
        return 1;
    }
    // Checked before anything is created, so a missing data folder leaves no new empty folder
    // behind.
    const fs::path data = default_data_dir();
    if (!fs::is_directory(data, error)) {
        std::fprintf(stderr, "carnival-new: the build's data folder %s is missing\n", data.c_str());
        return 1;
    }
    // Parent folders are created too. A folder that already exists as a directory is not an error
    // here.
    fs::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "carnival-new: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    int copied = 0;
    // The listing is not recursive, and subfolders are skipped by the regular-file test. The first
    // copy that fails stops the tool and leaves the files copied so far in place.
    for (const fs::directory_entry& entry : fs::directory_iterator(data, error)) {
        if (!entry.is_regular_file() || !belongs_to_show(entry.path())) continue;
        fs::copy_file(entry.path(), folder / entry.path().filename(), error);
        if (error) {
            std::fprintf(stderr, "carnival-new: cannot copy %s: %s\n", entry.path().c_str(), error.message().c_str());
            return 1;
        }
        ++copied;
    }
    // Because of the || short-circuit, README.txt is not written when the show file fails. The
    // show file is the text write_show_file makes from default_programme.
    if (!write_text(folder / show_file_name, write_show_file(default_programme())) ||
        !write_text(folder / "README.txt", readme_text)) {
        std::fprintf(stderr, "carnival-new: cannot write into %s\n", folder.c_str());
        return 1;
    }
    // copied counts only the files taken from the data folder, not the two written here.
    std::printf("carnival-new: %s holds a new invitation (show.toml, README.txt and %d data files)\n", folder.c_str(), copied);
    return 0;
}
