// The host of a document with no window: tests, benchmarks and the tools that read, check or
// convert schemes. It stands above the editing library, whose tools every document edits with.
#pragma once

#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/DocumentTools.h"
#include "editor/model/editing/EditingTools.h"
#include "editor/model/fragments/StandardEntityFactory.h"
#include "editor/model/history/ScaleHistory.h"
#include "editor/model/texts/CaptionCreation.h"

#include <memory>
#include <optional>
#include <string>

namespace tevra::model {

// A document with no window behind it (tests, benchmarks, tools): a fixed view size, and each
// window question answered as a windowless document answers it: 96 pixels per inch, '.', no
// scheme, library, tables, dialogs, menus, cursor, history or canvas; the preset text
// parameters are kept as given. Tests override what their window would answer.
class FixedViewHost : public DocumentHost {
public:
    FixedViewHost(int32_t width, int32_t height) : width_(width), height_(height) {}
    int32_t viewWidth() const override { return width_; }
    int32_t viewHeight() const override { return height_; }
    void setViewSize(int32_t width, int32_t height)
    {
        width_ = width;
        height_ = height;
    }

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
    void recordZoomChange(const DScaleParams& before, const DScaleParams& after, bool addToHistory) override
    {
        if (THistoryList* list = history())
            RecordZoomChange(*list, before, after, addToHistory);
    }
    void addScaleChange(const DScaleParams& before, const DScaleParams& after) override
    {
        if (THistoryList* list = history())
            AddScaleChange(*list, before, after);
    }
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
    std::unique_ptr<DocumentTools> makeTools(DShape& shape) override { return MakeEditingTools(shape); }
    EntityFactory& entityFactory() override { return StandardEntityFactory(); }
    CaptionMaker& captionMaker() override { return StandardCaptionMaker(); }

private:
    int32_t width_;
    int32_t height_;
    std::optional<DTextParams> preset_;
};

} // namespace tevra::model
