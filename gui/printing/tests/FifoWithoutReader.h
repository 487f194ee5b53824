// A FIFO that nobody reads, as a print target, for the tests of both programs that a print into
// it is refused at once. Opening such a FIFO to write waits until a reader comes, for ever in a
// program that nobody helps: so that a faulty print comes back (and the test fails) instead of
// hanging, a thread of the test stands ready as that reader and records whether anything but the
// test itself opened the FIFO.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <thread>

namespace tevra::gui::testing {

class FifoWithoutReader {
public:
    explicit FifoWithoutReader(std::filesystem::path path) : path_(std::move(path))
    {
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        if (made_)
            reader_ = std::thread([this] { waitForAWriter(); });
    }
    ~FifoWithoutReader() { release(); }
    FifoWithoutReader(const FifoWithoutReader&) = delete;
    FifoWithoutReader& operator=(const FifoWithoutReader&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool made() const { return made_; }

    // Whether anything opened the FIFO to write before release(): a print that did.
    bool openedByAWriter()
    {
        release();
        return openedByAWriter_;
    }

private:
    // Stands ready as the reader, again after each writer (a faulty program may open the FIFO
    // more than once), and takes whatever is written, until the test releases it.
    void waitForAWriter()
    {
        while (!released_) {
            const int descriptor = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
            if (!released_)
                openedByAWriter_ = true;
            if (descriptor < 0)
                break;
            char buffer[4096];
            while (::read(descriptor, buffer, sizeof buffer) > 0) {}
            ::close(descriptor);
        }
        finished_ = true;
    }

    // Ends the reader's wait with a writer of the test's own, once the reader is in its open (a
    // writer that does not wait is refused until then) or has finished.
    void release()
    {
        if (!reader_.joinable())
            return;
        released_ = true;
        while (!finished_) {
            const int descriptor = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (descriptor >= 0) {
                ::close(descriptor);
                break;
            }
            if (errno != ENXIO)
                break;
            std::this_thread::yield();
        }
        reader_.join();
    }

    std::filesystem::path path_;
    bool made_ = false;
    std::atomic<bool> released_{false};
    std::atomic<bool> openedByAWriter_{false};
    std::atomic<bool> finished_{false};
    std::thread reader_;
};

} // namespace tevra::gui::testing
