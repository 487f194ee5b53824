// A scheme is open in at most one editor window. A scheme is its file and the tables named after
// it in its folder: a second window over them would write the tables behind the first one's back,
// and its saves would overwrite the first one's file while the first still shows its own drawing.
// Opening a scheme that is open shows its window; saving, creating or importing onto it is
// refused with the message below.
#include "editor/app/main/windows/MainWindow.h"

#include "editor/app/main/windows/EditorWindow.h"
#include "editor/common/Paths.h"
#include "platform/bytes/AsciiCase.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <utility>

namespace tevra::app {

namespace {

// What names a scheme: its folder, as the file system resolves it (a link or a "." on the way
// names the same folder), and its name without extension in upper case.
std::pair<std::filesystem::path, std::string> SchemeKey(const std::string& schemeFile)
{
    // The folder without its trailing '/', so that it resolves as the folder itself.
    const std::filesystem::path folder = std::filesystem::path(GetFileDir(schemeFile)).parent_path();
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, error);
    if (error)
        resolved = folder.lexically_normal();
    return {resolved, asciiToUpper(FileNameWithoutExt(schemeFile))};
}

} // namespace

std::string OpenInAnotherWindowText(const std::string& schemeFile)
{
    return "Схема " + ChangeExtToWgrf(schemeFile) + " открыта в другом окне";
}

TfrmEdMain* TfrmMain::WindowOfScheme(const std::string& schemeFile, const TfrmEdMain* other) const
{
    const auto wanted = SchemeKey(schemeFile);
    for (TfrmEdMain* window : EditorWindows())
        if (window != other && SchemeKey(window->SchemeFilePath()) == wanted)
            return window;
    return nullptr;
}

bool TfrmMain::ShowWindowOfScheme(const std::string& schemeFile)
{
    TfrmEdMain* window = WindowOfScheme(schemeFile);
    if (window == nullptr)
        return false;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        mdiArea_->setActiveSubWindow(sub);
    return true;
}

} // namespace tevra::app
