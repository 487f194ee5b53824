// The editor's settings, read once at start-up from "Lumisol.ini" beside the
// program, section "Common", into the program's common state (CommonState.h).
// The editor never writes the file.
//
//   key                     default  held as                 limits
//   TEVRADir                empty    folder name as the file  SetTevraDir replaces it
//                                    system spells it (a
//                                    Windows path is converted
//                                    to Linux; a relative one
//                                    is taken from the file's
//                                    folder)
//   ShapeColorsNumber       1        integer                 0..3
//   ObjectSize              1.0      32-bit float            0.2..9
//   ActionNumberLimit       15       integer                 none
//   PrintBlackWhite         false    boolean                 toggled for the run only
//   AskForChangeStructure   true     boolean
//   AngleStraighter         5        integer                 1..10
//
// The file is read in code page 1251 unless its bytes are UTF-8
// (platform/ini/IniDocument.h). Booleans are integers (0 false, any other number true). A missing file or
// key, or a value that does not parse, gives the default. ObjectSize takes '.'
// or ',' as its decimal separator, since the file may come from a Russian
// Windows.
#pragma once

#include <filesystem>
#include <string>

namespace tevra {

inline constexpr const char* kSettingsFileName = "Lumisol.ini";
inline constexpr const char* kSettingsSection = "Common";

// The settings of one run; the defaults until read.
struct EditorSettings {
    std::string tevraDir;
    int shapeColorsNumber = 1;
    float objectSize = 1.0f;
    int actionNumberLimit = 15;
    bool printBlackWhite = false;
    bool askForChangeStructure = true;
    int angleStraighter = 5;

    // The settings file of `programDir` (found in any letter case); a missing or unreadable
    // file gives the defaults.
    static EditorSettings Read(const std::filesystem::path& programDir);
};

// The functions below work on the program's settings (CommonState.h).

// Reads the settings file of `programDir` into the program's settings.
void LoadSettings(const std::filesystem::path& programDir);

std::string GetTevraDir();
void SetTevraDir(const std::string& dir);
int GetShapeColorsNumber();
float GetObjectSize();
int GetActionNumberLimit();
bool GetPrintBlackWhite();
void SetPrintBlackWhite(bool blackWhite);
bool GetAskForChangeStructure();
int GetAngleStraighter();

} // namespace tevra
