// The entity identifier generator.
#include "editor/common/IdGenerator.h"

#include "editor/common/CommonState.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

namespace tevra {

namespace {

// Repeats run from 0 to kMaxRepeat inclusive, 1001 per millisecond.
constexpr int kMaxRepeat = 1000;

// The 16 digits of a clock reading as a number.
int64_t plainId(const ClockReading& t)
{
    // Only the year's last three digits are kept, so 2026 contributes 026 and the whole fits in 16
    // digits.
    int64_t id = t.year % 1000;
    id = id * 100 + t.month;
    id = id * 100 + t.day;
    id = id * 100 + t.hour;
    id = id * 100 + t.minute;
    id = id * 100 + t.second;
    id = id * 1000 + t.millisecond;
    return id;
}

// The plain digits followed by the decimal text of the repeat counter.
int64_t repeatedId(const ClockReading& t, int repeat)
{
    // The plain identifier is shifted left by as many decimal places as the counter has digits,
    // and the counter fills them: repeat 7 gives plain*10+7, repeat 1000 gives plain*10000+1000.
    const std::string digits = std::to_string(repeat);
    int64_t id = plainId(t);
    for (size_t i = 0; i < digits.size(); ++i) {
        id *= 10;
    }
    return id + repeat;
}

ClockReading nextMillisecond(const ClockReading& t)
{
    using namespace std::chrono;
    // One millisecond is added through the calendar types, so carries reach second, day, month and
    // year: 31 Dec 2026 23:59:59.999 becomes 1 Jan 2027 00:00:00.000.
    const sys_days date{year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)}};
    const auto next = date + hours{t.hour} + minutes{t.minute} + seconds{t.second} + milliseconds{t.millisecond + 1};
    const auto nextDate = floor<days>(next);
    const year_month_day ymd{nextDate};
    const hh_mm_ss<milliseconds> time{next - nextDate};
    return ClockReading{static_cast<int>(ymd.year()),
                        static_cast<int>(static_cast<unsigned>(ymd.month())),
                        static_cast<int>(static_cast<unsigned>(ymd.day())),
                        static_cast<int>(time.hours().count()),
                        static_cast<int>(time.minutes().count()),
                        static_cast<int>(time.seconds().count()),
                        static_cast<int>(time.subseconds().count())};
}

} // namespace

ClockReading readLocalClock()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The milliseconds come from the same reading of now as the seconds, so both fields describe
    // one instant.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return ClockReading{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,           local.tm_hour,
                        local.tm_min,         local.tm_sec,     static_cast<int>(millis)};
}

ClockReading IdGenerator::Read() const
{
    // An injected clock replaces the local time, so tests can fix the readings.
    return clock_ ? clock_() : readLocalClock();
}

int64_t IdGenerator::Generate()
{
    const ClockReading now = Read();
    // A fresh millisecond only when the reading's plain identifier is larger than the last one's;
    // an equal or earlier reading (the clock stepped back) falls through to the repeats.
    if (!lastMillisecond_ || plainId(now) > plainId(*lastMillisecond_)) {
        lastMillisecond_ = now;
        repeat_ = -1;
        return plainId(now);
    }
    // Repeats count against the last millisecond used, not against the current reading.
    if (repeat_ < kMaxRepeat) {
        ++repeat_;
        return repeatedId(*lastMillisecond_, repeat_);
    }
    // Repeats exhausted: the next millisecond becomes the last used, and later calls whose clock
    // is behind it repeat that one.
    lastMillisecond_ = nextMillisecond(*lastMillisecond_);
    repeat_ = -1;
    return plainId(*lastMillisecond_);
}

int64_t GenerateID()
{
    // The installed common state's generator, or the fallback one where none is installed.
    return ProgramCommonState::Current().ids.Generate();
}

} // namespace tevra
