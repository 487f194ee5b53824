// The viewer's hold on a calculated table set while it reads it. The calculation engine holds an
// exclusive advisory lock (flock) on every table file of the set for its whole run; the viewer
// takes a shared one on each, so it never reads a set the engine is writing, and a run started
// while the viewer reads waits until the reading is done. The locks change no byte of the files.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace viewer {

class TableSetHold {
public:
    enum class Result {
        Held,        // every file is there and held
        Missing,     // a file is missing or cannot be opened
        Calculating, // the engine still held the set when the wait ran out
    };

    TableSetHold() = default;
    ~TableSetHold();
    TableSetHold(const TableSetHold&) = delete;
    TableSetHold& operator=(const TableSetHold&) = delete;

    // Holds every file of `paths` (looked up in any letter case), waiting up to `wait` for a
    // calculation that holds one of them to end.
    Result Take(const std::vector<std::string>& paths, std::chrono::milliseconds wait);
    void Release();

private:
    std::vector<int> descriptors_;
};

} // namespace viewer
