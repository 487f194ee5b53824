// The kinds of the programs' own files (see FileKinds.h).
#include "gui/qtsupport/FileKinds.h"

#include <QFileInfo>

#include <array>

namespace tevra::gui {

namespace {

// One row of the table: an extension without its dot, as QFileInfo::suffix gives it, and its kind
// as UTF-8 text.
struct FileKind {
    const char* extension;
    const char* kind;
};

constexpr std::array<FileKind, 6> kProgramFileKinds{{
    {"wgrf", "Схема Тевра"},
    {"grf", "Схема Тевра для DOS"},
    {"dbf", "Таблица dBASE"},
    {"cdx", "Индекс таблицы dBASE"},
    {"prn", "Результаты расчета"},
    {"stg", "Настройки программы"},
}};

} // namespace

// suffix() is the text after the last dot, so "a.b.WGRF" gives "WGRF", which matches "wgrf" in any
// case; a name without a dot gives an empty suffix and no kind.
QString ProgramFileKind(const QString& path)
{
    const QString extension = QFileInfo(path).suffix();
    for (const FileKind& known : kProgramFileKinds) {
        if (extension.compare(QLatin1String(known.extension), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(known.kind);
    }
    return {};
}

} // namespace tevra::gui
