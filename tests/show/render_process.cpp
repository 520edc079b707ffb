/*
 * Runs the carnival-render program for the tests and builds its --data option.
 */
#include "render_process.h"

run_result run_render(const std::string& args, const std::filesystem::path& folder) {
    return run_program(CARNIVAL_RENDER, args, folder);
}

std::string data_option() { return std::string("--data ") + CARNIVAL_DATA_DIR; }
