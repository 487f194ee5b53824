// A temporary directory for one test, removed afterwards.
#pragma once

#include "platform/bytes/TemporaryDirectory.h"

#include <fstream>
#include <string>

namespace tevra::testing {

class TempDir : public TemporaryDirectory {
public:
    TempDir() : TemporaryDirectory("tevra-test-") {}

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path() / name, std::ios::binary) << bytes;
    }
};

} // namespace tevra::testing
