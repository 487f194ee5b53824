// The records of an enhanced metafile (.EMF) as the public format lays them out, written
// little-endian into one buffer: the header, the object records (pens, brushes, fonts), the
// drawing records (lines, polylines, polygons, rectangles, ellipses, text, bitmaps), the state
// records and the end-of-file record. No Qt here: the paint engine turns QPainter calls into
// these calls.
#pragma once

#include "platform/bytes/ByteWriter.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tevra::emf {

// Record type numbers of the format.
enum RecordType : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_MOVETOEX = 27,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_LINETO = 54,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_EXTCREATEPEN = 95,
};

// The " EMF" signature of the header.
constexpr uint32_t kHeaderSignature = 0x464D4520;
// Size of our header record without its description: the base header and both extensions.
constexpr uint32_t kHeaderSize = 108;

// Stock objects a record may select without creating them.
constexpr uint32_t kStockNullBrush = 0x80000005;
constexpr uint32_t kStockNullPen = 0x80000008;

// Pen styles, brush styles and hatches of the format.
enum PenStyle : uint32_t { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };
// A pen wider than one pixel is geometric; a one-pixel pen is cosmetic.
constexpr uint32_t PS_GEOMETRIC = 0x00010000;
enum BrushStyle : uint32_t { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };
enum HatchStyle : uint32_t {
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,
    HS_BDIAGONAL = 3,
    HS_CROSS = 4,
    HS_DIAGCROSS = 5
};
enum PolyFillMode : uint32_t { ALTERNATE = 1, WINDING = 2 };
constexpr uint32_t kBackgroundTransparent = 1;
constexpr uint32_t kMapModeText = 1;
// Text placed by its left end on the base line.
constexpr uint32_t kTextAlignLeftBaseline = 24;
constexpr uint32_t kRegionCopy = 5;

// A colour as the format stores it: 0x00BBGGRR.
using ColorRef = uint32_t;
inline ColorRef colorRef(int red, int green, int blue)
{
    return static_cast<uint32_t>(red & 0xFF) | static_cast<uint32_t>(green & 0xFF) << 8 |
           static_cast<uint32_t>(blue & 0xFF) << 16;
}

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

// Inclusive bounds, as the format's RECTL.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The logical font of a font record; texts are written as UTF-16.
struct LogicalFont {
    int32_t height = 0;     // negative: the character height without internal leading
    int32_t escapement = 0; // tenths of a degree, counter-clockwise
    int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::u16string faceName; // at most 31 units are kept
};

// Collects the records of one metafile and makes the file's bytes. Object handles are
// numbered from 1; the header counts the highest one in use plus the reserved index 0.
class RecordWriter {
public:
    // widthPixels x heightPixels is the reference device (the page), at the given resolution.
    RecordWriter(int32_t widthPixels, int32_t heightPixels, double dpiX, double dpiY);

    // Drops every record written so far (a new recording on the same page).
    void clear();
    void setDescription(const std::u16string& application, const std::u16string& title);

    // --- objects -------------------------------------------------------------------------------
    // An extended pen record (converters honour its width, not the plain pen record's); a
    // width of 0 or 1 makes a cosmetic one-pixel pen, a wider one a geometric pen with round
    // ends and joins.
    uint32_t createPen(PenStyle style, int32_t width, ColorRef colour);
    uint32_t createBrush(BrushStyle style, ColorRef colour, HatchStyle hatch);
    uint32_t createFont(const LogicalFont& font);
    void selectObject(uint32_t handle);
    // Deletes an object and frees its handle for the next one created.
    void deleteObject(uint32_t handle);

    // --- state ---------------------------------------------------------------------------------
    void setMapMode(uint32_t mode);
    void setBackgroundMode(uint32_t mode);
    void setPolyFillMode(PolyFillMode mode);
    void setTextAlign(uint32_t align);
    void setTextColour(ColorRef colour);
    void resetClip();
    void intersectClipRect(const Rect& box);
    void restoreDC();

    // --- drawing (device pixels) ----------------------------------------------------------------
    void moveTo(Point p);
    void lineTo(Point p);
    void polyline(const std::vector<Point>& points);
    void polygon(const std::vector<Point>& points);
    // Box: left, top, right, bottom with the right and bottom edges excluded, as a desktop
    // rectangle or ellipse call takes them.
    void rectangle(const Rect& box);
    void ellipse(const Rect& box);
    // Text with its reference point at `origin`; advances are the distances between the
    // reference points of consecutive characters; `bounds` is the text's device rectangle.
    void textOut(Point origin, const std::u16string& text, const std::vector<int32_t>& advances, const Rect& bounds);
    // A top-down 32-bit image (0xAARRGGBB per pixel, rows of `width`) stretched into `target`.
    void stretchImage(const Rect& target, int32_t width, int32_t height, const std::vector<uint32_t>& pixels);

    // The drawn area grows by a device rectangle (the header's bounds).
    void includeInBounds(const Rect& box);

    // The whole file: header, every record, end of file.
    std::string fileBytes() const;
    uint32_t recordCount() const { return recordCount_ + 2; }
    uint32_t handleCount() const { return static_cast<uint32_t>(handlesInUse_.size()) + 1; }

private:
    class Record;
    uint32_t allocateHandle();
    void append(const Record& record);
    // The record shapes most records share: 32-bit values, one point, one box, a point list
    // after its bounds (which the drawn area then includes).
    void appendValues(RecordType type, std::initializer_list<uint32_t> values);
    void appendPoint(RecordType type, Point p);
    void appendBox(RecordType type, const Rect& box);
    void appendPointList(RecordType type, const std::vector<Point>& points);
    void writeHeader(tevra::ByteWriter& out, uint32_t totalBytes) const;

    int32_t width_;
    int32_t height_;
    double dpiX_;
    double dpiY_;
    std::u16string description_;
    tevra::ByteWriter body_;
    uint32_t recordCount_ = 0;
    std::vector<bool> handlesInUse_; // index 0 is handle 1
    bool hasBounds_ = false;
    Rect bounds_;
};

} // namespace tevra::emf
