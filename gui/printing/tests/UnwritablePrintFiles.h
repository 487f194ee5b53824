// Print files that open but do not take the print, for the tests of both programs that check a
// print which did not come out is said: the device that is always full, and a file on disk that
// takes no byte (the process's file size limit set to 0 while the print runs, as a full disk
// would refuse it). The programs ignore the signal the kernel sends for a write past the limit
// from their start (platform/process/FileSizeSignal.h); a test process that prints under the
// limit calls the same IgnoreFileSizeSignal where it starts its application, or the write kills it.
#pragma once

#include "tools/testsupport/FileSizeLimit.h"

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

namespace tevra::gui::testing {

// While it lives, no file of the process grows past its size: a write past it fails.
using tevra::testing::FileSizeLimit;

struct UnwritablePrintFile {
    QString file;
    // Printed with the file size limit at 0 (FileSizeLimit), so that the file takes no byte.
    bool takesNoByte = false;
};

// "/dev/full", and a file in `directory` that takes no byte.
inline std::vector<UnwritablePrintFile> UnwritablePrintFiles(const std::filesystem::path& directory)
{
    return {{QStringLiteral("/dev/full"), false},
            {QString::fromStdString((directory / "takes-nothing.pdf").string()), true}};
}

} // namespace tevra::gui::testing
