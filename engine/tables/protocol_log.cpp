// The log "protocol" and console output of the engine.
#include "engine/tables/protocol_log.h"

#include "engine/tables/run_errors.h"
#include "engine/tables/run_files.h"
#include "platform/process/StandardOutput.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace netcalc {
namespace {

// Lines gathered before a write: a run's whole log is a few kilobytes.
constexpr size_t kPendingLimit = 64 * 1024;

bool writeAll(int fd, const char* bytes, size_t length) noexcept
{
    size_t done = 0;
    while (done < length) {
        const ssize_t put = ::write(fd, bytes + done, length - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

} // namespace

LogItem::LogItem(int64_t number) : text_(rightJustified(number, kLogIntegerWidth, digits_)) {}

Protocol::Protocol()
{
    joinList();
}

Protocol::~Protocol()
{
    BufferUpdate update;
    leaveList();
    if (fd_ < 0)
        return;
    if (!writePending()) {
        std::fprintf(stderr, "netcalc: fatal file error: cannot write the log file %s: %s\n", path_.c_str(),
                     std::strerror(errno));
        noteWritesLost();
    }
    ::close(fd_);
}

bool Protocol::writePending() noexcept
{
    if (fd_ < 0 || inFile_ == written_.size())
        return true;
    const bool written = writeAll(fd_, written_.data() + inFile_, written_.size() - inFile_);
    inFile_ = written_.size();
    return written;
}

void Protocol::writePendingBeforeExit() noexcept
{
    writePending();
}

void Protocol::open(const std::string& path)
{
    close();
    BufferUpdate update;
    // Not through another user's link, not into a FIFO (run_files.h).
    fd_ = openRunFile(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, "the log file");
    path_ = path;
    written_.clear();
    written_.reserve(kPendingLimit); // a run's whole log, without regrowing
    inFile_ = 0;
    notComputable_.clear();
}

void Protocol::close()
{
    if (fd_ < 0)
        return;
    bool written = false;
    int error = 0;
    {
        BufferUpdate update;
        written = writePending();
        error = errno;
        ::close(fd_);
        fd_ = -1;
    }
    if (!written)
        throw FatalFileError("cannot write the log file " + path_ + ": " + std::strerror(error));
}

void Protocol::line(std::initializer_list<LogItem> items)
{
    bool written = true;
    {
        // The pending lines are the end of `written_`, which a signal may
        // write out: it waits while the text grows.
        BufferUpdate update;
        // The line is made at its full length at once and its items copied
        // in: one growth of the text instead of an append per item.
        size_t length = 2; // the leading blank and the line end
        for (const LogItem& item : items)
            length += item.text().size();
        const size_t start = written_.size();
        written_.resize(start + length);
        char* out = written_.data() + start;
        *out++ = ' ';
        for (const LogItem& item : items) {
            const std::string_view text = item.text();
            if (!text.empty())
                std::memcpy(out, text.data(), text.size());
            out += text.size();
        }
        *out = kLineEnd;
        if (fd_ < 0) {
            inFile_ = written_.size(); // kept in memory only
            return;
        }
        if (written_.size() - inFile_ >= kPendingLimit)
            written = writePending();
    }
    if (!written)
        throw FatalFileError("cannot write the log file " + path_ + ": " + std::strerror(errno));
}

void Protocol::noteConsumerNotComputable(const std::string& name)
{
    if (std::find(notComputable_.begin(), notComputable_.end(), name) == notComputable_.end())
        notComputable_.push_back(name);
}

void consoleLine(std::string_view text)
{
    std::string line(text);
    line += kLineEnd;
    std::fwrite(line.data(), 1, line.size(), stdout);
    // Out at once, in order with the messages on standard error; a line refused here keeps its
    // reason for the program's end, which says it.
    tevra::FlushStandardOutput();
}

} // namespace netcalc
