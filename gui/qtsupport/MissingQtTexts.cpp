// Qt's texts its Russian catalogue lacks (see MissingQtTexts.h).
#include "gui/qtsupport/MissingQtTexts.h"

#include <cstring>

namespace tevra::gui {

namespace {

struct MissingText {
    const char* context;
    const char* source;
    const char* russian;
};

// The file list's type column (QAbstractFileIconProvider::type) on this platform: a folder, the
// root of a file system, a symbolic link, a file whose kind is not known.
constexpr MissingText kMissingTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "Папка"},       {"QAbstractFileIconProvider", "Drive", "Диск"},
    {"QAbstractFileIconProvider", "Shortcut", "Ярлык"},     {"QAbstractFileIconProvider", "File", "Файл"},
    {"QAbstractFileIconProvider", "Unknown", "Неизвестно"},
};

} // namespace

QString MissingQtTexts::translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                                  int /*n*/) const
{
    if (context == nullptr || sourceText == nullptr)
        return {};
    for (const MissingText& text : kMissingTexts) {
        if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.source) == 0)
            return QString::fromUtf8(text.russian);
    }
    return {};
}

} // namespace tevra::gui
