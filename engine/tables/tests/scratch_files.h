// Files the table tests write and read back in GoogleTest's temporary
// directory: one set of helpers for every test file, so that the files can
// share a translation unit (a unity build) without two helpers of one name.
#pragma once

#include "tools/testsupport/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace netcalc::test {

// The path of <name> in the test program's temporary directory.
inline std::string tempPath(const std::string& name)
{
    return (std::filesystem::path(::testing::TempDir()) / name).string();
}

// Replaces the file's contents with the bytes.
inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The file's bytes; throws naming the path when it cannot be read.
inline std::string readFile(const std::string& path)
{
    return tevra::testing::readWholeFile(path);
}

} // namespace netcalc::test
