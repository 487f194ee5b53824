// Writes ".grf" files for the tests from the file layout of the DOS version: the head, object
// records (both variants), link records with caption and points, text records. Fields are put
// at their offsets; everything not set is zero.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tevra::dos::testing {

struct GrfObject {
    int16_t code = 33;
    int16_t key = 0;
    double x = 0, y = 0, width = 0, height = 0;
    uint8_t colour = 0;
    int32_t number = 0;
    int16_t lines1 = 0, lines2 = 0;
    std::string text1, text2;           // written as they are; their lengths go into the record
    int16_t length1 = -1, length2 = -1; // overrides of the length fields (damaged files)
    double dx2 = 0, dy2 = 0, dx1 = 0, dy1 = 0;
};

struct GrfLink {
    int16_t type = 10;
    int16_t startKey = 0, endKey = 0;
    uint8_t colour = 0;
    int32_t number = 0;
    uint8_t valveSegment = 1, valvePosition = 0;
    int16_t captionLines = 0;
    std::string caption;
    std::vector<std::pair<double, double>> points;
    std::optional<int16_t> pointCount; // override of the count field
};

struct GrfText {
    double x = 0, y = 0;
    uint8_t colour = 0;
    std::string text; // written with one more byte after it; L = its size
    int16_t angle = 0;
};

struct GrfFile {
    std::string scaleField = "  500"; // characters 3.. of the scale field
    bool newer = true;
    std::vector<GrfObject> objects;
    std::vector<GrfLink> links;
    std::vector<GrfText> texts;
    int objectCount = -1; // override of the count field
};

class GrfBytes {
public:
    explicit GrfBytes(size_t size) : bytes(size, 0) {}
    void i16(size_t at, int16_t v) { put(at, &v, 2); }
    void u16(size_t at, uint16_t v) { put(at, &v, 2); }
    void i32(size_t at, int32_t v) { put(at, &v, 4); }
    void f64(size_t at, double v) { put(at, &v, 8); }
    void u8(size_t at, uint8_t v) { bytes[at] = v; }
    void text(size_t at, const std::string& s) { std::memcpy(bytes.data() + at, s.data(), s.size()); }
    std::vector<uint8_t> bytes;

private:
    // Little-endian hosts only, as the build machines are.
    void put(size_t at, const void* v, size_t n) { std::memcpy(bytes.data() + at, v, n); }
};

inline void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& part)
{
    out.insert(out.end(), part.begin(), part.end());
}
inline void append(std::vector<uint8_t>& out, const std::string& part)
{
    out.insert(out.end(), part.begin(), part.end());
}

inline std::vector<uint8_t> writeGrf(const GrfFile& f)
{
    GrfBytes head(174);
    head.text(0, "DOS GRF FILE  ");
    head.text(16, f.scaleField.substr(0, 14));
    if (f.newer)
        head.u8(70, '1');
    head.u16(168, static_cast<uint16_t>(f.objectCount >= 0 ? f.objectCount : static_cast<int>(f.objects.size())));
    head.u16(170, static_cast<uint16_t>(f.links.size()));
    head.u16(172, static_cast<uint16_t>(f.texts.size()));
    std::vector<uint8_t> out = head.bytes;
    for (const GrfObject& o : f.objects) {
        GrfBytes r(f.newer ? 118 : 86);
        r.i16(2, o.code);
        r.i16(8, o.key);
        r.f64(12, o.x);
        r.f64(20, o.y);
        r.f64(28, o.width);
        r.f64(36, o.height);
        r.u8(46, o.colour);
        r.i32(50, o.number);
        r.i16(70, o.lines1);
        r.i16(76, o.length1 >= 0 ? o.length1 : static_cast<int16_t>(o.text1.size()));
        r.i16(78, o.lines2);
        r.i16(84, o.length2 >= 0 ? o.length2 : static_cast<int16_t>(o.text2.size()));
        if (f.newer) {
            r.f64(86, o.dx2);
            r.f64(94, o.dy2);
            r.f64(102, o.dx1);
            r.f64(110, o.dy1);
        }
        append(out, r.bytes);
        append(out, o.text1);
        append(out, o.text2);
    }
    for (const GrfLink& l : f.links) {
        GrfBytes r(100);
        r.i16(2, l.type);
        r.i16(12, l.startKey);
        r.i16(14, l.endKey);
        r.u8(50, l.colour);
        r.i32(54, l.number);
        r.u8(72, l.valveSegment);
        r.u8(73, l.valvePosition);
        r.i16(74, l.captionLines);
        r.i16(80, static_cast<int16_t>(l.caption.size()));
        r.i16(82, l.pointCount ? *l.pointCount : static_cast<int16_t>(l.points.size()));
        append(out, r.bytes);
        append(out, l.caption);
        for (const auto& [x, y] : l.points) {
            GrfBytes p(16);
            p.f64(0, x);
            p.f64(8, y);
            append(out, p.bytes);
        }
    }
    for (const GrfText& t : f.texts) {
        GrfBytes r(36);
        r.f64(0, t.x);
        r.f64(8, t.y);
        r.u8(18, t.colour);
        r.i16(20, static_cast<int16_t>(t.text.size()));
        r.i32(26, 0x7A7A7A7A); // the stale word
        r.i16(32, t.angle);
        append(out, r.bytes);
        append(out, t.text);
        out.push_back(0);
    }
    return out;
}

