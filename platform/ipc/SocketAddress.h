// The address of a Unix-domain socket file, for binding and connecting.
#pragma once

#include <QString>

#include <optional>

#include <sys/un.h>

namespace tevra::ipc {

// Nothing when the path does not fit the address (about 108 bytes).
std::optional<sockaddr_un> SocketAddress(const QString& path);

} // namespace tevra::ipc
