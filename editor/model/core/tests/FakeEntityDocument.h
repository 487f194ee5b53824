// A document for the entity base's own tests: it answers from plain fields and notes what was
// asked. It holds no scheme, so a member that hands the whole scheme on to an entity kind throws;
// and no tables, unless a test's own document answers the table questions.
#pragma once

#include "editor/model/core/Canvas.h"
#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityDocument.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace tevra::model::testing {

class FakeEntityDocument : public EntityDocument {
public:
    DShape& shape() override
    {
        ++schemeAsked;
        throw std::logic_error("the fake document holds no scheme");
    }
    const DShape& shape() const override
    {
        ++schemeAsked;
        throw std::logic_error("the fake document holds no scheme");
    }
    int64_t generateId() const override { return nextId; }
    const DShapeColors& colors() const override { return colours; }
    PixelsPerUnit pixelsPerUnit() const override { return scale; }
    PixelPoint referencePoint() const override { return reference; }
    void setReferencePoint(PixelPoint point) override { reference = point; }
    PixelPoint GetScreenCentre() const override { return {400, 300}; }
    bool layerVisible(int number) const override { return visible[static_cast<size_t>(number)]; }
    const std::vector<DEntity*>& layerEntities(int number) const override
    {
        return layers[static_cast<size_t>(number)];
    }
    void addToLayer(int number, DEntity& entity) override { layers[static_cast<size_t>(number)].push_back(&entity); }
    void reindexLayer(int number) override { reindexed.push_back(number); }
    void refreshSelectedBounds() override { ++selectedBoundsRefreshed; }
    DEntityParams readEntityParams(tevra::ByteReader&) const override { throw std::logic_error("no body here"); }
    std::unique_ptr<DEntity> makeEntity(uint8_t) const override { return nullptr; }
    Canvas* selectionCanvas() override { return nullptr; }
    const std::vector<DEntity*>& selectedEntities() const override { return layers[0]; }
    void changeSelected(DEntity&, bool) override { ++selectionChanged; }
    void rebuildSelectionIndexes() override {}
    const DResTextDescription* captionDescription(const DEntity&) const override { return nullptr; }
    // No caption descriptions, so no caption is ever made.
    CaptionMaker& captionMaker() override { throw std::logic_error("the fake document makes no captions"); }

    // No tables: the scheme has no name and none of its tables is open.
    int64_t GetShapeID() const override { return 0; }
    std::string GetLibraryName() const override { return {}; }
    std::string GetSchemeName() const override { return {}; }
    std::string GetSchemeDir() const override { return {}; }
    std::string GetTemplateDir() const override { return {}; }
    dbf::Table* FindOpenTable(const std::string&) const override { return nullptr; }
    uint8_t documentState() const override { return 0; }

    int64_t nextId = 0;
    DShapeColors colours = builtInShapeColors(0);
    PixelsPerUnit scale{1.0, 1.0};
    PixelPoint reference{0, 0};
    std::array<bool, 13> visible{true, true, true, true, true, true, true, true, true, true, true, true, true};
    std::array<std::vector<DEntity*>, 13> layers;
    std::vector<int> reindexed;
    int selectedBoundsRefreshed = 0;
    int selectionChanged = 0;
    mutable int schemeAsked = 0;
};

} // namespace tevra::model::testing
