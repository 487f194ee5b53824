// Where the local sockets of the programs live: one directory per user
// (the user's runtime directory, or a private folder under the temporary
// directory), so that no other user can reach or replace them.
#pragma once

#include <QString>

#include <cstdint>

namespace tevra::ipc {

// The user's socket directory, created with owner-only access when missing.
// Empty when it, or a folder above it, is not this user's alone (another
// user owns it or may write to it): the reason, naming the folder, goes to
// the error output, and no socket is made or looked for there.
QString SocketDirectory();

// The socket of a program's message endpoint. Peers name an endpoint by a
// 32-bit number where the old protocol had a window handle or a thread id;
// a program's main endpoint is numbered with its process id. Empty without
// a socket directory (and so are the hand-off paths).
QString EndpointSocketPath(std::uint32_t endpoint);

// The hand-off socket of a program: named after the program's full path
// followed by `suffix`, so every start from the same path finds the same
// socket and copies at other paths do not.
QString HandOffSocketPath(const QString& programPath, const QString& suffix);

} // namespace tevra::ipc
