/*
 * Runs an action in a gtest death-test child and checks both its exit message and the
 * debug_error.txt it leaves in the given folder.
 */
#include "unit/app/logged_fatal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string literal(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Each regex metacharacter gets a backslash, so "a.b" becomes "a\.b" and matches only
        // literally.
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

void expect_logged_fatal(const std::string& folder, const std::function<void()>& action, const std::string& message) {
    const std::filesystem::path log = std::filesystem::path(folder) / "debug_error.txt";
    // The old log is removed first, so what is read afterwards comes from this run.
    std::filesystem::remove(log);
    EXPECT_EXIT(
        {
            std::filesystem::current_path(folder);
            action();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), literal(message));
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // The log must hold exactly one line, with no other output before or after it.
    EXPECT_EQ(text.str(), "Debug_Error: " + message + "\n");
}
