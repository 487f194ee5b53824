// The main laying method of a line along a way: the method most of its
// sections use, counted by the first letter of each section's laying text.
#pragma once

#include <string>

namespace viewer {

class LayingCount {
public:
    // Counts one section's laying text (code page 1251).
    void Add(const std::string& laying);
    // The result after the sections counted so far (UTF-8); empty before
    // the first section.
    std::string MainMethod() const;

private:
    int channel_ = 0;     // К...
    int aboveGround_ = 0; // H... (Latin) or На...
    int channelless_ = 0; // Б...
    int sections_ = 0;
};

} // namespace viewer
