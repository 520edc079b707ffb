#include "base/data_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/whole_file.h"

namespace {

namespace fs = std::filesystem;

void write_text(const fs::path& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

// A folder of the running test's own (tests run as parallel processes) holding floor.png, Maps/Mask.pcx,
// and both a.txt and A.txt.
struct data_folder {
    fs::path root = fs::path(testing::TempDir()) / "data_file_test" /
                    testing::UnitTest::GetInstance()->current_test_info()->name() / "Data";

    data_folder() {
        fs::remove_all(root.parent_path());
        fs::create_directories(root / "Maps");
        write_text(root / "floor.png", "floor");
        write_text(root / "Maps" / "Mask.pcx", "mask");
        write_text(root / "a.txt", "lower");
        write_text(root / "A.txt", "upper");
    }
};

TEST(find_data_file, AsWrittenFirstThenIgnoringLetterCase) {
    const data_folder data;
    const std::string root = data.root.string();
    struct { std::string asked, found; } cases[] = {
        {root + "/floor.png", root + "/floor.png"},
        {root + "/Floor.PNG", root + "/floor.png"},
        {root + "/MAPS/MASK.PCX", root + "/Maps/Mask.pcx"},   // every part of the name
        {root + "/A.txt", root + "/A.txt"},                   // an exact match wins
        {root + "/a.txt", root + "/a.txt"},
        {root + "/a.TXT", root + "/A.txt"},                   // of several, the first in byte order
        {root + "/none.png", root + "/none.png"},             // nothing matches: as written
        {root + "/floor.png/x", root + "/floor.png/x"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(find_data_file(c.asked.c_str()), c.found) << c.asked;
}

TEST(find_data_file, ReadingADataFileFindsItInAnyLetterCase) {
    const data_folder data;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(load_whole_file((data.root / "FLOOR.png").c_str(), bytes), file_read::ok);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "floor");
    EXPECT_EQ(load_whole_file((data.root / "missing.png").c_str(), bytes), file_read::cannot_open);
}

}  // namespace
