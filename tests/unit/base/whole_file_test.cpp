/*
 * Tests load_whole_file, which fills a byte vector with a file's whole content and returns a
 * file_read result. Success replaces what the vector held. A missing path and a null path give
 * cannot_open, and a folder, which opens but cannot be read, gives read_error; each failure leaves
 * the vector empty.
 */
#include "base/whole_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

TEST(load_whole_file, ReadsEveryByteAndTellsMissingFromUnreadable) {
    const std::string folder = testing::TempDir() + "whole_file_test";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/bytes.bin";
    std::string content(200000, '\0');  // several reads' worth, with NULs and every byte value
    // char(i * 7) wraps modulo 256, and because 7 is odd, every byte value appears in each run of
    // 256 bytes.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = char(i * 7);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);

    // A non-empty starting vector shows that a load replaces the content rather than appending to
    // it.
    std::vector<uint8_t> bytes{1, 2, 3};
    ASSERT_EQ(load_whole_file(path.c_str(), bytes), file_read::ok);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);

    std::FILE* empty = std::fopen((folder + "/empty").c_str(), "wb");
    std::fclose(empty);
    EXPECT_EQ(load_whole_file((folder + "/empty").c_str(), bytes), file_read::ok);
    EXPECT_TRUE(bytes.empty());

    bytes = {1};
    EXPECT_EQ(load_whole_file((folder + "/none").c_str(), bytes), file_read::cannot_open);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(load_whole_file(nullptr, bytes), file_read::cannot_open);
    bytes = {1};
    EXPECT_EQ(load_whole_file(folder.c_str(), bytes), file_read::read_error);  // a folder opens, but does not read
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
