// Encoding and decoding of the toolbar layout file, and its reading and atomic writing.
#include "editor/app/main/layout/ToolbarLayout.h"

#include "editor/common/Paths.h"
#include "editor/common/ProgramDir.h"
#include "platform/bytes/AtomicFile.h"
#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "platform/bytes/SizedRecord.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace tevra::app {

namespace {

// A floating bar is written with tag 0 whatever its tag holds. Five int32s, two flag bytes and two
// zero bytes give the 24 bytes of kBarRecordSize.
void writeBar(ByteWriter& out, const BarPlacement& bar)
{
    out.writeInt32(bar.floating ? 0 : bar.tag);
    out.writeInt32(bar.top);
    out.writeInt32(bar.left);
    out.writeInt32(bar.width);
    out.writeInt32(bar.height);
    out.writeUInt8(bar.floating ? 1 : 0);
    out.writeUInt8(bar.visible ? 1 : 0);
    out.writeZeros(2);
}

BarPlacement readBar(ByteReader& in)
{
    BarPlacement bar;
    bar.tag = in.readInt32();
    bar.top = in.readInt32();
    bar.left = in.readInt32();
    bar.width = in.readInt32();
    bar.height = in.readInt32();
    bar.floating = in.readUInt8() != 0;
    bar.visible = in.readUInt8() != 0;
    // The two padding bytes are skipped so the next record starts 24 bytes after this one.
    in.skip(2);
    return bar;
}

// Only docked bars are checked against this range; a floating bar's tag is not checked.
bool isKnownTag(int32_t tag)
{
    return tag >= kControlBarTop && tag <= kControlBarRight;
}

// The caller must pass an offset with four bytes after it in `bytes`; the settings reads use
// offset 4 of the 12-byte settings data.
int32_t int32At(const std::string& bytes, size_t at)
{
    ByteReader reader(std::string_view(bytes).substr(at, 4));
    return reader.readInt32();
}

} // namespace

std::string EncodeToolbarLayout(const std::array<BarPlacement, kToolBarCount>& bars, const LayoutSettings& settings)
{
    ByteWriter out;
    // The count and record size lead the file so that a reader can reject a layout with other
    // sizes before reading any bar.
    out.writeInt32(kToolBarCount);
    out.writeInt32(kBarRecordSize);
    for (const BarPlacement& bar : bars) {
        writeBar(out, bar);
    }
    // The settings are built separately so that writeSizedRecord can put their length in front of
    // them.
    ByteWriter data;
    data.writeUInt8(settings.statusBarVisible ? 1 : 0);
    data.writeZeros(3);
    data.writeInt32(settings.currentColor);
    data.writeUInt8(settings.barsFixed ? 1 : 0);
    data.writeZeros(3);
    writeSizedRecord(out, data.bytes());
    return out.takeBytes();
}

ToolbarLayout DecodeToolbarLayout(std::string_view bytes)
{
    ToolbarLayout layout;
    ByteReader in(bytes);
    try {
        const int32_t count = in.readInt32();
        const int32_t recordSize = in.readInt32();
        if (count < 0 || count > kToolBarCount || recordSize != kBarRecordSize) {
            // Nothing was pushed yet, so a bad count or record size yields no bars and no
            // settings.
            return layout;
        }
        for (int32_t i = 0; i < count; ++i) {
            const BarPlacement bar = readBar(in);
            if (!bar.floating && !isKnownTag(bar.tag)) {
                return layout;
            }
            layout.placed.push_back(bar);
        }
        // The data is read as 12 bytes, and the seek to record.end moves past any extra bytes of a
        // longer record.
        const SizedRecordData record = ReadSizedRecord(in, kLayoutSettingsSize);
        in.seek(record.end);
        LayoutSettings settings;
        settings.statusBarVisible = record.data[0] != 0;
        settings.currentColor = int32At(record.data, 4);
        settings.barsFixed = record.data[8] != 0;
        layout.settings = settings;
    } catch (const ShortReadError&) {
        // What was read stays; the rest takes its defaults.
    }
    return layout;
}

std::filesystem::path ToolbarLayoutFile()
{
    std::error_code error;
    // The program file comes from the /proc/self/exe link; if it cannot be read, the name
    // "Tevraed" is used. A program at "/opt/t/Tevraed" gives GetExeDir() + "Tevraed.stg".
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string programName = error ? std::string("Tevraed") : FileNameWithoutExt(exe.filename().string());
    return std::filesystem::path(GetExeDir() + programName + ".stg");
}

std::optional<std::string> ReadToolbarLayoutBytes(const std::filesystem::path& path)
{
    std::error_code error;
    // The error_code overload does not throw; a missing path, a directory or an unreadable status
    // all give no bytes.
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool WriteToolbarLayoutBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::string error;
    // The error text is dropped here; the caller learns only whether the write succeeded.
    return writeFileAtomically(path, bytes, error);
}

} // namespace tevra::app
