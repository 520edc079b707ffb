/*
 * Reads a data folder's show file into a programme that starts as the default, so a folder without
 * the file plays the default show and omitted settings keep their defaults.
 */
#include "app/show_folder.h"

#include <cstdint>
#include <string_view>

#include "app/show_default.h"
#include "base/whole_file.h"

show_folder_reading read_show_folder(const std::string& data_dir, show_programme& programme, bool check_files,
                                     opened_by_load opened) {
    show_folder_reading reading{data_dir + "/" + show_file_name, {}};
    programme = default_programme();
    std::vector<uint8_t> bytes;
    switch (load_whole_file(reading.file.c_str(), bytes)) {
    // An unopenable file is no problem: the default programme stands.
    case file_read::cannot_open:
        break;
    case file_read::read_error:
        reading.problems.push_back({{}, "cannot be read"});
        return reading;
    case file_read::ok:
        reading.problems =
            read_show_file(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), programme);
        break;
    }
    // Folder files are checked only when the show file read cleanly.
    if (check_files && reading.problems.empty()) reading.problems = check_show_files(programme, data_dir, opened);
    return reading;
}
