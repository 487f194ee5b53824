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
        Held,        // every file that is there is held
        Missing,     // a required file is missing, or a file that is there cannot be opened
        Calculating, // the engine still held the set when the wait ran out
    };

    TableSetHold() = default;
    ~TableSetHold();
    TableSetHold(const TableSetHold&) = delete;
    TableSetHold& operator=(const TableSetHold&) = delete;

    // Holds every file of `required` and `optional` (looked up in any letter case), waiting up to
    // `wait` for a calculation that holds one of them to end. An optional file that does not exist
    // is passed over and named in Absent().
    Result Take(const std::vector<std::string>& required, const std::vector<std::string>& optional,
                std::chrono::milliseconds wait);
    Result Take(const std::vector<std::string>& required, std::chrono::milliseconds wait)
    {
        return Take(required, {}, wait);
    }
    void Release();
    // The optional files the last Take found missing, in their order.
    const std::vector<std::string>& Absent() const { return absent_; }

private:
    std::vector<int> descriptors_;
    std::vector<std::string> absent_;
};

} // namespace viewer
