// A controller in a process of its own, sending requests on real sockets the
// way launcherctl does (a connection of its own for each), and what became of
// them: answered, left unanswered after the connect, or refused at the connect.
#pragma once

#include "Flood.h"
#include "platform/ipc/Message.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tevra::ipc::test {

// What became of a controller's requests, each sent on a connection of its own.
struct ControllerCounts {
    int answered = 0;
    // Of those, answered 0 (not handled).
    int answeredZero = 0;
    // Connected, and then closed or left without an answer.
    int unanswered = 0;
    // The connect itself refused: the system's queue of connections stayed full.
    int refused = 0;
};

// A controller in a process of its own: sends `requests` frames `gapMs` apart, each on a
// connection of its own, and hands back what became of them. Its waits are long, for a busy
// machine: a connect or an answer that does not come in a minute is a fault.
class ControllerProcess {
public:
    ControllerProcess(const QString& path, const Message& message, int requests, int gapMs)
    {
        const std::string frame = EncodeFrame(message);
        const QByteArray name = QFile::encodeName(path);
        int results[2];
        if (pipe(results) != 0)
            return;
        child_ = fork();
        if (child_ == 0) {
            close(results[0]);
            const ControllerCounts counts = Run(name.constData(), frame, requests, gapMs);
            [[maybe_unused]] auto written = write(results[1], &counts, sizeof counts);
            _exit(0);
        }
        close(results[1]);
        results_ = results[0];
    }
    ~ControllerProcess()
    {
        KillChild(child_);
        if (results_ >= 0)
            close(results_);
    }
    ControllerProcess(const ControllerProcess&) = delete;
    ControllerProcess& operator=(const ControllerProcess&) = delete;

    // The counts, once the controller has sent every request.
    std::optional<ControllerCounts> Counts()
    {
        pollfd entry{results_, POLLIN, 0};
        ControllerCounts counts;
        if (results_ < 0 || poll(&entry, 1, 0) != 1 || read(results_, &counts, sizeof counts) != sizeof counts)
            return std::nullopt;
        return counts;
    }

private:
    static ControllerCounts Run(const char* name, const std::string& frame, int requests, int gapMs)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, name, sizeof address.sun_path - 1);
        const timeval minute{60, 0};
        ControllerCounts counts;
        for (int i = 0; i < requests; ++i) {
            if (i > 0)
                usleep(static_cast<useconds_t>(gapMs) * 1000);
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &minute, sizeof minute); // the connect's wait
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &minute, sizeof minute);
            int connected = -1;
            do {
                connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            } while (connected != 0 && errno == EINTR);
            if (connected != 0) {
                ++counts.refused;
                close(fd);
                continue;
            }
            char answer[kAckSize];
            std::size_t got = 0;
            if (send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size())) {
                for (ssize_t part = 1; got < kAckSize && part > 0;) {
                    part = recv(fd, answer + got, kAckSize - got, 0);
                    if (part > 0)
                        got += static_cast<std::size_t>(part);
                    else if (part < 0 && errno == EINTR)
                        part = 1;
                }
            }
            ++(got == kAckSize ? counts.answered : counts.unanswered);
            if (got == kAckSize && DecodeAck(std::string_view(answer, kAckSize)) == 0)
                ++counts.answeredZero;
            close(fd);
        }
        return counts;
    }

    pid_t child_ = -1;
    int results_ = -1;
};

} // namespace tevra::ipc::test
