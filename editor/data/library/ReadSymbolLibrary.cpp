// Opens a symbol library file, decodes it and builds the window's lists; any failure shows the
// access message and keeps what was read.
#include "editor/data/library/ReadSymbolLibrary.h"

#include "editor/common/LibraryList.h"
#include "editor/common/ProgramDir.h"
#include "editor/common/Settings.h"
#include "product/symbols/SymbolLibraryDecoder.h"
#include "platform/bytes/AsciiCase.h"
#include "platform/bytes/AtomicFile.h"
#include "platform/codepage/PathText.h"
#include "platform/ui/UiServices.h"

#include <optional>

namespace tevra::storage {

namespace {

// The file itself, or its name in another letter case in the same directory.
std::filesystem::path existingPath(const std::filesystem::path& path)
{
    // The lookup takes the name as the scheme file stores it; one that code page cannot hold can
    // only be the file itself.
    const CodePagePath name = pathToCodePage(CodePage::Ansi1251, path.filename().string());
    const auto found = name.ok() ? FindLibraryFile(path.parent_path(), name.bytes) : std::nullopt;
    return found ? *found : path;
}

// Reads and decodes the library file at `path`; a failure names the file as `shown`.
bool readLibraryAt(const std::filesystem::path& path, const std::filesystem::path& shown, float objectSize,
                   SymbolLibrary& library, UiServices& ui)
{
    SymbolLibraryFile contents;
    const std::optional<std::string> bytes = readWholeFile(path);
    const bool whole = bytes && DecodeSymbolLibrary(*bytes, contents);
    library = SymbolLibrary(contents, objectSize);
    if (!whole) {
        ui.showError(kErrorCaption, std::string(kLibraryAccessMessage) + shown.string());
    }
    return whole;
}

} // namespace

std::string SymbolLibraryPath(std::string_view libraryName)
{
    return GetExeDir() + pathFromCodePage(CodePage::Ansi1251, asciiToUpper(libraryName));
}

bool ReadSymbolLibraryFile(const std::filesystem::path& path, float objectSize, SymbolLibrary& library, UiServices& ui)
{
    return readLibraryAt(existingPath(path), path, objectSize, library, ui);
}

bool ReadSymbolLibrary(std::string_view libraryName, SymbolLibrary& library, UiServices& ui)
{
    // A name from a scheme file must name a file of the program directory itself, so that a
    // crafted scheme cannot have the editor read a file elsewhere.
    const std::optional<std::filesystem::path> found = FindLibraryFile(GetExeDir(), libraryName);
    if (!found) {
        library = SymbolLibrary();
        ui.showError(kErrorCaption, std::string(kLibraryAccessMessage) + SymbolLibraryPath(libraryName));
        return false;
    }
    // The name found is the file's own: no second lookup in another letter case.
    return readLibraryAt(*found, *found, GetObjectSize(), library, ui);
}

bool ReadSymbolLibrary(std::string_view libraryName, SymbolLibrary& library)
{
    return ReadSymbolLibrary(libraryName, library, currentUiServices());
}

} // namespace tevra::storage
