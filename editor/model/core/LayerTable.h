// Layer numbers, names, DXF identifiers and the layer sets of a scheme.
#pragma once

#include <array>
#include <string_view>

namespace tevra::model {

constexpr int kLayerCount = 13;

constexpr int kLayerInLineObjects = 5;
constexpr int kLayerPipes = 4;
constexpr int kLayerObjects = 6;
constexpr int kLayerConstructions = 7;
constexpr int kLayerInsertions = 12;

// Layer names as shown in the layer menu (UTF-8: they are interface texts, not file data).
constexpr std::array<std::string_view, kLayerCount> LayerNames = {
    "Полигоны (геоподоснова)",
    "Полигоны",
    "Геодезическая подоснова",
    "Графические примитивы и текст",
    "Участки",
    "Объекты на участках",
    "Объекты",
    "Конструкции",
    "Текст над участками",
    "Текст над объектами на участках",
    "Текст над объектами",
    "Текст над конструкциями",
    "Вставленные фрагменты",
};

constexpr std::array<std::string_view, kLayerCount> LayerDxfNames = {
    "PolygonsGEO",   "Polygons",          "GEO",           "Primitives", "PIPES",
    "InLineObjects", "Objects",           "Constructions", "TEXTpipes",  "TEXTinline",
    "TEXTobjects",   "TEXTconstructions", "Insertions",
};

// Objects on pipes and captions: not stored, rebuilt on reading, not owned by their lists.
constexpr bool isDerivedLayer(int layer)
{
    return layer == 5 || (layer >= 8 && layer <= 11);
}

// Layers whose frame-selection candidates are tested by geometry; read as real layers.
constexpr bool isFigureLayer(int layer)
{
    return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 7 || layer == 12;
}

// The order in which the select tool tries the layers, top first.
constexpr std::array<int, kLayerCount> LayerPickOrder = {6, 5, 4, 8, 9, 10, 11, 3, 2, 7, 12, 1, 0};

// The layers written to a scheme body, in order.
constexpr std::array<int, 8> StoredLayers = {0, 1, 2, 3, 4, 6, 7, 12};

} // namespace tevra::model
