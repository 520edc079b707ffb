#pragma once
#include <string>
#include <vector>

#include "app/show_file.h"

// What the data folder must hold for a programme: every picture (the bars may be left out) of the size
// its effect takes (bars and light map as wide as the frame), tiles of the end picture that do not
// overlap, the scene's file and the module. A picture that cannot be decoded is left to its loader.
// Every problem is returned, placed at the setting that names the file.
//
// The files the show's load opens itself: it names each one that is missing, with its path and why, so
// the check leaves them to it and a data check reports each problem once.
struct opened_by_load {
    bool module = false;  // only with the sound on
    bool scene = false;
};

std::vector<show_problem> check_show_files(const show_programme& programme, const std::string& data_dir,
                                           opened_by_load opened = {}, int32_t frame_width = 320,
                                           int32_t frame_height = 240);
