// The scale record of a document (zoom, pixels per world unit, grid steps), the list of
// scales and the computation of the record for a drawing surface.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tevra::model {

// The 72-byte scale record kept by a document and stored in the scheme header.
struct DScaleParams {
    double PixelsPerUnitX = 0.0;
    double PixelsPerUnitY = 0.0;
    int32_t MaxStepX = 0;
    int32_t MaxStepY = 0;
    int32_t MinStepX = 0;
    int32_t MinStepY = 0;
    int32_t StepX = 0;
    int32_t StepY = 0;
    double Zoom = 0.0; // 1/n; stored as an 80-bit float (the nearest double when read)
    uint8_t GridRequested = 0;
    int32_t RequestedStepX = -1;
    int32_t RequestedStepY = -1;
    std::array<uint8_t, 4> Unused{}; // bytes 60..63: kept as read
    int32_t ScaleIndex = 0;
    uint8_t GridShown = 0;
};

constexpr int kScaleCount = 12;
constexpr int kNewDocumentScaleIndex = 5;
// The denominators n of the nearest and the farthest scale (a zoom of 1/n): the ends of the
// scale list's range.
constexpr int32_t kNearestDenominator = 1;
constexpr int32_t kFarthestDenominator = 1000000;
constexpr double kLargestZoom = 1.0 / kNearestDenominator;
constexpr double kSmallestZoom = 1.0 / kFarthestDenominator;

// The scale texts ("1: 2000") and factors (1/n) by scale index.
extern const std::array<std::string_view, kScaleCount> ScaleNames;
extern const std::array<double, kScaleCount> ScaleFactors;

// The denominator n of a scale factor 1/n, rounded to the nearest integer.
int32_t scaleDenominator(double factor);

// Fills every field except ScaleIndex from Zoom, GridRequested and the requested steps for a
// surface of the given size and pixels per millimetre; returns the record as well.
DScaleParams& ComputeScaleRecord(DScaleParams& record, int32_t surfaceWidth, int32_t surfaceHeight, double pixelsPerMmX,
                                 double pixelsPerMmY);

// The live version of the limits used by the grid dialog: recomputes pixels per unit, the
// step bounds and clamps the steps in effect, following GridShown.
void RecalcScaleLimits(DScaleParams& record, int32_t screenWidth, int32_t screenHeight, double pixelsPerMmX,
                       double pixelsPerMmY);

// True when a zoom lies in the range of the scale list (a finite value in 1e-6..1).
bool isValidZoom(double zoom);

// True when every derived field of a record read from a file is usable for drawing: finite,
// positive pixels per unit, positive steps and step bounds.
bool isUsableScaleRecord(const DScaleParams& record);

// Makes a record read from a file safe to draw with. A zoom outside the scale range is replaced
// by the factor of the record's scale index; when that index is not a scale either, the answer
// is false (the record cannot be used). A record whose derived fields are unusable is
// recomputed for the surface. Answers true when the record is usable afterwards.
bool RepairScaleRecord(DScaleParams& record, int32_t surfaceWidth, int32_t surfaceHeight, double pixelsPerMmX,
                       double pixelsPerMmY);

} // namespace tevra::model
