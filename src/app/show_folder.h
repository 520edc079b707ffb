#pragma once
#include <string>
#include <vector>

#include "app/show_file.h"
#include "app/show_files_check.h"

// The programme of a data folder: its show.toml read, and with check_files checked against the folder's
// files (check_show_files) but those the load will open itself. A folder without a show file plays the default show. Nothing of a folder
// with problems may be drawn.
struct show_folder_reading {
    std::string file;  // the show file's path, for describe
    std::vector<show_problem> problems;
};

show_folder_reading read_show_folder(const std::string& data_dir, show_programme& programme, bool check_files,
                                     opened_by_load opened = {});
