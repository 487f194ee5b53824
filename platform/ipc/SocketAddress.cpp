// The address of a Unix-domain socket file (see SocketAddress.h).
#include "SocketAddress.h"

#include <QFile>

#include <algorithm>

#include <sys/socket.h>

namespace tevra::ipc {

std::optional<sockaddr_un> SocketAddress(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    // The path and its closing zero byte must fit.
    if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) >= sizeof address.sun_path)
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    return address;
}

} // namespace tevra::ipc
