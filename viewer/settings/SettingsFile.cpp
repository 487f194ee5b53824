// Decoding and encoding the binary settings file (see SettingsFile.h).
//
// Groups, in order: 1 the nine report fonts; 2 three graph scale indexes;
// 3-5 the pressure, temperature and speed graph switches; 6 object grid and
// way list widths; 7 "show ways"; 8 page offsets; 9 landscape; 10 three
// graph resolutions; 11 colour printing; 12 main window placement; 13 four
// more pressure graph switches; 14 main window state; 15 the fonts of the
// report kinds past the first nine (none so far), so that a kind added to the
// table leaves the file's earlier groups where they are.
#include "SettingsFile.h"

#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"

namespace viewer {

namespace {

using tevra::ByteReader;
using tevra::ByteWriter;
using tevra::ShortReadError;

// After a failed read the place in the stream is lost: every later group
// must fail as well, so the reader is moved to the end.
void GiveUp(ByteReader& reader)
{
    reader.seek(reader.size());
}

ReportFont ReadFont(ByteReader& reader)
{
    ReportFont font;
    // The stored length is checked against the bytes left: a damaged or
    // lying length is a read failure, not a huge allocation.
    font.name = reader.readLengthPrefixedString();
    font.size = reader.readInt32();
    font.style = reader.readUInt8();
    font.colour = reader.readInt32();
    return font;
}

// The report fonts the file's first group holds: those of the first nine
// kinds.
constexpr int kFirstGroupFonts = 9;
static_assert(kReportKindCount >= kFirstGroupFonts);

void ReadFonts(ByteReader& reader, SettingsDecodeResult& result, int first, int end)
{
    for (int kind = first; kind < end; ++kind) {
        try {
            result.values.fonts[kind] = ReadFont(reader);
        } catch (const ShortReadError&) {
            result.fontFailure = true;
            GiveUp(reader);
            return; // this font and all later ones stay absent
        }
    }
}

void ReadSwitches(ByteReader& r, SettingsValues& v)
{
    PressureSwitches& p = v.pressure;
    for (std::uint8_t* field : {&p.N6, &p.NRestrictF, &p.NRestrictB, &p.NProc_Otm, &p.NGeoOtm_5, &p.MenuNapF,
                                &p.MenuNapB, &p.MenuGeoOtm, &p.reserved, &p.MenuHeightBuildings}) {
        *field = r.readUInt8();
    }
    v.temperature.MenuNapF = r.readUInt8();
    v.temperature.MenuNapB = r.readUInt8();
    SpeedSwitches& s = v.speed;
    for (std::uint8_t* field : {&s.N6, &s.NRestrictF, &s.NRestrictB, &s.MenuNapF, &s.MenuNapB}) {
        *field = r.readUInt8();
    }
}

// Runs one group's reads; on a short read the group's fallback runs and the
// rest of the stream is given up.
template <typename Read, typename Fallback>
void Group(ByteReader& reader, Read read, Fallback fallback)
{
    try {
        read();
    } catch (const ShortReadError&) {
        fallback();
        GiveUp(reader);
    }
}

void Nothing() {}

} // namespace

SettingsDecodeResult DecodeSettingsFile(std::string_view bytes, ScreenSize screen)
{
    SettingsDecodeResult result;
    SettingsValues& v = result.values;
    ByteReader r(bytes);

    ReadFonts(r, result, 0, kFirstGroupFonts);
    Group(
        r,
        [&] {
            for (auto& index : v.scaleIndex)
                index = r.readInt16();
        },
        Nothing);
    Group(
        r, [&] { ReadSwitches(r, v); }, Nothing);
    Group(
        r,
        [&] {
            const std::int32_t grid = r.readInt32();
            const std::int32_t ways = r.readInt32();
            v.objectGridWidth = grid;
            v.wayListWidth = ways;
        },
        [&] {
            v.objectGridWidth = kDefaultObjectGridWidth;
            v.wayListWidth = kDefaultWayListWidth;
        });
    Group(
        r, [&] { v.showWays = r.readUInt8(); }, Nothing);
    Group(
        r,
        [&] {
            const std::int16_t left = r.readInt16();
            const std::int16_t top = r.readInt16();
            v.pageLeft = left;
            v.pageTop = top;
        },
        [&] {
            v.pageLeft = kDefaultPageOffset;
            v.pageTop = kDefaultPageOffset;
        });
    Group(
        r, [&] { v.landscape = r.readUInt8(); }, Nothing);
    for (GraphResolution& entry : v.resolution) {
        Group(
            r,
            [&] {
                GraphResolution read;
                read.dotsPerInch = r.readUInt16();
                read.step = r.readUInt8();
                read.reserved = r.readUInt8();
                entry = read;
            },
            [&] {
                entry = GraphResolution{kDefaultDotsPerInch, kDefaultResolutionStep, 0};
            });
    }
    Group(
        r, [&] { v.colourPrinting = r.readUInt8(); }, Nothing);
    Group(
        r,
        [&] {
            const std::int16_t left = r.readInt16(), top = r.readInt16();
            const std::int16_t width = r.readInt16(), height = r.readInt16();
            v.mainLeft = left;
            v.mainTop = top;
            v.mainWidth = width;
            v.mainHeight = height;
        },
        [&] {
            v.mainLeft = static_cast<std::int16_t>(screen.width / 4);
            v.mainTop = static_cast<std::int16_t>(screen.height / 4);
            v.mainWidth = static_cast<std::int16_t>(screen.width / 2);
            v.mainHeight = static_cast<std::int16_t>(screen.height / 2);
        });
    Group(
        r,
        [&] {
            PressureSwitches& p = v.pressure;
            for (std::uint8_t* field : {&p.NOtmDiaf, &p.NOporojSO, &p.NPrTrub, &p.NPrMestSys})
                *field = r.readUInt8();
        },
        Nothing);
    Group(
        r, [&] { v.mainState = r.readUInt8(); }, Nothing);
    ReadFonts(r, result, kFirstGroupFonts, kReportKindCount);
    return result;
}

namespace {

void WriteReportFonts(ByteWriter& w, const SettingsValues& v, int first, int end)
{
    for (int kind = first; kind < end; ++kind) {
        const ReportFont font = v.fonts[kind].value_or(ReportFont{});
        w.writeLengthPrefixedString(font.name);
        w.writeInt32(font.size);
        w.writeUInt8(font.style);
        w.writeInt32(font.colour);
    }
}

} // namespace

std::string EncodeReportFonts(const SettingsValues& values)
{
    ByteWriter w;
    WriteReportFonts(w, values, 0, kFirstGroupFonts);
    return w.takeBytes();
}

std::string EncodeSettingsFile(const SettingsValues& v)
{
    ByteWriter w;
    WriteReportFonts(w, v, 0, kFirstGroupFonts);
    for (std::int16_t index : v.scaleIndex)
        w.writeInt16(index);
    const PressureSwitches& p = v.pressure;
    for (std::uint8_t b : {p.N6, p.NRestrictF, p.NRestrictB, p.NProc_Otm, p.NGeoOtm_5, p.MenuNapF, p.MenuNapB,
                           p.MenuGeoOtm, p.reserved, p.MenuHeightBuildings}) {
        w.writeUInt8(b);
    }
    w.writeUInt8(v.temperature.MenuNapF);
    w.writeUInt8(v.temperature.MenuNapB);
    const SpeedSwitches& s = v.speed;
    for (std::uint8_t b : {s.N6, s.NRestrictF, s.NRestrictB, s.MenuNapF, s.MenuNapB})
        w.writeUInt8(b);
    w.writeInt32(v.objectGridWidth);
    w.writeInt32(v.wayListWidth);
    w.writeUInt8(v.showWays);
    w.writeInt16(v.pageLeft);
    w.writeInt16(v.pageTop);
    w.writeUInt8(v.landscape);
    for (const GraphResolution& entry : v.resolution) {
        w.writeUInt16(entry.dotsPerInch);
        w.writeUInt8(entry.step);
        w.writeUInt8(entry.reserved);
    }
    w.writeUInt8(v.colourPrinting);
    for (std::int16_t value : {v.mainLeft, v.mainTop, v.mainWidth, v.mainHeight})
        w.writeInt16(value);
    for (std::uint8_t b : {p.NOtmDiaf, p.NOporojSO, p.NPrTrub, p.NPrMestSys})
        w.writeUInt8(b);
    w.writeUInt8(v.mainState);
    WriteReportFonts(w, v, kFirstGroupFonts, kReportKindCount);
    return w.takeBytes();
}

} // namespace viewer
