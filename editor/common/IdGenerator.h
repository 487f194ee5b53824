// Entity identifiers: 64-bit numbers made of the date and time digits plus a
// repeat counter. Used for ShapeID, every EntityID and fragment names. (The
// names of a save's temporary files are random: editor/data/journal.)
//
// The plain identifier is the last three digits of the year, then month, day,
// hour, minute, second (two digits each) and millisecond (three digits):
// 13 December 2026, 20:38:41.123 gives 0261213203841123. Further identifiers
// within the same millisecond are those digits followed by 0, 1, ..., 1000.
// No identifier repeats within a run: once the 1001 repeats of a millisecond
// are used up, or when the clock is not ahead of the last millisecond used
// (it stepped back), the generator carries on from the next millisecond.
// Identifiers are unique, not increasing: a repeat is ten or more times
// larger than a plain identifier.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace tevra {

struct ClockReading {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

using IdClock = std::function<ClockReading()>;

// One generator: what it issued last, and its clock.
class IdGenerator {
public:
    // An empty clock is the local-time clock.
    explicit IdGenerator(IdClock clock = {}) : clock_(std::move(clock)) {}

    int64_t Generate();

private:
    ClockReading Read() const;

    IdClock clock_;
    std::optional<ClockReading> lastMillisecond_; // the millisecond of the last identifier
    int repeat_ = -1;                             // -1: only the plain identifier issued
};

// The program's generator (CommonState.h): a new identifier.
int64_t GenerateID();

// The local time now.
ClockReading readLocalClock();

} // namespace tevra
