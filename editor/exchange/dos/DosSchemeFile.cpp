// Reading a ".grf" file: a cursor over the bytes that refuses to read past the end, and the
// records in file order.
#include "editor/exchange/dos/DosSchemeFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace tevra::dos {

namespace {

// The cursor holds the bytes and a position that never passes their end. Every read goes through
// take, so a record cut short raises DosFormatError instead of reading beyond the buffer.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t left() const { return bytes_.size() - pos_; }
    // The next n bytes as a record of its own; the cursor moves past them.
    std::span<const uint8_t> take(size_t n, const char* what)
    {
        // Comparing n with what is left, rather than adding n to the position, keeps a huge n from
        // wrapping the sum.
        if (n > left())
            throw DosFormatError(std::string("the file ends inside ") + what);
        const auto part = bytes_.subspan(pos_, n);
        pos_ += n;
        return part;
    }
    std::string text(size_t n, const char* what)
    {
        const auto part = take(n, what);
        return std::string(part.begin(), part.end());
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

uint8_t u8(std::span<const uint8_t> r, size_t at)
{
    return r[at];
}
// Values are little-endian, low byte first. For example, the bytes 0xFE 0xFF give 0xFFFE, which is
// -2 as int16_t.
int16_t i16(std::span<const uint8_t> r, size_t at)
{
    return static_cast<int16_t>(static_cast<uint16_t>(r[at] | (r[at + 1] << 8)));
}
uint16_t u16(std::span<const uint8_t> r, size_t at)
{
    return static_cast<uint16_t>(r[at] | (r[at + 1] << 8));
}
int32_t i32(std::span<const uint8_t> r, size_t at)
{
    uint32_t value = 0;
    // The loop starts at the last byte, so the byte at at+3 ends up most significant.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | r[at + static_cast<size_t>(i)];
    return static_cast<int32_t>(value);
}
double f64(std::span<const uint8_t> r, size_t at)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | r[at + static_cast<size_t>(i)];
    // The eight assembled bytes are copied bit for bit into the double.
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint8_t colourIndex(std::span<const uint8_t> r, size_t at)
{
    const uint8_t index = u8(r, at);
    // A colour is refused unless it lies below kDosColourCount, so any colour that is kept can
    // index the palette.
    if (index >= kDosColourCount)
        throw DosFormatError("colour index " + std::to_string(index) + " outside the palette");
    return index;
}

// A text length field: at most the capacity; 0 or less means no bytes.
size_t textLength(int16_t length, int capacity, const char* what)
{
    if (length > capacity)
        throw DosFormatError(std::string(what) + " longer than its record holds");
    // A negative length reads nothing. For example, -1 gives 0 bytes, not a wrapped size.
    return length > 0 ? static_cast<size_t>(length) : 0;
}

// A line count: no more lines than the text's capacity.
int16_t lineCount(int16_t count, int capacity)
{
    if (count > capacity)
        throw DosFormatError("more text lines than a text can hold");
    return count;
}

int32_t scaleOf(std::span<const uint8_t> head)
{
    // Characters 3 to 16 of the 17-byte field at offset 14.
    std::string field(head.begin() + 16, head.begin() + 30);
    // Leading spaces are skipped, then digits follow, then only spaces or NUL bytes may remain.
    // For example, "  500" gives 500, "12a" is refused, and an all-space field is refused.
    size_t first = field.find_first_not_of(' ');
    if (first == std::string::npos)
        throw DosFormatError("no drawing scale");
    int64_t n = 0;
    size_t i = first;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        // The check after each digit keeps n at most INT32_MAX before the next multiply by 10, so
        // the int64_t never overflows.
        n = n * 10 + (field[i] - '0');
        if (n > INT32_MAX)
            throw DosFormatError("drawing scale out of range");
    }
    if (i == first)
        throw DosFormatError("the drawing scale is not a number");
    for (; i < field.size(); ++i)
        if (field[i] != ' ' && field[i] != '\0')
            throw DosFormatError("the drawing scale is not a number");
    if (n == 0)
        throw DosFormatError("drawing scale 1:0");
    return static_cast<int32_t>(n);
}

DosObjectRecord readObject(Cursor& in, bool newer)
{
    const auto r = in.take(newer ? kDosObjectSizeNew : kDosObjectSizeOld, "an object record");
    DosObjectRecord o;
    o.code = i16(r, 2);
    o.key = i16(r, 8);
    o.x = f64(r, 12);
    o.y = f64(r, 20);
    o.width = f64(r, 28);
    o.height = f64(r, 36);
    o.colour = colourIndex(r, 46);
    o.number = i32(r, 50);
    o.lines1 = lineCount(i16(r, 70), kDosText1Capacity);
    const size_t length1 = textLength(i16(r, 76), kDosText1Capacity, "text 1 of an object");
    o.lines2 = lineCount(i16(r, 78), kDosText2Capacity);
    const size_t length2 = textLength(i16(r, 84), kDosText2Capacity, "text 2 of an object");
    // Only the newer variant carries the two text offsets; in the older one they keep their
    // defaults.
    if (newer) {
        o.offset2 = {f64(r, 86), f64(r, 94)};
        o.offset1 = {f64(r, 102), f64(r, 110)};
    }
    // The texts follow the fixed part directly, text 1 then text 2, each exactly its length long.
    o.text1 = in.text(length1, "the text of an object");
    o.text2 = in.text(length2, "the text of an object");
    return o;
}

DosLinkRecord readLink(Cursor& in)
{
    const auto r = in.take(kDosLinkSize, "a link record");
    DosLinkRecord l;
    l.type = i16(r, 2);
    l.startKey = i16(r, 12);
    l.endKey = i16(r, 14);
    l.colour = colourIndex(r, 50);
    l.number = i32(r, 54);
    l.valveSegment = u8(r, 72);
    l.valvePosition = u8(r, 73);
    l.captionLines = lineCount(i16(r, 74), kDosCaptionCapacity);
    const size_t captionLength = textLength(i16(r, 80), kDosCaptionCapacity, "the caption of a link");
    const int16_t pointCount = i16(r, 82);
    if (pointCount < 0)
        throw DosFormatError("negative point count");
    // The caption comes before the points. Each point takes 16 bytes, x then y as doubles, and
    // take checks the whole block before the loop reads it.
    l.caption = in.text(captionLength, "the caption of a link");
    const auto points = in.take(static_cast<size_t>(pointCount) * 16, "the points of a link");
    for (size_t i = 0; i < static_cast<size_t>(pointCount); ++i)
        l.points.push_back({f64(points, i * 16), f64(points, i * 16 + 8)});
    return l;
}

DosTextRecord readText(Cursor& in)
{
    const auto r = in.take(kDosTextSize, "a text record");
    DosTextRecord t;
    t.at = {f64(r, 0), f64(r, 8)};
    t.colour = colourIndex(r, 18);
    t.length = i16(r, 20);
    if (t.length < 0)
        throw DosFormatError("negative text length");
    t.angle = i16(r, 32);
    // One byte more than the stored length is read. For example, a length of 4 takes 5 bytes into
    // the text.
    t.text = in.text(static_cast<size_t>(t.length) + 1, "the text of a text record");
    return t;
}

} // namespace

