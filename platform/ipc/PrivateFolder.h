// A folder only this user can change: the place of the local sockets. A
// folder that another user owns, or that others may write to, could have the
// sockets in it replaced or moved away; such a folder is refused.
#pragma once

#include <QString>

namespace tevra::ipc {

// Makes `folder` (created owner-only when missing) ready to hold this user's
// sockets: it must be a real folder, not a symbolic link, owned by this user
// and writable by nobody else, and every folder above it must be owned by
// this user or by the system's administrator and be writable by nobody else
// unless it is sticky (in a sticky folder, such as /tmp, only an entry's
// owner may rename or remove it). Returns an empty text when it is ready,
// otherwise why not, naming the folder at fault.
QString MakePrivateFolder(const QString& folder);

} // namespace tevra::ipc
