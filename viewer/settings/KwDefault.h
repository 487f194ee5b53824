// TKwDefault: the viewer's one settings object. Created at start, it reads
// "reports.ini" (the report layouts) and the binary settings file beside the
// program; the windows read and change its fields; Save writes both files
// back when the main window closes.
#pragma once

#include "viewer/reportdata/ReportTables.h"
#include "SettingsValues.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace viewer {

// Shown in an error box (UTF-8 text).
using ErrorBox = std::function<void(const std::string& message)>;

inline constexpr const char* kSettingsFileMessage = "Ошибка доступа к конфигурационному файлу";
inline constexpr const char* kFileAccessMessage = "Ошибка доступа к файлу - ";
inline constexpr const char* kMissingFontMessage = "Шрифт по умолчанию не определен для отчета по %s";

struct SettingsPaths {
    std::filesystem::path reportsIni;   // program directory + "reports.ini"
    std::filesystem::path settingsFile; // program path with extension ".stg"

    // Both names beside the program; an existing file whose name differs
    // only in letter case is used in place of the exact name.
    static SettingsPaths ForProgram(const std::filesystem::path& program);
};

class TKwDefault : public SettingsValues {
public:
    // Reads both files; messages go to the error box.
    TKwDefault(SettingsPaths paths, ScreenSize screen, ErrorBox errorBox);

    const SettingsPaths& Paths() const { return paths_; }
    // Where later messages (those of Save) go.
    void SetErrorBox(ErrorBox errorBox) { errorBox_ = std::move(errorBox); }

    ReportLayouts layouts;

    // The layout of a report request 0..10 (9 and 10 use 7 and 8).
    const ReportLayout& Layout(int request) const { return layouts.at(ReportLayoutKind(request)); }

    const ReportFont* GetReportFont(int kind) const;
    void SetReportFont(int kind, const ReportFont& font);

    // Writes "reports.ini" and then the settings file. A kind without a font
    // is told about and takes the main window's font. Each file is replaced
    // whole or not at all; a failure shows "Ошибка доступа к файлу - " with
    // its path. True when both were written.
    bool Save(const ReportFont& mainWindowFont);

private:
    void ReadSettingsFile(ScreenSize screen);

    SettingsPaths paths_;
    ErrorBox errorBox_;
};

} // namespace viewer
