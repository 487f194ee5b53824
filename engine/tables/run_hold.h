// The run's hold on its table set: an exclusive advisory lock (flock) on
// every table file from the header check to the end of the run, so that a
// reader (the results viewer) can tell a set being calculated from a
// finished one, and the run does not start while a reader is in the middle
// of the set. Advisory: no byte of the files changes, and programs that do
// not ask are not held up.
#pragma once

#include <string>
#include <vector>

namespace netcalc {

class RunHold {
public:
    RunHold() = default;
    ~RunHold();
    RunHold(const RunHold&) = delete;
    RunHold& operator=(const RunHold&) = delete;

    // Locks the file, waiting for readers that hold it; a file that cannot
    // be opened or locked is left to the run's own open, which reports it.
    void hold(const std::string& path);

private:
    std::vector<int> descriptors_;
};

} // namespace netcalc
