// Where an imported DXF drawing becomes a scheme: the drawing's own name, unless a scheme of that
// name already lies beside it. An import writes its tables at once and its first save writes the
// scheme file, so it must never take the name of a scheme that is there: that scheme's file and
// tables would be written into and replaced. The user is asked to import under the first free
// name instead, or not at all.
#include "editor/app/main/windows/MainWindow.h"

#include "editor/common/HeatNetworkTableNames.h"
#include "editor/common/Paths.h"
#include "platform/bytes/FileLookup.h"
#include "platform/ui/UiServices.h"

#include <filesystem>

namespace tevra::app {

namespace {

constexpr const char* kImportCaption = "Импорт DXF";

// A file of the scheme `base` (directory and name, no extension) with this ending, in any letter
// case.
bool hasSchemeFile(const std::string& base, const std::string& ending)
{
    const std::filesystem::path path(base + ending);
    return findFileCaseInsensitive(path.parent_path(), path.filename().string()).has_value();
}

} // namespace

bool TfrmMain::IsSchemeBaseTaken(const std::string& base) const
{
    // The scheme file, a DOS scheme that opens under the name, or tables of the name (the entity
    // table and the common data).
    const std::string commonData = std::string(kSchemeLevelTableSuffix) + ".dbf";
    for (const char* ending : {".wgrf", ".grf", "001.grf", ".dbf", commonData.c_str()})
        if (hasSchemeFile(base, ending))
            return true;
    return WindowOfScheme(base + ".wgrf") != nullptr;
}

std::optional<std::string> TfrmMain::ImportSchemeBase(const std::string& drawing) const
{
    const std::string base = GetFileDir(drawing) + FileNameWithoutExt(drawing);
    if (!IsSchemeBaseTaken(base))
        return base;
    std::string free;
    for (int n = 1; free.empty(); ++n)
        if (!IsSchemeBaseTaken(base + std::to_string(n)))
            free = base + std::to_string(n);
    const std::string question =
        "Схема " + base + ".wgrf уже существует.\nИмпортировать чертеж в новую схему " + free + ".wgrf?";
    if (currentUiServices().showMessage(MessageKind::Question, kImportCaption, question, MessageButtons::YesNo) !=
        MessageAnswer::Yes)
        return std::nullopt;
    return free;
}

} // namespace tevra::app
