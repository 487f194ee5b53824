// The editor window as its scheme document's host: every question the model asks of the window
// answered from the window's own sources (the paint frame, the main window and its screen, the
// system locale, the scheme session with its tables and configuration, the symbol library, the
// text dialog, the menus and the history).
#pragma once

#include "editor/app/main/windows/EditorWindow.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/DoubleClickTimer.h"
#include "editor/model/editing/EditingTools.h"
#include "editor/model/fragments/StandardEntityFactory.h"
#include "editor/model/texts/CaptionCreation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tevra::app {

class TfrmEdMain::WindowHost : public model::DocumentHost {
public:
    explicit WindowHost(TfrmEdMain& window) : window_(window), timer_(window) {}

    int32_t viewWidth() const override;
    int32_t viewHeight() const override;
    int32_t pixelsPerInch() const override;
    char decimalSeparator() const override;
    model::PixelPoint mapToDesktop(model::PixelPoint point) const override;

    std::string libraryName() const override;
    std::string schemeName() const override;
    std::string fileName() const override;
    std::string schemeDir() const override;
    std::string templateDir() const override;

    model::Colour currentDrawingColour() const override;
    std::optional<model::DTextParams> presetTextParams() const override { return preset_; }
    void setPresetTextParams(std::optional<model::DTextParams> params) override { preset_ = std::move(params); }
    std::optional<model::DTextParams> dialogTextParams() const override;
    bool editTextParams(model::DTextParams& params, model::Colour& colour, bool cornerAnchorsOnly,
                        bool linesReadOnly) override;

    void moveMouseCursor(model::PixelPoint viewPoint) override;
    void showStatusText(int panel, const std::string& text) override;
    void setChanged(bool changed) override;
    void setCursor(model::CursorShape shape) override;
    model::CursorShape cursor() const override { return cursor_; }
    model::Canvas* paintCanvas() override;
    void applyScale() override;
    model::THistoryList* history() override;
    void recordZoomChange(const model::DScaleParams& before, const model::DScaleParams& after,
                          bool addToHistory) override;
    void addScaleChange(const model::DScaleParams& before, const model::DScaleParams& after) override;
    model::CardServices* cardServices() override;

    tevra::dbf::Table* FindOpenTable(const std::string& fullName) override;
    tevra::dbf::Table* OpenSchemeTable(const std::string& fullName) override;
    void CloseSchemeTable(const std::string& fullName) override;

    void popUpObjectMenu(model::PixelPoint desktopPoint) override;
    void repaintView() override;
    void runSelectTool() override;
    void invalidateRect(const model::PixelRect& rect) override;
    int currentToolNumber() const override;
    void popUpInsertionMenu(model::PixelPoint desktopPoint) override;
    void popUpPipeMenu(model::PixelPoint desktopPoint) override;
    int doubleClickTime() const override;
    model::DoubleClickTimer* doubleClickTimer() override;
    void CentreEntity(model::DEntity& entity) override;

    std::string objectNamePrefix(int absoluteSubtype) const override;
    std::string constructionNamePrefix(int symbolIndex) const override;
    const storage::SymbolLibrary* symbolLibrary() const override;
    const model::DResTextDescription* captionDescription(const model::DEntity& entity) const override;
    std::optional<std::string> groundLevelDefault() const override;
    std::unique_ptr<model::DocumentTools> makeTools(model::DShape& shape) override
    {
        return model::MakeEditingTools(shape);
    }
    model::EntityFactory& entityFactory() override { return model::StandardEntityFactory(); }
    model::CaptionMaker& captionMaker() override { return model::StandardCaptionMaker(); }

private:
    // The window's double-click timer as the drawing tools see it: a press it finishes is shown
    // at once (the paint box updated, as after every mouse event), not at the next mouse move.
    class ShowingTimer : public model::DoubleClickTimer {
    public:
        explicit ShowingTimer(TfrmEdMain& window) : window_(window) {}
        void start(int milliseconds, std::function<void()> timeout) override;
        void stop() override;

    private:
        TfrmEdMain& window_;
    };

    TfrmEdMain& window_;
    ShowingTimer timer_;
    model::CursorShape cursor_ = model::CursorShape::Default;
    // Set by an operation for the texts it creates (a pipe split), cleared when it ends.
    std::optional<model::DTextParams> preset_;
};

// The system's decimal separator as one character: the locale's, or '.' when the locale's is
// not a single ASCII character.
char SystemDecimalSeparator();

} // namespace tevra::app
