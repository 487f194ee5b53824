// The ".grf" scheme file of the DOS version of the system: its head, object, link and text
// records with their texts (OEM code page) and points, read field by field. Every count and
// length is checked against what is left of the file and against the record's capacity; a
// damaged file is refused whole with DosFormatError.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tevra::dos {

struct DosFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Sizes of the layout.
constexpr size_t kDosHeadSize = 174;
constexpr size_t kDosObjectSizeNew = 118;
constexpr size_t kDosObjectSizeOld = 86;
constexpr size_t kDosLinkSize = 100;
constexpr size_t kDosTextSize = 36;
constexpr int kDosText1Capacity = 81;
constexpr int kDosText2Capacity = 181;
constexpr int kDosCaptionCapacity = 181;
constexpr int kDosColourCount = 16;

struct DosPoint {
    double x = 0;
    double y = 0;
};

struct DosObjectRecord {
    int16_t code = 0;
    int16_t key = 0;
    double x = 0, y = 0, width = 0, height = 0;
    uint8_t colour = 0;
    int32_t number = 0;
    int16_t lines1 = 0;
    int16_t lines2 = 0;
    std::string text1; // as many bytes as its length says (none for a length of 0 or less)
    std::string text2;
    DosPoint offset1; // 0 in the older variant
    DosPoint offset2;
};

struct DosLinkRecord {
    int16_t type = 0;
    int16_t startKey = 0;
    int16_t endKey = 0;
    uint8_t colour = 0;
    int32_t number = 0;
    uint8_t valveSegment = 0;  // counted from 1
    uint8_t valvePosition = 0; // 1, 2, other
    int16_t captionLines = 0;
    std::string caption;
    std::vector<DosPoint> points;
};

struct DosTextRecord {
    DosPoint at;
    uint8_t colour = 0;
    int16_t length = 0; // L: the text holds L + 1 bytes
    int16_t angle = 0;  // degrees
    std::string text;
};

struct DDosGrf {
    int32_t scaleDenominator = 0; // N of 1:N
    bool newerVariant = false;
    std::vector<DosObjectRecord> objects;
    std::vector<DosLinkRecord> links;
    std::vector<DosTextRecord> texts;
    // 1 / (10 N)
    double scaleFactor() const { return 1.0 / (10.0 * scaleDenominator); }
};

// Reads a whole file's bytes; DosFormatError when they are no complete ".grf" file.
DDosGrf ReadDosGrf(std::span<const uint8_t> bytes);
// Reads the file at the path; DosFormatError also when it cannot be read.
DDosGrf ReadDosGrfFile(const std::string& path);

} // namespace tevra::dos
