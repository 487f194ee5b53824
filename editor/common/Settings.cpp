// The settings and their reading from "Lumisol.ini".
#include "editor/common/Settings.h"

#include "editor/common/CommonState.h"

#include "platform/bytes/FileLookup.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/IniValues.h"

#include <algorithm>

namespace tevra {

namespace {

EditorSettings& settings()
{
    return ProgramCommonState::Current().settings;
}

// The complex directory as the settings file names it: an absolute path as it stands, a relative
// one (the product writes ".\") taken from the settings file's directory, so a product
// directory copied elsewhere runs on itself. Always with a trailing '/' when not empty.
std::string complexDirectory(const std::string& named, const std::filesystem::path& settingsDir)
{
    if (named.empty() || named.front() == '/')
        return named;
    std::string resolved = (settingsDir / named).lexically_normal().string();
    if (resolved.empty() || resolved.back() != '/')
        resolved += '/';
    return resolved;
}

EditorSettings readSettings(const IniDocument& ini, const std::filesystem::path& settingsDir)
{
    const EditorSettings defaults;
    EditorSettings read;
    read.tevraDir = complexDirectory(
        windowsPathToLinux(readIniPath(ini, kSettingsSection, "TEVRADir", defaults.tevraDir)), settingsDir);
    read.shapeColorsNumber =
        std::clamp(readIniInteger(ini, kSettingsSection, "ShapeColorsNumber", defaults.shapeColorsNumber), 0, 3);
    const auto objectSize = static_cast<float>(readIniFloat(ini, kSettingsSection, "ObjectSize", defaults.objectSize));
    read.objectSize = std::clamp(objectSize, 0.2f, 9.0f);
    read.actionNumberLimit = readIniInteger(ini, kSettingsSection, "ActionNumberLimit", defaults.actionNumberLimit);
    read.printBlackWhite = readIniBool(ini, kSettingsSection, "PrintBlackWhite", defaults.printBlackWhite);
    read.askForChangeStructure =
        readIniBool(ini, kSettingsSection, "AskForChangeStructure", defaults.askForChangeStructure);
    read.angleStraighter =
        std::clamp(readIniInteger(ini, kSettingsSection, "AngleStraighter", defaults.angleStraighter), 1, 10);
    return read;
}

} // namespace

EditorSettings EditorSettings::Read(const std::filesystem::path& programDir)
{
    const auto path = findFileCaseInsensitive(programDir, kSettingsFileName);
    if (!path)
        return EditorSettings();
    // An unreadable file counts as a missing one: the defaults apply.
    return readSettings(readIniFile(*path).document, std::filesystem::absolute(*path).parent_path());
}

void LoadSettings(const std::filesystem::path& programDir)
{
    settings() = EditorSettings::Read(programDir);
}

std::string GetTevraDir()
{
    return settings().tevraDir;
}
void SetTevraDir(const std::string& dir)
{
    settings().tevraDir = dir;
}
int GetShapeColorsNumber()
{
    return settings().shapeColorsNumber;
}
float GetObjectSize()
{
    return settings().objectSize;
}
int GetActionNumberLimit()
{
    return settings().actionNumberLimit;
}
bool GetPrintBlackWhite()
{
    return settings().printBlackWhite;
}
void SetPrintBlackWhite(bool blackWhite)
{
    settings().printBlackWhite = blackWhite;
}
bool GetAskForChangeStructure()
{
    return settings().askForChangeStructure;
}
int GetAngleStraighter()
{
    return settings().angleStraighter;
}

} // namespace tevra
