// The host of a document with no window, at the document's own level: everything a document
// with no window answers, with the answers that belong to folders above the document taken from
// the parts handed to it. The windowless host of the full model (editing/FixedViewHost.h) is
// this host with the model's own parts; tests of a lower folder use it with the parts of their
// level.
#pragma once

#include "editor/model/core/CaptionDescription.h"
#include "editor/model/core/EntityFactory.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/DocumentTools.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace tevra::model {

// A document with no window behind it (tests, benchmarks, tools): a fixed view size, and each
// window question answered as a windowless document answers it: 96 pixels per inch, '.', no
// scheme, library, tables, dialogs, menus, cursor, history or canvas; the preset text
// parameters are kept as given. Tests override what their window would answer.
//
// Its documents make their entities with the factory handed to it. Without a caption maker a
// document that is asked to make a caption fails loudly (the captions are texts/'s); a document
// asked for its tools fails loudly unless a host above overrides makeTools (the tools are
// editing/'s). With no history a zoom or scale change is recorded nowhere.
class WindowlessHost : public DocumentHost {
public:
    WindowlessHost(int32_t width, int32_t height, EntityFactory& entities, CaptionMaker* captions = nullptr)
        : width_(width), height_(height), entities_(entities), captions_(captions)
    {}
    int32_t viewWidth() const override { return width_; }
    int32_t viewHeight() const override { return height_; }

    int32_t pixelsPerInch() const override { return 96; }
    char decimalSeparator() const override { return '.'; }
    PixelPoint mapToDesktop(PixelPoint point) const override { return point; }
    std::string libraryName() const override { return {}; }
    std::string schemeName() const override { return {}; }
    std::string fileName() const override { return {}; }
    std::string schemeDir() const override { return {}; }
    std::string templateDir() const override { return {}; }
    Colour currentDrawingColour() const override { return 0; }
    std::optional<DTextParams> presetTextParams() const override { return preset_; }
    void setPresetTextParams(std::optional<DTextParams> params) override { preset_ = std::move(params); }
    std::optional<DTextParams> dialogTextParams() const override { return std::nullopt; }
    // No dialog to show: nothing is accepted.
    bool editTextParams(DTextParams&, Colour&, bool, bool) override { return false; }
    void moveMouseCursor(PixelPoint) override {}
    void showStatusText(int, const std::string&) override {}
    void setChanged(bool) override {}
    void setCursor(CursorShape) override {}
    CursorShape cursor() const override { return CursorShape::Default; }
    Canvas* paintCanvas() override { return nullptr; }
    void applyScale() override {}
    THistoryList* history() override { return nullptr; }
    // No history at this level: a host with one records the change there (FixedViewHost).
    void recordZoomChange(const DScaleParams&, const DScaleParams&, bool) override {}
    void addScaleChange(const DScaleParams&, const DScaleParams&) override {}
    CardServices* cardServices() override { return nullptr; }
    tevra::dbf::Table* FindOpenTable(const std::string&) override { return nullptr; }
    tevra::dbf::Table* OpenSchemeTable(const std::string& fullName) override { return FindOpenTable(fullName); }
    void CloseSchemeTable(const std::string&) override {}
    void popUpObjectMenu(PixelPoint) override {}
    void repaintView() override {}
    void invalidateRect(const PixelRect&) override {}
    int currentToolNumber() const override { return 0; }
    void popUpInsertionMenu(PixelPoint) override {}
    void popUpPipeMenu(PixelPoint) override {}
    int doubleClickTime() const override { return 500; }
    DoubleClickTimer* doubleClickTimer() override { return nullptr; }
    void CentreEntity(DEntity&) override {}
    std::string objectNamePrefix(int) const override { return {}; }
    std::string constructionNamePrefix(int) const override { return {}; }
    const storage::SymbolLibrary* symbolLibrary() const override { return nullptr; }
    const DResTextDescription* captionDescription(const DEntity&) const override { return nullptr; }
    std::optional<std::string> groundLevelDefault() const override { return std::nullopt; }
    std::unique_ptr<DocumentTools> makeTools(DShape&) override
    {
        throw std::logic_error("a windowless document without the editing tools was asked for its tools");
    }
    EntityFactory& entityFactory() override { return entities_; }
    CaptionMaker& captionMaker() override
    {
        if (!captions_)
            throw std::logic_error("a windowless document without a caption maker was asked for a caption");
        return *captions_;
    }

private:
    int32_t width_;
    int32_t height_;
    EntityFactory& entities_;
    CaptionMaker* captions_;
    std::optional<DTextParams> preset_;
};

} // namespace tevra::model
