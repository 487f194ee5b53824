// Peers that flood an endpoint, each a child process that stays until the
// test ends: Flood connects once and writes a whole run of frames in one go,
// reading the answers (and dropping them) or never reading them;
// ConnectionFlood opens connections as fast as it can, sends one frame on
// each and never reads, keeping many of them open.
#pragma once

#include "platform/ipc/Message.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <string>

#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tevra::ipc::test {

// Kills a child process and its own children when the test ends.
inline void KillChild(pid_t child)
{
    if (child > 0) {
        kill(-child, SIGKILL);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
}

class Flood {
public:
    Flood(const QString& path, const Message& message, int frames, bool readsAnswers)
    {
        // Made before the fork: the child allocates nothing.
        std::string run;
        const std::string frame = EncodeFrame(message);
        run.reserve(frame.size() * static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i)
            run += frame;
        const QByteArray name = QFile::encodeName(path);
        child_ = fork();
        if (child_ == 0)
            Run(name.constData(), run, readsAnswers);
    }
    ~Flood() { KillChild(child_); } // the child and the reader it made
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;

private:
    [[noreturn]] static void Run(const char* name, const std::string& run, bool readsAnswers)
    {
        setpgid(0, 0);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, name, sizeof address.sun_path - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            _exit(1);
        if (readsAnswers && fork() == 0) {
            char buffer[4096];
            while (read(fd, buffer, sizeof buffer) > 0) {}
            _exit(0);
        }
        for (std::size_t sent = 0; sent < run.size();) {
            const ssize_t wrote = send(fd, run.data() + sent, run.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0)
                _exit(1);
            sent += static_cast<std::size_t>(wrote);
        }
        for (;;)
            pause();
    }

    pid_t child_ = -1;
};

class ConnectionFlood {
public:
    // At most this many of its connections are open at once; the oldest is closed for a new one.
    static constexpr int kMaxKeptOpen = 900;

    ConnectionFlood(const QString& path, const Message& message)
    {
        const std::string frame = EncodeFrame(message);
        const QByteArray name = QFile::encodeName(path);
        child_ = fork();
        if (child_ == 0)
            Run(name.constData(), frame);
    }
    ~ConnectionFlood() { KillChild(child_); }
    ConnectionFlood(const ConnectionFlood&) = delete;
    ConnectionFlood& operator=(const ConnectionFlood&) = delete;

private:
    [[noreturn]] static void Run(const char* name, const std::string& frame)
    {
        setpgid(0, 0);
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, kMaxKeptOpen + 64);
        setrlimit(RLIMIT_NOFILE, &files);
        const int keep = static_cast<int>(std::min<rlim_t>(kMaxKeptOpen, files.rlim_cur - 32));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, name, sizeof address.sun_path - 1);
        int kept[kMaxKeptOpen] = {}; // a ring of the connections kept open; the child allocates nothing
        for (long made = 0;; ++made) {
            int& slot = kept[made % keep];
            if (made >= keep)
                close(slot);
            slot = socket(AF_UNIX, SOCK_STREAM, 0);
            if (connect(slot, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                send(slot, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    }

    pid_t child_ = -1;
};

} // namespace tevra::ipc::test
