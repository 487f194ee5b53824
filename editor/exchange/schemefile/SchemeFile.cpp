// Opening and writing scheme files: the steps that need no editor window.
#include "editor/exchange/schemefile/SchemeFile.h"

#include "editor/exchange/schemefile/SchemeConverter.h"

#include "editor/common/LibraryList.h"
#include "editor/common/SilentAbort.h"
#include "editor/model/document/Shape.h"

#include "platform/bytes/AtomicFile.h"
#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"

#include <memory>
#include <optional>

namespace tevra::exchange {

namespace {

constexpr std::string_view kBodyDamagedText = "Ошибка чтения информации из файла схемы %s. Возможно файл поврежден.";

std::string withPlaceholder(std::string_view pattern, std::string_view value)
{
    std::string text(pattern);
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

[[noreturn]] void reportUnsupportedFormat()
{
    tevra::currentUiServices().showError(kOpenSchemeCaption, kUnsupportedFormatText);
    throw model::SilentAbort("scheme file format not supported");
}

} // namespace

SchemeFileRead ReadSchemeFileHead(const std::filesystem::path& path)
{
    SchemeFileRead file;
    std::optional<std::string> bytes = tevra::readWholeFile(path);
    if (!bytes)
        reportUnsupportedFormat();
    file.bytes = std::move(*bytes);
    tevra::ByteReader in(file.bytes);
    try {
        file.head = CheckSchemeFileHead(in);
    } catch (const SchemeFormatError&) {
        reportUnsupportedFormat();
    }
    file.bodyStart = in.position();
    return file;
}

void ShowLibraryMissing(std::string_view libraryText)
{
    tevra::currentUiServices().showError(kOpenSchemeCaption, withPlaceholder(kNoLibraryMessage, libraryText));
}

bool SchemeLibraryExists(const DEdMainSvParams& head, const std::filesystem::path& programDir)
{
    if (tevra::FindLibraryFile(programDir, head.libraryName))
        return true;
    const std::filesystem::path library = programDir / tevra::toUtf8(tevra::CodePage::Ansi1251, head.libraryName);
    ShowLibraryMissing(library.string());
    return false;
}

std::unique_ptr<model::DShape> ReadSchemeFileBody(const SchemeFileRead& file, const std::filesystem::path& path,
                                                  model::DocumentHost& host, const model::ScreenMetrics& screen,
                                                  const model::DShapeColors& colors)
{
    tevra::ByteReader in(file.bytes);
    in.seek(file.bodyStart);
    const std::unique_ptr<model::IConverter> converter = CreateSchemeConverter();
    try {
        std::unique_ptr<model::DShape> shape =
            model::DShape::CreateFromStream(host, screen, in, colors, converter.get());
        // Every byte of the body belongs to a record its sizes and counts declare: bytes left over
        // mean a size or count that lies (a zeroed layer count reads as an empty scheme, which a
        // save would then write over the file).
        if (in.remaining() != 0)
            throw model::SilentAbort("bytes left over after the scheme body");
        // A body of the version this program writes is written back as it was read while the
        // scheme stays unchanged; an older version's is written anew in any case.
        if (converter == nullptr)
            shape->keepBodyAsRead(std::string_view(file.bytes).substr(file.bodyStart));
        return shape;
    } catch (const model::StreamEndedAbort&) {
        reportUnsupportedFormat();
    } catch (const model::SilentAbort&) {
        tevra::currentUiServices().showError(kOpenSchemeCaption, withPlaceholder(kBodyDamagedText, path.string()));
        throw;
    }
}

std::string SchemeFileBytes(const DEdMainSvParams& head, const model::DShape& shape)
{
    tevra::ByteWriter out;
    WriteSchemeFileHeader(out, head);
    shape.saveToStream(out);
    return out.takeBytes();
}

} // namespace tevra::exchange