DDosGrf ReadDosGrf(std::span<const uint8_t> bytes)
{
    Cursor in(bytes);
    const auto head = in.take(kDosHeadSize, "the head");
    DDosGrf grf;
    grf.scaleDenominator = scaleOf(head);
    // Only the character '1' at offset 70 selects the newer object layout; any other byte means
    // the older one.
    grf.newerVariant = head[70] == '1';
    const uint16_t objects = u16(head, 168);
    const uint16_t links = u16(head, 170);
    const uint16_t texts = u16(head, 172);
    // Every record takes at least its fixed part: a count beyond what is left is refused before
    // anything is allocated for it.
    const size_t objectSize = grf.newerVariant ? kDosObjectSizeNew : kDosObjectSizeOld;
    if (objects * objectSize + links * kDosLinkSize + texts * kDosTextSize > in.left())
        throw DosFormatError("more records than the file holds");
    // Objects, then links, then texts are read in that order. Bytes left after the last text are
    // not read.
    for (uint16_t i = 0; i < objects; ++i)
        grf.objects.push_back(readObject(in, grf.newerVariant));
    for (uint16_t i = 0; i < links; ++i)
        grf.links.push_back(readLink(in));
    for (uint16_t i = 0; i < texts; ++i)
        grf.texts.push_back(readText(in));
    return grf;
}

DDosGrf ReadDosGrfFile(const std::string& path)
{
    // Binary mode keeps bytes from being translated. bad() reports a failed read; reaching the end
    // alone does not set it.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw DosFormatError("cannot open " + path);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        throw DosFormatError("cannot read " + path);
    return ReadDosGrf(bytes);
}

} // namespace tevra::dos