inline GrfObject grfObject(int16_t code, int16_t key, double x, double y, double width, double height, uint8_t colour,
                           int32_t number)
{
    GrfObject o;
    o.code = code;
    o.key = key;
    o.x = x;
    o.y = y;
    o.width = width;
    o.height = height;
    o.colour = colour;
    o.number = number;
    return o;
}

inline GrfLink grfLink(int16_t type, int16_t startKey, int16_t endKey, uint8_t colour, int32_t number,
                       std::vector<std::pair<double, double>> points = {})
{
    GrfLink l;
    l.type = type;
    l.startKey = startKey;
    l.endKey = endKey;
    l.colour = colour;
    l.number = number;
    l.points = std::move(points);
    return l;
}

// A small network: a chamber (code 33, the documented example), a source and a consumer with
// captions, a building, a pipe with a valve, one with a valve and a fitting, one to a missing
// object, a construction, a polyline, an outline of two points, one of one point, three texts.
inline GrfFile sampleNetwork()
{
    GrfFile f;
    // "ТК-1", "Ист", "У-1" and "Текст" in CP866; caption lines end at character 2.
    GrfObject chamber = grfObject(33, 1, 1.0, 2.0, 0.2, 0.4, 4, 7);
    chamber.lines2 = 1;
    chamber.text2 = "\x92\x8a-1\x02";
    GrfObject source = grfObject(34, 2, 0.0, 0.0, 0.0, 0.0, 1, 1);
    source.lines1 = 1;
    source.text1 = "\x88\xe1\xe2\x02";
    source.lines2 = 1;
    source.text2 = "  \x02"; // blank: the caption falls back to text 1
    f.objects = {chamber,
                 source,
                 grfObject(36, 3, 3.0, 0.0, 0.0, 0.0, 2, 1),
                 grfObject(36, 5, 3.0, 1.0, 0.0, 0.0, 2, 1),         // joins to the consumer's identifier
                 grfObject(36, 6, 3.0, 2.0, 0.0, 0.0, 2, 999999999), // joins to no 32-bit number
                 grfObject(31, 4, -1.0, 1.0, 0.2, 0.2, 0, 3)};
    GrfLink withValve = grfLink(18, 2, 1, 4, 11, {{0, 0}, {0.5, 1.0}, {1.1, 1.8}});
    withValve.valveSegment = 1;
    withValve.valvePosition = 2;
    withValve.captionLines = 1;
    withValve.caption = "\x93-1\x02";
    f.links = {withValve,
               grfLink(20, 1, 3, 4, 12),
               grfLink(10, 1, 99, 4, 13),
               grfLink(5, 0, 0, 0, 14, {{-2, -2}, {-1, -2}, {-1, -1}}),
               grfLink(16, 0, 0, 2, 15, {{-3, 0}, {-3, 3}}),
               grfLink(6, 0, 0, 2, 16, {{-4, 0}, {-4, 3}}),
               grfLink(5, 0, 0, 2, 17, {{-5, 0}})};
    GrfText empty, single, turned;
    empty.x = single.x = turned.x = 0.5;
    empty.y = 0.5;
    single.y = 0.6;
    single.text = "A";
    turned.y = 0.7;
    turned.colour = 14;
    turned.text = "\x92\xa5\xaa\xe1\xe2";
    turned.angle = 90;
    f.texts = {empty, single, turned};
    return f;
}

} // namespace tevra::dos::testing
