// The run's own files: "childs" is made empty and never written, and neither it nor the log is
// opened when it is no regular file (a FIFO with no reader, which would hold a blocking open, or
// a folder).
#include "engine/tables/protocol_log.h"
#include "engine/tables/run_errors.h"
#include "engine/tables/run_files.h"
#include "engine/tables/tests/scratch_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

namespace netcalc {
namespace {

using test::readFile;
using test::writeFile;

TEST(RunFiles, ChildsIsMadeEmptyAndKeepsWhatItHolds)
{
    const tevra::testing::TempDir scratch;
    const std::string childs = scratch.file("childs");
    touchChildsFile(childs);
    EXPECT_EQ(readFile(childs), "");
    writeFile(childs, "kept");
    touchChildsFile(childs);
    EXPECT_EQ(readFile(childs), "kept");
}

TEST(RunFiles, WhatIsNoRegularFileIsRefusedAtOnce)
{
    const tevra::testing::TempDir scratch;
    const std::string fifo = scratch.file("fifo"), folder = scratch.file("folder");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    const std::function<void(const std::string&)> opens[] = {
        [](const std::string& path) { touchChildsFile(path); },
        [](const std::string& path) { Protocol().open(path); },
    };
    for (const auto& open : opens) {
        for (const std::string& path : {fifo, folder}) {
            SCOPED_TRACE(path);
            try {
                open(path);
                ADD_FAILURE() << "opened";
            } catch (const FatalFileError& error) {
                EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
            }
        }
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

} // namespace
} // namespace netcalc
