// The list of symbol libraries (".cml" files of the program directory) that
// the new-scheme and import dialogs offer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tevra {

class UiServices;

// What FillLibraryList needs of the dialog's combo box.
class LibraryListBox {
public:
    virtual ~LibraryListBox() = default;
    virtual void clear() = 0;
    virtual void addItem(const std::string& name) = 0;
    // -1 selects nothing.
    virtual void setSelectedIndex(int index) = 0;
};

inline constexpr std::string_view kLibraryExtension = ".cml";
inline constexpr std::string_view kNoLibraryMessage = "Библиотека %s отсутствует";
inline constexpr std::string_view kErrorCaption = "Ошибка";

// Empties the box and fills it with the names of the program directory's
// files ending in ".cml" (any letter case; directories excluded), sorted by
// name ignoring letter case as Windows lists them. With two or more the
// second is selected, with one that one. With none it shows the error
// "Библиотека <program dir>*.cml отсутствует" with one OK button.
void FillLibraryList(LibraryListBox& box, UiServices& ui);
// The same, showing the error through the process's current UI services.
void FillLibraryList(LibraryListBox& box);

// The symbol library file `libraryName` (ANSI, as a scheme file's head or the new-scheme dialog
// names it) in `programDir`, whatever the letter case of the name and of the file: "heat.cml"
// finds HEAT.CML, as it did on the system the files come from. None when no such file is there,
// and for a name that is not a plain file name (a name read from a file never reaches outside the
// program directory). Every place that opens or checks a library looks it up here.
std::optional<std::filesystem::path> FindLibraryFile(const std::filesystem::path& programDir,
                                                     std::string_view libraryName);

} // namespace tevra
