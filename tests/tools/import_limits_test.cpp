// A model that would keep q3d-import busy without end, or make it reserve more memory than there is,
// stops with a message.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>

#include "tool_run.h"

TEST(q3d_import_limits, AModelThatKeepsTheReaderWaitingStopsAtTheTimeLimit) {
    scratch_folder folder;
    // A pipe nobody writes to: opening it waits for ever.
    ASSERT_EQ(mkfifo((folder / "stuck.obj").c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    const run_result run = run_program(Q3D_IMPORT, folder / "stuck.obj" + " -o " + folder / "x --time-limit 1");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(folder / "stuck.obj" + ": gave up after 1 s"), std::string::npos) << run.output;
    EXPECT_LT(seconds, 30.0);
}

TEST(q3d_import_limits, AModelThatAsksForTooMuchMemoryIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves terabytes of address space: there q3d-import runs without a memory limit";
#endif
    scratch_folder folder;
    // An OFF file announcing two thousand million faces of which it holds none.
    const run_result run = run_program(Q3D_IMPORT, "/usr/share/assimp/models/invalid/OutOfMemory.off -o " + folder / "x --memory-limit 1024");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("OutOfMemory.off: std::bad_alloc (the model asks for more than the 1024 MB"), std::string::npos)
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "x.Q3D"));
}
