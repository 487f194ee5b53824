// The run's log "protocol" and the console lines. Every log line is written
// like a list-directed record: a leading blank, then its items; a text item
// stands as it is, an integer item is right-justified in kLogIntegerWidth
// characters. Lines end with "\n", in the log and on the console alike.
// Lines are gathered and written in large pieces; what is pending goes to
// the file on closing, when the log is destroyed (also while an exception
// unwinds), and before a signal ends the process (fatal_exit_flush.h), so
// no way out of a run loses a line already logged.
#pragma once

#include "engine/tables/fatal_exit_flush.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace netcalc {

inline constexpr int kLogIntegerWidth = 6;
inline constexpr char kLineEnd = '\n';

// Room for a right-justified number: any int64_t with blanks before it.
using JustifiedNumber = std::array<char, 24>;

// Writes `number` right-justified in a field of `width` characters (wider
// when it needs more; no wider than `out`) into `out` and returns what it
// wrote. The log writes its numbers so, in place: they are many, and none
// needs the heap. Inline, so that a caller's constant width folds in.
inline std::string_view rightJustified(int64_t number, size_t width, JustifiedNumber& out)
{
    std::array<char, 24> digits;
    const auto count =
        static_cast<size_t>(std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr - digits.data());
    const size_t blanks = count < width ? std::min(width, out.size()) - count : 0;
    std::fill_n(out.begin(), blanks, ' ');
    std::copy_n(digits.begin(), count, out.begin() + static_cast<std::ptrdiff_t>(blanks));
    return std::string_view(out.data(), blanks + count);
}

// One item of a log line, made in the call of `Protocol::line` and gone
// with it: a text item is a view of the caller's text (which lives to the
// end of the call), a number is written into the item itself. Not copied,
// so a view never outlives what it shows.
class LogItem {
public:
    LogItem(std::string_view text) : text_(text) {}
    LogItem(const std::string& text) : text_(text) {}
    LogItem(const char* text) : text_(text) {}
    LogItem(int64_t number);
    LogItem(int number) : LogItem(static_cast<int64_t>(number)) {}
    LogItem(int16_t number) : LogItem(static_cast<int64_t>(number)) {}
    LogItem(const LogItem&) = delete;
    LogItem& operator=(const LogItem&) = delete;
    std::string_view text() const { return text_; }

private:
    JustifiedNumber digits_{};
    std::string_view text_;
};

class Protocol : private PendingWritesOwner {
public:
    Protocol();
    ~Protocol() override;
    Protocol(const Protocol&) = delete;
    Protocol& operator=(const Protocol&) = delete;

    // Creates (or rewrites) the log file; throws FatalFileError on failure.
    void open(const std::string& path);
    // Writes the pending lines and closes the file; throws FatalFileError
    // when the file refuses them.
    void close();
    // Lines written while no file is open are kept in memory only (tests).
    void line(std::initializer_list<LogItem> items);
    // Everything written so far during this run, for tests.
    const std::string& written() const { return written_; }
    // The consumers a heat model reported as not computable from their
    // inputs, each once, in the order first reported. The run's finish turns
    // them into error code 4.
    void noteConsumerNotComputable(const std::string& name);
    const std::vector<std::string>& consumersNotComputable() const { return notComputable_; }

private:
    void writePendingBeforeExit() noexcept override;
    // Writes the pending lines; false (errno set) when the file refuses them.
    bool writePending() noexcept;

    int fd_ = -1;
    std::string path_;
    // Every line of this run; the lines from `inFile_` on are not yet in the
    // file (a log line is written once, into this text only).
    std::string written_;
    std::size_t inFile_ = 0;
    std::vector<std::string> notComputable_;
};

// One line on standard output (code page 866 text).
void consoleLine(std::string_view text);

} // namespace netcalc
