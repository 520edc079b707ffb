/*
 * Shared fixtures for the show tests: loading a show that has to load, settings that point at a
 * data folder, a temporary copy of the data folder with chosen files left out, a generated JPEG,
 * and a copy of a buffer's rows. recording_platform puts itself in front of headless_platform's
 * sound calls. Each call first notes its argument or bumps a counter. It can then refuse an init
 * or a song before handing the call on. data_folder_without holds its folder only for its own
 * lifetime, so each test's stripped data goes away with the test's scope.
 */
#include "show_harness.h"

#include <jpeglib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

std::string show_data_dir() { return CARNIVAL_DATA_DIR; }

std::unique_ptr<intro_show> load_show(intro_platform& platform, const intro_settings& settings) {
    loaded_show loaded = intro_load(platform, settings);
    // Every failure is passed to ADD_FAILURE before the abort, so one failed load shows all of its
    // messages and not only the first.
    if (loaded.failed()) {
        for (const load_failure& failure : loaded.report.failures) ADD_FAILURE() << failure.message;
        std::fprintf(stderr, "the show did not load from %s\n", settings.data_dir.c_str());
        std::abort();
    }
    return std::move(loaded.show);
}

// The sound test records 320 volume settings over an ending, which fits this reservation with room
// to spare.
recording_platform::recording_platform(int32_t fps) : headless_platform(fps) { volume_sets.reserve(100000); }

// The rate is recorded before the refusal check, so refused tries appear too: refuse_init_at =
// 22050 leaves init_rates as {22050, 11025}.
bool recording_platform::sound_init(int mixing_rate) {
    init_rates.push_back(mixing_rate);
    if (refuse_all_inits || mixing_rate == refuse_init_at) return false;
    return headless_platform::sound_init(mixing_rate);
}

// The path is recorded even when the song is refused. With refuse_song set, the && stops the base
// platform's loader from being called at all.
bool recording_platform::sound_load_song(const char* path) {
    loaded_songs.emplace_back(path);
    return !refuse_song && headless_platform::sound_load_song(path);
}

void recording_platform::sound_play_song() {
    ++plays;
    headless_platform::sound_play_song();
}

int recording_platform::sound_get_master_volume() {
    ++volume_reads;
    return headless_platform::sound_get_master_volume();
}

void recording_platform::sound_set_master_volume(int volume) {
    // Each setting is stamped with the simulated clock, which lets the fade test work out the
    // ending time u that each volume was computed from.
    volume_sets.push_back({volume, clock().now_ms()});
    headless_platform::sound_set_master_volume(volume);
}

intro_settings show_settings_for(const std::string& data_dir, bool sound_off) {
    intro_settings settings;
    settings.data_dir = data_dir;
    settings.sound_off = sound_off;
    return settings;
}

data_folder_without::data_folder_without(const std::vector<std::string>& left_out) {
    namespace fs = std::filesystem;
    // The folder is named after the process id, so separate test processes never share one.
    // create_directories does not fail when the folder is already there.
    const fs::path folder = fs::temp_directory_path() / ("carnival_data_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Links point at absolute paths so that they resolve from any working directory. Files left
    // out can later be written under their own names, as barra2.jpg is.
    for (const fs::directory_entry& entry : fs::directory_iterator(show_data_dir())) {
        const std::string name = entry.path().filename().string();
        bool keep = true;
        for (const std::string& out : left_out) keep = keep && name != out;
        if (keep) fs::create_symlink(fs::absolute(entry.path()), folder / name);
    }
    path_ = folder.string();
}

data_folder_without::~data_folder_without() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing. remove_all deletes the links
    // themselves and not the data files they point to.
    std::filesystem::remove_all(path_, ignored);
}

void write_test_jpeg(const std::string& path, int32_t width, int32_t height) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // ASSERT_NE returns from this void function on failure, so no JPEG calls run on a null file.
    ASSERT_NE(file, nullptr) << path;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        // Each byte is (x + row) & 0xFF over the interleaved RGB bytes. Row 0 therefore starts
        // with the pixel (0, 1, 2), and row 1 starts with (1, 2, 3).
        for (int32_t x = 0; x < width * 3; ++x) row[x] = static_cast<JSAMPLE>((x + info.next_scanline) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

std::vector<uint32_t> rows_of(const imagebuffer& picture, int32_t first, int32_t last) {
    // Rows from first onward are taken as contiguous: (last - first) x width pixels from the
    // offset of row first. With first == last the result is empty.
    return {picture.pixels + picture.row_offsets[first], picture.pixels + picture.row_offsets[first] +
                                                             static_cast<size_t>(last - first) * picture.width};
}
