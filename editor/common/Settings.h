// The editor's settings, read once at start-up from "Lumisol.ini" beside the
// program, section "Common". The editor never writes the file.
//
//   key                     default  held as                 limits
//   TEVRADir                empty    text (a Windows path     SetTevraDir replaces it
//                                    is converted to Linux;
//                                    a relative one is taken
//                                    from the file's folder)
//   ShapeColorsNumber       1        integer                 0..3
//   ObjectSize              1.0      32-bit float            0.2..9
//   ActionNumberLimit       15       integer                 none
//   PrintBlackWhite         false    boolean                 toggled for the run only
//   AskForChangeStructure   true     boolean
//   AngleStraighter         5        integer                 1..10
//
// Booleans are integers (0 false, any other number true). A missing file or
// key, or a value that does not parse, gives the default. ObjectSize takes '.'
// or ',' as its decimal separator, since the file may come from a Russian
// Windows.
#pragma once

#include <filesystem>
#include <string>

namespace tevra {

inline constexpr const char* kSettingsFileName = "Lumisol.ini";
inline constexpr const char* kSettingsSection = "Common";

// Reads the settings file of `programDir` (found in any letter case) into the
// process-wide settings; a missing file gives the defaults.
void LoadSettings(const std::filesystem::path& programDir);
// Back to the defaults, with the complex directory cleared.
void ResetSettings();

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
