// The process's file size limit (`ulimit -f`, `prlimit --fsize`) lowered while an object lives, so
// that a test meets a write refused part-way (a full disk refuses it the same way): every write of
// the process past the limit fails with EFBIG. The programs ignore the signal the kernel sends for
// such a write from their start (platform/process/FileSizeSignal.h); the limit here ignores it too
// while it lives, so that the test process meets the refused write as the programs do.
#pragma once

#include <csignal>

#include <sys/resource.h>

namespace tevra::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        keptSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &kept_);
        rlimit limited = kept_;
        limited.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &kept_);
        std::signal(SIGXFSZ, keptSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

private:
    rlimit kept_{};
    void (*keptSignal_)(int) = SIG_DFL;
    bool active_ = false;
};

} // namespace tevra::testing
