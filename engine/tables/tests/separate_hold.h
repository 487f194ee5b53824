// A hold on table files taken the way a run takes it (openHeldTableFile), kept on descriptors of
// its own and not worked on: the tests' second process holds a table set with it, as netcalc
// does, without running a calculation.
#pragma once

#include "engine/tables/run_errors.h"
#include "engine/tables/run_hold.h"

#include <memory>
#include <string>
#include <vector>

namespace netcalc {

class RunHold {
public:
    // Locks the file, waiting for readers that hold it; a file that cannot be opened or is no
    // regular file is not held, as the run's own open would report it.
    void hold(const std::string& path)
    {
        try {
            if (auto file = openHeldTableFile(path, FileAccess::ReadOnly))
                files_.push_back(std::move(file));
        } catch (const FatalFileError&) {}
    }

private:
    std::vector<std::unique_ptr<DiskTableFile>> files_; // closing a file drops its lock
};

} // namespace netcalc
