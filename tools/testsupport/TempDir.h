// A temporary directory for one test, removed afterwards.
#pragma once

#include "platform/bytes/TemporaryDirectory.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace tevra::testing {

class TempDir : public TemporaryDirectory {
public:
    TempDir() : TemporaryDirectory("tevra-test-") {}

    // The path of the file `name` in the folder.
    std::string file(const std::string& name) const { return (path() / name).string(); }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path() / name, std::ios::binary) << bytes;
    }

    // A one-byte file at `relative` ("Sub/NAME.DBF"), its directories made as needed.
    void touch(const std::string& relative) const
    {
        const std::filesystem::path file = path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
};

} // namespace tevra::testing
