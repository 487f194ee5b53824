// Files the table tests write and read back, each test in a folder of its own
// (tools/testsupport/TempDir.h): one set of helpers for every test file, so that
// the files can share a translation unit (a unity build) without two helpers of
// one name.
#pragma once

#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <fstream>
#include <string>

namespace netcalc::test {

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
