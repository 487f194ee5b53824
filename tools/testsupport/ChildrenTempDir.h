// A temporary directory for one test that the processes it starts meanwhile (a death test's
// child, a program under test) take as their own temporary directory: TMPDIR names it while it
// lives. What they make there and leave behind, ending with _Exit or killed, goes with it.
#pragma once

#include "tools/testsupport/TempDir.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace tevra::testing {

class ChildrenTempDir : public TempDir {
public:
    ChildrenTempDir()
    {
        if (const char* before = std::getenv("TMPDIR"))
            before_ = before;
        ::setenv("TMPDIR", path().c_str(), 1);
    }
    ~ChildrenTempDir()
    {
        if (before_)
            ::setenv("TMPDIR", before_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    ChildrenTempDir(const ChildrenTempDir&) = delete;
    ChildrenTempDir& operator=(const ChildrenTempDir&) = delete;

private:
    std::optional<std::string> before_;
};

} // namespace tevra::testing
