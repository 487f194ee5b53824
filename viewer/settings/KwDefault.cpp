// The settings object (see KwDefault.h).
#include "KwDefault.h"

#include "ReportsIni.h"
#include "SettingsFile.h"

#include "platform/bytes/AtomicFile.h"
#include "platform/bytes/FileLookup.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace viewer {

namespace {

// Prefers an existing entry in dir whose name matches ignoring letter case. Otherwise it returns
// the exact name, which need not exist yet, so that Save can create it.
std::filesystem::path BesideProgram(const std::filesystem::path& dir, const std::string& name)
{
    if (auto found = tevra::findFileCaseInsensitive(dir, name))
        return *found;
    return dir / name;
}

// The whole file, or nothing when it is not a readable file.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path)
{
    // The error_code overload makes a path that cannot be examined count as "not a file" instead
    // of throwing. A directory standing at the path also gives nullopt.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    try {
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
}

// Swaps the message's "%s" for the kind's name. For example, the tests expect kind 0 to give
// "Шрифт по умолчанию не определен для отчета по Источники теплоты".
std::string MissingFontMessage(int kind)
{
    std::string text = kMissingFontMessage;
    text.replace(text.find("%s"), 2, ReportKindName(kind));
    return text;
}

} // namespace

SettingsPaths SettingsPaths::ForProgram(const std::filesystem::path& program)
{
    // Taking the absolute path first means a bare name such as "QvPv" gets the working directory
    // as its parent instead of an empty path.
    const std::filesystem::path full = std::filesystem::absolute(program);
    const std::filesystem::path dir = full.parent_path();
    SettingsPaths paths;
    paths.reportsIni = BesideProgram(dir, "reports.ini");
    // stem drops the directory and extension, so "/dir/QvPv.exe" gives "QvPv.stg" in "/dir".
    paths.settingsFile = BesideProgram(dir, full.stem().string() + ".stg");
    return paths;
}

// layouts start from the built-in defaults, so keys that reports.ini lacks keep the built-in
// values. If the read fails, the defaults stay whole.
TKwDefault::TKwDefault(SettingsPaths paths, ScreenSize screen, ErrorBox errorBox)
    : layouts(DefaultReportLayouts()), paths_(std::move(paths)), errorBox_(std::move(errorBox))
{
    if (!ReadReportLayouts(paths_.reportsIni, layouts)) {
        errorBox_(kFileAccessMessage + paths_.reportsIni.string());
    }
    ReadSettingsFile(screen);
}

void TKwDefault::ReadSettingsFile(ScreenSize screen)
{
    // A missing file reads as an empty one: every group takes its default.
    const std::string bytes = ReadWholeFile(paths_.settingsFile).value_or(std::string());
    const SettingsDecodeResult decoded = DecodeSettingsFile(bytes, screen);
    // Assigns only the SettingsValues base part; layouts, paths_ and errorBox_ are left as they
    // were.
    static_cast<SettingsValues&>(*this) = decoded.values;
    // One message covers the whole file. An absent file also triggers it, because empty bytes fail
    // the first font read.
    if (decoded.fontFailure)
        errorBox_(kSettingsFileMessage);
}

const ReportFont* TKwDefault::GetReportFont(int kind) const
{
    // at throws std::out_of_range for a kind outside 0..kReportKindCount-1. The returned pointer
    // points into fonts and reflects later SetReportFont calls.
    const std::optional<ReportFont>& slot = fonts.at(kind);
    return slot ? &*slot : nullptr;
}

void TKwDefault::SetReportFont(int kind, const ReportFont& font)
{
    fonts.at(kind) = font;
}

bool TKwDefault::Save(const ReportFont& mainWindowFont)
{
    bool saved = true;
    // reports.ini is written first. A failure there is reported but does not stop the settings
    // file from being written.
    if (!WriteReportLayouts(paths_.reportsIni, layouts)) {
        errorBox_(kFileAccessMessage + paths_.reportsIni.string());
        saved = false;
    }
    // Absent fonts are filled before encoding, so the file always holds a font for every kind.
    // Messages come one per missing kind, in kind order.
    for (int kind = 0; kind < kReportKindCount; ++kind) {
        if (!fonts[kind]) {
            errorBox_(MissingFontMessage(kind));
            fonts[kind] = mainWindowFont;
        }
    }
    std::string error;
    if (!tevra::writeFileAtomically(paths_.settingsFile, EncodeSettingsFile(*this), error)) {
        errorBox_(kFileAccessMessage + paths_.settingsFile.string());
        saved = false;
    }
    return saved;
}

} // namespace viewer
