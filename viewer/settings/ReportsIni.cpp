// Reading and writing "reports.ini" (see ReportsIni.h).
#include "ReportsIni.h"

#include "platform/codepage/CodePage.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/IniValues.h"

namespace viewer {

namespace {

// Section and key names are written as UTF-8 literals and converted to code page 1251 bytes, so
// they compare equal to the file's own bytes.
std::string Ansi(const char* utf8)
{
    return tevra::fromUtf8(tevra::CodePage::Ansi1251, utf8);
}

struct Keys {
    std::string header = Ansi("Заголовок");
    std::string alignment = Ansi("Выравнивание для столбцов");
    std::string fixedColumns = Ansi("Количество фиксированных столбцов");
};

} // namespace

bool ReadReportLayouts(const std::filesystem::path& path, ReportLayouts& layouts)
{
    const tevra::IniReadResult read = tevra::readIniFile(path);
    if (!read.error.empty())
        return false;
    // The three converted key names are built once per call and shared by all nine sections.
    const Keys keys;
    for (int kind = 0; kind < kReportKindCount; ++kind) {
        const std::string section = Ansi(ReportKindName(kind));
        ReportLayout& layout = layouts[kind];
        // The current value is passed as the fallback, so a key the section lacks leaves the
        // default in place. For example, a section holding only the fixed-column count keeps the
        // built-in header and alignment.
        layout.header = tevra::readIniString(read.document, section, keys.header, layout.header);
        layout.alignment = tevra::readIniString(read.document, section, keys.alignment, layout.alignment);
        layout.fixedColumns = tevra::readIniInteger(read.document, section, keys.fixedColumns, layout.fixedColumns);
    }
    return true;
}

bool WriteReportLayouts(const std::filesystem::path& path, const ReportLayouts& layouts)
{
    // The read error is ignored here: whatever the read returns becomes the starting document, so
    // comments and foreign sections of an existing file carry through to the rewrite.
    const tevra::IniReadResult existing = tevra::readIniFile(path);
    tevra::IniDocument document = existing.document;
    const Keys keys;
    for (int kind = 0; kind < kReportKindCount; ++kind) {
        const std::string section = Ansi(ReportKindName(kind));
        document.setValue(section, keys.header, layouts[kind].header);
        document.setValue(section, keys.alignment, layouts[kind].alignment);
        // The count goes through writeIniInteger, while header and alignment are stored as their
        // raw 1251 bytes.
        tevra::writeIniInteger(document, section, keys.fixedColumns, layouts[kind].fixedColumns);
    }
    std::string error;
    return tevra::writeIniFile(path, document, error);
}

} // namespace viewer
