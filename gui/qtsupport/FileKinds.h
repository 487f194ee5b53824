// The kinds of the programs' own files, as the type column of a file dialog names them. Qt takes
// a file's type from the system's list of file kinds, which knows none of these: a scheme was
// listed as "Неизвестно", the same as any file nobody knows.
#pragma once

#include <QString>

namespace tevra::gui {

// The kind of the file `path` names when it is one of the programs' own files (by its extension, in any
// letter case); empty otherwise.
QString ProgramFileKind(const QString& path);

} // namespace tevra::gui
