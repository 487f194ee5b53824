// Filling the library list from the program directory.
#include "editor/common/LibraryList.h"

#include "editor/common/ProgramDir.h"
#include "platform/bytes/AsciiCase.h"
#include "platform/bytes/FileLookup.h"
#include "platform/codepage/PathText.h"
#include "platform/ui/UiServices.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tevra {

namespace {

bool isLibraryName(const std::string& name)
{
    // The name must be longer than the extension, so a file named just ".cml" is not a library;
    // the ending is compared ignoring ASCII case.
    return name.size() > kLibraryExtension.size() &&
           equalsIgnoreAsciiCase(std::string_view(name).substr(name.size() - kLibraryExtension.size()),
                                 kLibraryExtension);
}

std::vector<std::string> libraryFileNames(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error code ends the walk at the first failure instead of throwing, and names read before
    // it are kept.
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!it->is_directory(error) && isLibraryName(name)) {
            names.push_back(name);
        }
    }
    // Case-insensitive order with byte order as the tie-break, so "A.cml" and "a.cml" always come
    // out in the same order.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = compareIgnoreAsciiCase(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

std::string noLibraryText()
{
    std::string text(kNoLibraryMessage);
    const std::string mask = GetExeDir() + "*" + std::string(kLibraryExtension);
    text.replace(text.find("%s"), 2, mask);
    return text;
}

} // namespace

std::optional<std::filesystem::path> FindLibraryFile(const std::filesystem::path& programDir,
                                                     std::string_view libraryName)
{
    // Empty, ".", "..", and any name with '/', '\\' or NUL are refused, so the lookup cannot leave
    // programDir.
    const bool plainName = !libraryName.empty() && libraryName != "." && libraryName != ".." &&
                           libraryName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
    if (!plainName)
        return std::nullopt;
    const std::optional<std::filesystem::path> found =
        findFileCaseInsensitive(programDir, pathFromCodePage(CodePage::Ansi1251, libraryName));
    std::error_code error;
    // A directory or other non-regular entry with that name, or a failed status check, counts as
    // no library.
    if (!found || !std::filesystem::is_regular_file(*found, error))
        return std::nullopt;
    return found;
}

void FillLibraryList(LibraryListBox& box, UiServices& ui)
{
    // The box is emptied first, so no stale names stay in it while the error is shown.
    box.clear();
    const std::vector<std::string> names = libraryFileNames(programDirectory());
    if (names.empty()) {
        ui.showError(kErrorCaption, noLibraryText());
        return;
    }
    for (const std::string& name : names) {
        box.addItem(name);
    }
    // With two or more the second is chosen, as the dialogs have always proposed; the only
    // library is chosen too, or OK would name no library at all.
    box.setSelectedIndex(names.size() >= 2 ? 1 : 0);
}

} // namespace tevra

namespace tevra {

void FillLibraryList(LibraryListBox& box)
{
    // currentUiServices supplies the service that shows the error.
    FillLibraryList(box, currentUiServices());
}

} // namespace tevra
