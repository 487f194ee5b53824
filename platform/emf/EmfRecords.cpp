// The byte layout of every record the writer emits; each record is built whole and then
// appended, so its size field always matches what follows it.
#include "EmfRecords.h"

#include <algorithm>
#include <cmath>

namespace tevra::emf {

// One record under construction: type, a size filled in at the end, then the fields.
class RecordWriter::Record {
public:
    explicit Record(uint32_t type)
    {
        out_.writeUInt32(type);
        out_.writeUInt32(0);
    }
    tevra::ByteWriter& out() { return out_; }
    // The record's bytes, padded to a multiple of four, with the size field set.
    std::string finish() const
    {
        tevra::ByteWriter copy = out_;
        while (copy.position() % 4 != 0)
            copy.writeUInt8(0);
        copy.patchInt32(4, static_cast<int32_t>(copy.position()));
        return copy.takeBytes();
    }

private:
    tevra::ByteWriter out_;
};

namespace {

void writePoint(tevra::ByteWriter& out, Point p)
{
    out.writeInt32(p.x);
    out.writeInt32(p.y);
}

void writeRect(tevra::ByteWriter& out, const Rect& r)
{
    out.writeInt32(r.left);
    out.writeInt32(r.top);
    out.writeInt32(r.right);
    out.writeInt32(r.bottom);
}

void writeUtf16(tevra::ByteWriter& out, const std::u16string& text)
{
    for (char16_t unit : text)
        out.writeUInt16(static_cast<uint16_t>(unit));
}

Rect boundsOf(const std::vector<Point>& points)
{
    Rect r{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const Point& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

// Hundredths of a millimetre of a pixel count at a resolution.
int32_t hundredthsOfMm(int32_t pixels, double dpi)
{
    return static_cast<int32_t>(std::nearbyint(pixels * 2540.0 / dpi));
}

} // namespace

RecordWriter::RecordWriter(int32_t widthPixels, int32_t heightPixels, double dpiX, double dpiY)
    : width_(std::max(1, widthPixels)),
      height_(std::max(1, heightPixels)),
      dpiX_(dpiX > 0 ? dpiX : 96.0),
      dpiY_(dpiY > 0 ? dpiY : 96.0)
{}

void RecordWriter::clear()
{
    body_ = tevra::ByteWriter();
    recordCount_ = 0;
    handlesInUse_.clear();
    hasBounds_ = false;
    bounds_ = Rect{};
}

void RecordWriter::setDescription(const std::u16string& application, const std::u16string& title)
{
    // Two texts, each ended by a zero, and a closing zero.
    description_ = application;
    description_.push_back(u'\0');
    description_ += title;
    description_.push_back(u'\0');
    description_.push_back(u'\0');
}

void RecordWriter::append(const Record& record)
{
    body_.writeBytes(record.finish());
    ++recordCount_;
}

void RecordWriter::appendValues(RecordType type, std::initializer_list<uint32_t> values)
{
    Record r(type);
    for (uint32_t value : values)
        r.out().writeUInt32(value);
    append(r);
}

void RecordWriter::appendPoint(RecordType type, Point p)
{
    Record r(type);
    writePoint(r.out(), p);
    append(r);
}

void RecordWriter::appendBox(RecordType type, const Rect& box)
{
    Record r(type);
    writeRect(r.out(), box);
    append(r);
}

void RecordWriter::appendPointList(RecordType type, const std::vector<Point>& points)
{
    if (points.empty())
        return;
    const Rect box = boundsOf(points);
    Record r(type);
    writeRect(r.out(), box);
    r.out().writeUInt32(static_cast<uint32_t>(points.size()));
    for (const Point& p : points)
        writePoint(r.out(), p);
    append(r);
    includeInBounds(box);
}

uint32_t RecordWriter::allocateHandle()
{
    for (size_t i = 0; i < handlesInUse_.size(); ++i) {
        if (!handlesInUse_[i]) {
            handlesInUse_[i] = true;
            return static_cast<uint32_t>(i + 1);
        }
    }
    handlesInUse_.push_back(true);
    return static_cast<uint32_t>(handlesInUse_.size());
}

uint32_t RecordWriter::createPen(PenStyle style, int32_t width, ColorRef colour)
{
    const uint32_t handle = allocateHandle();
    const bool geometric = width > 1;
    appendValues(EMR_EXTCREATEPEN, {handle, 0, 0, 0, 0, // no pattern bitmap: offset and size of its header and bits
                                    style | (geometric ? PS_GEOMETRIC : 0u),
                                    static_cast<uint32_t>(geometric ? width : 1), BS_SOLID, colour,
                                    0,   // hatch: unused with a solid brush
                                    0}); // no style entries
    return handle;
}

uint32_t RecordWriter::createBrush(BrushStyle style, ColorRef colour, HatchStyle hatch)
{
    const uint32_t handle = allocateHandle();
    appendValues(EMR_CREATEBRUSHINDIRECT, {handle, style, colour, hatch});
    return handle;
}

uint32_t RecordWriter::createFont(const LogicalFont& font)
{
    const uint32_t handle = allocateHandle();
    Record r(EMR_EXTCREATEFONTINDIRECTW);
    tevra::ByteWriter& out = r.out();
    out.writeUInt32(handle);
    // The fixed-length logical font: 28 bytes of metrics and flags, 32 UTF-16 units of face.
    out.writeInt32(font.height);
    out.writeInt32(0); // width: from the height
    out.writeInt32(font.escapement);
    out.writeInt32(font.escapement); // orientation follows the escapement
    out.writeInt32(font.weight);
    out.writeUInt8(font.italic ? 1 : 0);
    out.writeUInt8(font.underline ? 1 : 0);
    out.writeUInt8(font.strikeOut ? 1 : 0);
    out.writeUInt8(1); // DEFAULT_CHARSET: the texts are Unicode
    out.writeUInt8(0); // output precision: default
    out.writeUInt8(0); // clip precision: default
    out.writeUInt8(0); // quality: default
    out.writeUInt8(0); // pitch and family: default
    std::u16string face = font.faceName.substr(0, 31);
    face.resize(32, u'\0');
    writeUtf16(out, face);
    append(r);
    return handle;
}

void RecordWriter::selectObject(uint32_t handle)
{
    appendValues(EMR_SELECTOBJECT, {handle});
}

void RecordWriter::deleteObject(uint32_t handle)
{
    appendValues(EMR_DELETEOBJECT, {handle});
    if (handle >= 1 && handle <= handlesInUse_.size())
        handlesInUse_[handle - 1] = false;
}

void RecordWriter::setMapMode(uint32_t mode)
{
    appendValues(EMR_SETMAPMODE, {mode});
}

void RecordWriter::setBackgroundMode(uint32_t mode)
{
    appendValues(EMR_SETBKMODE, {mode});
}

void RecordWriter::setPolyFillMode(PolyFillMode mode)
{
    appendValues(EMR_SETPOLYFILLMODE, {mode});
}

void RecordWriter::setTextAlign(uint32_t align)
{
    appendValues(EMR_SETTEXTALIGN, {align});
}

void RecordWriter::setTextColour(ColorRef colour)
{
    appendValues(EMR_SETTEXTCOLOR, {colour});
}

void RecordWriter::resetClip()
{
    // A region record without region data in copy mode sets the clip back to the whole page.
    appendValues(EMR_EXTSELECTCLIPRGN, {0, kRegionCopy});
}

void RecordWriter::intersectClipRect(const Rect& box)
{
    appendBox(EMR_INTERSECTCLIPRECT, box);
}

void RecordWriter::restoreDC()
{
    // -1: the state saved last.
    appendValues(EMR_RESTOREDC, {static_cast<uint32_t>(-1)});
}

void RecordWriter::moveTo(Point p)
{
    appendPoint(EMR_MOVETOEX, p);
}

void RecordWriter::lineTo(Point p)
{
    appendPoint(EMR_LINETO, p);
}

void RecordWriter::polyline(const std::vector<Point>& points)
{
    appendPointList(EMR_POLYLINE, points);
}

void RecordWriter::polygon(const std::vector<Point>& points)
{
    appendPointList(EMR_POLYGON, points);
}

void RecordWriter::rectangle(const Rect& box)
{
    appendBox(EMR_RECTANGLE, box);
    includeInBounds(box);
}

void RecordWriter::ellipse(const Rect& box)
{
    appendBox(EMR_ELLIPSE, box);
    includeInBounds(box);
}

void RecordWriter::textOut(Point origin, const std::u16string& text, const std::vector<int32_t>& advances,
                           const Rect& bounds)
{
    if (text.empty())
        return;
    // Fixed part: type, size, bounds, graphics mode, two scales (28 bytes) and the text
    // description (40 bytes); then the characters, padded to four bytes, then the advances.
    constexpr uint32_t kFixedSize = 76;
    const uint32_t stringBytes = static_cast<uint32_t>(text.size() * 2);
    const uint32_t paddedString = (stringBytes + 3) / 4 * 4;
    Record r(EMR_EXTTEXTOUTW);
    tevra::ByteWriter& out = r.out();
    writeRect(out, bounds);
    out.writeUInt32(1); // GM_COMPATIBLE
    out.writeFloat32(0.0f);
    out.writeFloat32(0.0f);
    writePoint(out, origin);
    out.writeUInt32(static_cast<uint32_t>(text.size()));
    out.writeUInt32(kFixedSize);
    out.writeUInt32(0); // options: no clipping, no opaque background
    writeRect(out, Rect{0, 0, -1, -1});
    out.writeUInt32(kFixedSize + paddedString);
    writeUtf16(out, text);
    out.writeZeros(paddedString - stringBytes);
    for (size_t i = 0; i < text.size(); ++i)
        out.writeInt32(i < advances.size() ? advances[i] : 0);
    append(r);
    includeInBounds(bounds);
}

void RecordWriter::stretchImage(const Rect& target, int32_t width, int32_t height, const std::vector<uint32_t>& pixels)
{
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return;
    constexpr uint32_t kFixedSize = 80;
    constexpr uint32_t kInfoSize = 40;
    const uint32_t bitsSize = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;
    Record r(EMR_STRETCHDIBITS);
    tevra::ByteWriter& out = r.out();
    writeRect(out, target);
    out.writeInt32(target.left);
    out.writeInt32(target.top);
    out.writeInt32(0);
    out.writeInt32(0);
    out.writeInt32(width);
    out.writeInt32(height);
    out.writeUInt32(kFixedSize);
    out.writeUInt32(kInfoSize);
    out.writeUInt32(kFixedSize + kInfoSize);
    out.writeUInt32(bitsSize);
    out.writeUInt32(0);          // DIB_RGB_COLORS
    out.writeUInt32(0x00CC0020); // SRCCOPY
    out.writeInt32(target.right - target.left);
    out.writeInt32(target.bottom - target.top);
    // The bitmap's information header: a bottom-up 32-bit image without compression.
    out.writeUInt32(kInfoSize);
    out.writeInt32(width);
    out.writeInt32(height);
    out.writeUInt16(1);
    out.writeUInt16(32);
    out.writeUInt32(0); // BI_RGB
    out.writeUInt32(bitsSize);
    out.writeInt32(0);
    out.writeInt32(0);
    out.writeUInt32(0);
    out.writeUInt32(0);
    for (int32_t row = height - 1; row >= 0; --row) {
        for (int32_t column = 0; column < width; ++column)
            out.writeUInt32(
                pixels[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] &
                0x00FFFFFFu);
    }
    append(r);
    includeInBounds(target);
}

void RecordWriter::includeInBounds(const Rect& box)
{
    const Rect normal{std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
                      std::max(box.top, box.bottom)};
    if (!hasBounds_) {
        bounds_ = normal;
        hasBounds_ = true;
        return;
    }
    bounds_.left = std::min(bounds_.left, normal.left);
    bounds_.top = std::min(bounds_.top, normal.top);
    bounds_.right = std::max(bounds_.right, normal.right);
    bounds_.bottom = std::max(bounds_.bottom, normal.bottom);
}

void RecordWriter::writeHeader(tevra::ByteWriter& out, uint32_t totalBytes) const
{
    const uint32_t descriptionBytes = static_cast<uint32_t>(description_.size() * 2);
    const uint32_t paddedDescription = (descriptionBytes + 3) / 4 * 4;
    out.writeUInt32(EMR_HEADER);
    out.writeUInt32(kHeaderSize + paddedDescription);
    // Bounds of what was drawn, in device pixels; an empty picture has an empty rectangle.
    writeRect(out, hasBounds_ ? bounds_ : Rect{0, 0, -1, -1});
    // Frame: the whole page in hundredths of a millimetre, inclusive.
    writeRect(out, Rect{0, 0, hundredthsOfMm(width_, dpiX_) - 1, hundredthsOfMm(height_, dpiY_) - 1});
    out.writeUInt32(kHeaderSignature);
    out.writeUInt32(0x00010000);
    out.writeUInt32(totalBytes);
    out.writeUInt32(recordCount());
    out.writeUInt16(static_cast<uint16_t>(handleCount()));
    out.writeUInt16(0);
    out.writeUInt32(static_cast<uint32_t>(description_.size()));
    out.writeUInt32(description_.empty() ? 0 : kHeaderSize);
    out.writeUInt32(0); // no palette
    // The reference device: the page in pixels and in millimetres.
    out.writeInt32(width_);
    out.writeInt32(height_);
    out.writeInt32(static_cast<int32_t>(std::nearbyint(width_ * 25.4 / dpiX_)));
    out.writeInt32(static_cast<int32_t>(std::nearbyint(height_ * 25.4 / dpiY_)));
    // First extension: no pixel format, no OpenGL records.
    out.writeUInt32(0);
    out.writeUInt32(0);
    out.writeUInt32(0);
    // Second extension: the page in micrometres.
    out.writeUInt32(static_cast<uint32_t>(std::nearbyint(width_ * 25400.0 / dpiX_)));
    out.writeUInt32(static_cast<uint32_t>(std::nearbyint(height_ * 25400.0 / dpiY_)));
    writeUtf16(out, description_);
    out.writeZeros(paddedDescription - descriptionBytes);
}

std::string RecordWriter::fileBytes() const
{
    constexpr uint32_t kEofSize = 20;
    const uint32_t descriptionBytes = static_cast<uint32_t>((description_.size() * 2 + 3) / 4 * 4);
    const uint32_t total = kHeaderSize + descriptionBytes + static_cast<uint32_t>(body_.position()) + kEofSize;
    tevra::ByteWriter out;
    writeHeader(out, total);
    out.writeBytes(body_.bytes());
    // End of file: no palette entries; the last field repeats the record's size.
    out.writeUInt32(EMR_EOF);
    out.writeUInt32(kEofSize);
    out.writeUInt32(0);
    out.writeUInt32(16);
    out.writeUInt32(kEofSize);
    return out.takeBytes();
}

} // namespace tevra::emf
