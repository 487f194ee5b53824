// The fragment file check: head, library present, library the same as the window's.
#include "editor/exchange/session/FragmentFile.h"

#include "editor/common/SilentAbort.h"
#include "editor/exchange/schemefile/SchemeConverter.h"
#include "editor/model/fragments/InsertedFragment.h"
#include "platform/bytes/ByteReader.h"
#include "platform/codepage/PathText.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableCache.h"
#include "platform/ui/UiServices.h"

namespace tevra::exchange {

std::optional<SchemeFileRead> CheckFragmentHeader(std::string_view windowLibraryName, const std::filesystem::path& path,
                                                  const std::filesystem::path& programDir)
{
    SchemeFileRead file;
    try {
        file = ReadSchemeFileHead(path); // shows the unsupported-format box itself
    } catch (const model::SilentAbort&) {
        return std::nullopt;
    }
    if (!SchemeLibraryExists(file.head, programDir))
        return std::nullopt;
    if (storage::TrimBlanks(windowLibraryName) != storage::TrimBlanks(storage::UpperLatin(file.head.libraryName))) {
        std::string text(kOtherLibraryFragmentText);
        text.replace(text.find("%s"), 2, path.string());
        currentUiServices().showError(kInsertFragmentCaption, text);
        return std::nullopt;
    }
    return file;
}

model::DInsertedFragment* InsertFragmentFile(model::DShape& scheme, std::string_view windowLibraryName,
                                             const std::filesystem::path& path, const std::filesystem::path& programDir)
{
    const std::optional<SchemeFileRead> file = CheckFragmentHeader(windowLibraryName, path, programDir);
    if (!file)
        return nullptr;
    tevra::ByteReader in(file->bytes);
    in.seek(file->bodyStart);
    // The head check set the stream version: a fragment file of an older version reads its
    // records through that version's converter, as a scheme file does.
    const std::unique_ptr<model::IConverter> converter = CreateSchemeConverter();
    // The fragment keeps its file's name in the scheme, in code page 1251.
    const CodePagePath name = pathToCodePage(CodePage::Ansi1251, path.string());
    if (!name.ok()) {
        currentUiServices().showError(kInsertFragmentCaption, name.failure);
        return nullptr;
    }
    try {
        return model::DInsertedFragment::CreateFromFragment(name.bytes, scheme, in, converter.get());
    } catch (const model::StreamEndedAbort&) {
        currentUiServices().showError(kInsertFragmentCaption, kUnsupportedFormatText);
        return nullptr;
    }
}

} // namespace tevra::exchange
