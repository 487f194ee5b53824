// A peer that sends frames without pause: a child process connects to a
// socket and writes a whole run of frames in one go, reading the answers
// (and dropping them) or never reading them. It stays until the test ends.
#pragma once

#include "platform/ipc/Message.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <string>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tevra::ipc::test {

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
    ~Flood()
    {
        if (child_ > 0) {
            kill(-child_, SIGKILL); // the child and the reader it made
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }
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

} // namespace tevra::ipc::test
