// Entity kind codes, the layer a new entity of each kind goes on, and the caption layers.
#pragma once

#include <cstdint>

namespace tevra::model {

enum EntityKind : uint8_t {
    kKindPolyline = 0,
    kKindPolygon = 1,
    kKindFilledPolygon = 2,
    kKindObject = 3,
    kKindInLineObject = 4,
    kKindPipe = 5,
    kKindConstruction = 6,
    kKindProportionalConstruction = 7,
    kKindText = 8,
    kKindResText = 9,
    kKindInLineResText = 10,
    kKindInsertedFragment = 11,
};

constexpr int kEntityKindCount = 12;

// The layer a new entity of the kind is put on; -1 for a kind code outside the table.
constexpr int defaultLayerOfKind(int kind)
{
    constexpr int layers[kEntityKindCount] = {3, 3, 1, 6, 5, 4, 7, 7, 3, 8, 8, 12};
    return kind >= 0 && kind < kEntityKindCount ? layers[kind] : -1;
}

// The caption layer of an owner of the kind; -1 when the kind has no captions.
constexpr int captionLayerOfOwnerKind(int ownerKind)
{
    switch (ownerKind) {
    case kKindObject:
        return 10;
    case kKindInLineObject:
        return 9;
    case kKindPipe:
        return 8;
    case kKindConstruction:
    case kKindProportionalConstruction:
        return 11;
    default:
        return -1;
    }
}

} // namespace tevra::model
