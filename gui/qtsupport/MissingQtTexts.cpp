// Qt's texts its Russian catalogue lacks (see MissingQtTexts.h).
#include "gui/qtsupport/MissingQtTexts.h"

#include <cstring>
#include <span>
#include <string_view>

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

// The paper sizes of the print dialog's page settings (QPageSize::name): the envelopes and the
// postcards. The rest are the formats' own names (Letter, Legal, JIS B5, ...), which Russian
// printing keeps as they are.
constexpr MissingText kPaperTexts[] = {
    {"QPageSize", "Postcard", "Открытка"},
    {"QPageSize", "Double Postcard", "Двойная открытка"},
};
constexpr const char* kPaperContext = "QPageSize";
constexpr std::string_view kEnvelope = "Envelope ";

QString Lookup(std::span<const MissingText> texts, const char* context, const char* sourceText)
{
    for (const MissingText& text : texts) {
        if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.source) == 0)
            return QString::fromUtf8(text.russian);
    }
    return {};
}

} // namespace

QString MissingQtTexts::translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                                  int /*n*/) const
{
    if (context == nullptr || sourceText == nullptr)
        return {};
    const std::string_view source(sourceText);
    // "Envelope C5", "Envelope DL", "Envelope US 10", ...: the envelope's name after the word.
    if (std::strcmp(context, kPaperContext) == 0 && source.starts_with(kEnvelope))
        return QStringLiteral("Конверт ") + QString::fromUtf8(source.substr(kEnvelope.size()));
    QString russian = Lookup(kMissingTexts, context, sourceText);
    return russian.isNull() ? Lookup(kPaperTexts, context, sourceText) : russian;
}

} // namespace tevra::gui
