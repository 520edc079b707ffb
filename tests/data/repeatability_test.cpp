// make-data writes the same bytes on every run, and exactly the files the build put in Data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a file missing from b or the Data
// folder fails the comparison instead of throwing.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process id and tag keep concurrent runs and the two folders apart. Leftovers with the same
// name are removed so the tool starts from nothing.
fs::path fresh_folder(const char* tag) {
    fs::path p = fs::temp_directory_path() / ("make-data-" + std::to_string(getpid()) + "-" + tag);
    fs::remove_all(p);
    return p;
}

// Both paths are quoted so spaces survive the shell; any nonzero status counts as failure.
bool run_tool(const fs::path& folder) {
    std::string command = std::string("\"") + MAKE_DATA_TOOL + "\" \"" + folder.string() + "\"";
    return std::system(command.c_str()) == 0;
}

TEST(make_data, two_runs_write_identical_files) {
    const fs::path a = fresh_folder("a"), b = fresh_folder("b"), built = DATA_FOLDER;
    ASSERT_TRUE(run_tool(a));
    ASSERT_TRUE(run_tool(b));
    size_t files = 0;
    // Only a's names are compared. Checking that b has the same count afterwards catches files
    // that only b has.
    for (const fs::directory_entry& e : fs::directory_iterator(a)) {
        const fs::path name = e.path().filename();
        ++files;
        const std::string bytes = contents(e.path());
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes, contents(b / name)) << name << " differs between two runs";
        EXPECT_EQ(bytes, contents(built / name)) << name << " differs from the build's Data folder";
    }
    EXPECT_EQ(files, 49u);  // the show's 46, its show file and the ray-traced juggler's two
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(b), fs::directory_iterator())), files);
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(make_data, without_a_folder_prints_usage_and_fails) {
    std::string command = std::string("\"") + MAKE_DATA_TOOL + "\" 2>/dev/null";
    int status = std::system(command.c_str());
    // std::system returns a wait status. WIFEXITED rules out death by a signal before the exit
    // code, expected to be 2, is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
