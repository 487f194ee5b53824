// Start-up steps of the editor.
#include "editor/app/main/program/Startup.h"

#include "gui/ui/QtUiServices.h"

#include "editor/app/main/windows/MainWindow.h"
#include "editor/common/ProgramDir.h"
#include "editor/common/Settings.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include <cctype>
#include <clocale>
#include <system_error>

namespace tevra::app {

tevra::QtUiServices& ProgramUiServices()
{
    // A function-local static: it is built on the first call and every later call returns the same
    // object.
    static tevra::QtUiServices services;
    return services;
}

namespace {

bool holdsSettings(const std::filesystem::path& dir)
{
    std::error_code error;
    // The error_code overload makes a missing or unreadable directory simply count as false, with
    // no exception.
    return std::filesystem::is_regular_file(dir / kSettingsFileName, error);
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    // Only blanks and tabs are stripped. For example, "  a b\t" gives first 2 and last 4, so
    // substr(2, 3) is "a b".
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool hasDrivePart(const std::string& path)
{
    const std::string text = trimmed(path);
    if (text.starts_with('/') || text.starts_with("\\\\") || text.starts_with("//")) {
        return true;
    }
    // The cast keeps std::isalpha defined for bytes above 127. "C:" counts as absolute, but a
    // single "C" is too short.
    return text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
}

} // namespace

std::filesystem::path EditorProgramDirectory(const std::filesystem::path& executableDir)
{
    if (holdsSettings(executableDir)) {
        return executableDir;
    }
    // For the directory "/x/bin", parent_path is "/x", so the directory tried second is
    // "/x/product".
    const std::filesystem::path product = executableDir.parent_path() / "product";
    if (holdsSettings(product)) {
        return product;
    }
    return executableDir;
}

std::string SchemePathFromArguments(const std::vector<std::string>& arguments, const std::string& exeDir)
{
    if (arguments.empty()) {
        return {};
    }
    std::string path;
    for (const std::string& argument : arguments) {
        // A blank goes only between arguments, so {"My", "Scheme"} becomes "My Scheme".
        if (!path.empty()) {
            path += ' ';
        }
        path += argument;
    }
    if (!hasDrivePart(path)) {
        // The two strings are joined as they are, with no separator put between them. "DEMO" with
        // "/x/bin/" becomes "/x/bin/DEMO".
        path = exeDir + path;
    }
    return path;
}

void RestoreNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

void InitialiseEditorUnits(const std::filesystem::path& programDir)
{
    SetProgramDir(programDir);
    LoadSettings(programDir);
}

TfrmMain* CreateMainWindow(const std::vector<std::string>& arguments)
{
    QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    auto* main = new TfrmMain();
    main->SetStandaloneMode();
    const std::string path = SchemePathFromArguments(arguments, GetExeDir());
    if (!path.empty()) {
        main->HandleOpenSchemePathMessage(path);
    }
    return main;
}

void ShowMainWindow(TfrmMain& main)
{
    // Without a primary screen, the geometry step is skipped and the window is only maximised.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The native window is made now (showing would make it anyway) so that its frame is known.
        main.winId();
        // When there is no native window handle, no frame is taken off.
        const QMargins frame = main.windowHandle() != nullptr ? main.windowHandle()->frameMargins() : QMargins();
        main.setGeometry(screen->availableGeometry().marginsRemoved(frame));
    }
    main.showMaximized();
}

} // namespace tevra::app
