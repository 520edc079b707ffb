// The files the tools write whole: WAV sound, and files that get their name only when complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "capture_checks.h"
#include "partial_file.h"
#include "render_process.h"
#include "wav_writer.h"

namespace fs = std::filesystem;

TEST(wav_writer, WritesTheHeaderAndLittleEndianSamples) {
    scratch_folder folder;
    const fs::path file = folder.path() / "a.wav";
    // The second argument to write counts 16-bit values, so 4 + 2 values make 12 data bytes.
    // 0x1234 checks byte order, and -32768 and 32767 check the ends of the range.
    const int16_t samples[] = {1, -1, 0x1234, -32768, 32767, 0};
    std::string error;
    wav_writer wav;
    ASSERT_TRUE(wav.open(file.string(), 22050, 2, error)) << error;
    ASSERT_TRUE(wav.write(samples, 4, error)) << error;
    ASSERT_TRUE(wav.write(samples + 4, 2, error)) << error;
    ASSERT_TRUE(wav.close(error)) << error;
    EXPECT_EQ(wav.data_bytes(), 12u);

    const std::string bytes = file_bytes(file);
    // The file is a 44-byte header plus 12 data bytes. The RIFF size is the file minus its first 8
    // bytes: 56 - 8 = 48.
    ASSERT_EQ(bytes.size(), 56u);
    EXPECT_EQ(bytes.substr(44), std::string("\x01\x00\xFF\xFF\x34\x12\x00\x80\xFF\x7F\x00\x00", 12));
    wav_contents read;
    ASSERT_TRUE(read_wav(file.string(), read));
    EXPECT_EQ(read.format, 1);
    EXPECT_EQ(read.channels, 2);
    EXPECT_EQ(read.rate, 22050);
    EXPECT_EQ(read.bits, 16);
    EXPECT_EQ(read.data_size, 12u);
    EXPECT_EQ(read.riff_size, 48u);
    // 22050 frames × 2 channels × 2 bytes gives 88200 bytes per second, and one block (a stereo
    // frame) is 4 bytes.
    EXPECT_EQ(bytes.substr(28, 6), std::string("\x88\x58\x01\x00\x04\x00", 6));  // bytes per second, block
}

TEST(wav_writer, NamesAFileItCannotCreate) {
    scratch_folder folder;
    // The folder "missing" is never created, so the file cannot be opened.
    const std::string path = (folder.path() / "missing" / "a.wav").string();
    std::string error;
    wav_writer wav;
    EXPECT_FALSE(wav.open(path, 22050, 2, error));
    EXPECT_NE(error.find("cannot create " + path), std::string::npos) << error;
}

TEST(partial_file, TakesItsNameOnlyWhenCommitted) {
    scratch_folder folder;
    const fs::path done = folder.path() / "done.txt", dropped = folder.path() / "dropped.txt";
    // The final name already holds older content, which must stay until commit replaces it.
    std::ofstream(done) << "older";
    {
        partial_file file(done.string());
        EXPECT_EQ(file.temporary(), done.string() + ".partial");
        std::ofstream(file.temporary()) << "new";
        EXPECT_EQ(file_bytes(done), "older");
        std::string error;
        ASSERT_TRUE(file.commit(error)) << error;
    }
    {
        // This file is destroyed without commit, so neither the final name nor the .partial file
        // should be left.
        partial_file file(dropped.string());
        std::ofstream(file.temporary()) << "half";
    }
    EXPECT_EQ(file_bytes(done), "new");
    EXPECT_FALSE(fs::exists(dropped));
    EXPECT_FALSE(fs::exists(done.string() + ".partial"));
    EXPECT_FALSE(fs::exists(dropped.string() + ".partial"));
}

TEST(partial_file, SaysWhyItCannotTakeItsName) {
    scratch_folder folder;
    const fs::path taken = folder.path() / "taken";
    // A non-empty directory occupies the target name, and the test expects commit to fail with
    // that path in the message.
    fs::create_directories(taken / "inside");
    partial_file file(taken.string());
    std::ofstream(file.temporary()) << "data";
    std::string error;
    EXPECT_FALSE(file.commit(error));
    EXPECT_NE(error.find(taken.string()), std::string::npos) << error;
}
