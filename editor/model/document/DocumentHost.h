// What the scheme document needs of the editor window that owns it. The model knows no
// windows: the editor window implements this interface; tests use a plain one.
#pragma once

#include "editor/model/core/Colors.h"
#include "editor/model/core/Geometry.h"
#include "editor/model/view/ScaleParams.h"
#include "editor/model/document/TextParams.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tevra::dbf {
class Table;
} // namespace tevra::dbf

namespace tevra::storage {
class SymbolLibrary;
} // namespace tevra::storage

namespace tevra::model {

class Canvas;
class CaptionMaker;
class CardServices;
class DEntity;
class DShape;
class DocumentTools;
class DoubleClickTimer;
class EntityFactory;
struct DResTextDescription;
class THistoryList;

// The paint box cursors: the standard shapes, and the editor's own "attach to object"
// (CRDATTACH) and "add vertex" (CRDADD) cursors.
enum class CursorShape {
    Default,
    Wait,
    Cross,
    Move,
    No,
    SizeNWSE,
    SizeNESW,
    SizeWE,
    SizeNS,
    Attach,
    AddPoint,
};

// Every question here is one the editor window must answer from its own sources (the screen,
// the system locale, its scheme and library, its dialogs, its tables): none has a default, so a
// host that forgets one does not compile. Tests and benchmarks without a window use
// FixedViewHost (editor/model/editing/FixedViewHost.h), which answers each of them explicitly as
// a document with no window.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // Size of the paint box in pixels.
    virtual int32_t viewWidth() const = 0;
    virtual int32_t viewHeight() const = 0;

    // Logical pixels per inch of the main window's screen (the straightening tolerance uses it).
    virtual int32_t pixelsPerInch() const = 0;
    // The decimal separator of the user's system, used in numbers shown to the user.
    virtual char decimalSeparator() const = 0;

    // A point of the paint box in desktop coordinates.
    virtual PixelPoint mapToDesktop(PixelPoint point) const = 0;

    // Names of the owning window's scheme (ANSI code page).
    virtual std::string libraryName() const = 0; // upper case, such as "HEAT.CML"
    virtual std::string schemeName() const = 0;  // file name without directory and extension
    virtual std::string fileName() const = 0;    // the window's scheme title
    virtual std::string schemeDir() const = 0;   // with a trailing '/'
    virtual std::string templateDir() const = 0;

    // The colour of the main window's colour swatch, given to new entities.
    virtual Colour currentDrawingColour() const = 0;
    // The text parameters an operation presets for the texts it creates (a split pipe's new
    // captions look like the old one); none when no operation sets them. The operation sets
    // them for its duration and clears them again (PresetTextParamsScope).
    virtual std::optional<DTextParams> presetTextParams() const = 0;
    virtual void setPresetTextParams(std::optional<DTextParams> params) = 0;
    // The text dialog's current parameters with its lines; none when the window has none yet.
    virtual std::optional<DTextParams> dialogTextParams() const = 0;
    // The text dialog on a text's parameters and colour: captions offer only the corner anchors,
    // texts on the caption layers keep their lines. True when accepted (the values changed).
    virtual bool editTextParams(DTextParams& params, Colour& colour, bool cornerAnchorsOnly, bool linesReadOnly) = 0;

    // Puts the mouse cursor on a point of the paint box (pixels): a drag that straightens the
    // pointer brings the hand to the straightened place.
    virtual void moveMouseCursor(PixelPoint viewPoint) = 0;
    // A text in a panel of the main window's status bar (ANSI code page).
    virtual void showStatusText(int panel, const std::string& text) = 0;
    // The window's changed flag.
    virtual void setChanged(bool changed) = 0;
    virtual void setCursor(CursorShape shape) = 0;
    virtual CursorShape cursor() const = 0;
    // The paint box's canvas (its back buffer), on which selection marks and frames are drawn
    // as the selection changes; none when the document has no window.
    virtual Canvas* paintCanvas() = 0;
    // Shows the document's scale and redraws.
    virtual void applyScale() = 0;
    // The window's undo history; none records nothing. The editing code adds its records here.
    virtual THistoryList* history() = 0;
    // A zoom change from `before` to `after`. When the record at the history's cursor is already a
    // scale change it is updated in place; otherwise the redo part is dropped and a new record
    // added, only when `addToHistory` is set. Done on history() (history/ScaleHistory.h's
    // RecordZoomChange); a host may watch it.
    virtual void recordZoomChange(const DScaleParams& before, const DScaleParams& after, bool addToHistory) = 0;
    // A scale change made in the grid dialog: always a new history record (AddScaleChange).
    virtual void addScaleChange(const DScaleParams& before, const DScaleParams& after) = 0;

    // The object cards of the window, none when the cards are not available.
    virtual CardServices* cardServices() = 0;

    // The open table of a full name (directory + table name, no extension) in the program's
    // open-table cache; none when it is not open. The model never opens tables itself.
    virtual tevra::dbf::Table* FindOpenTable(const std::string& fullName) = 0;
    // Opens a scheme table through the open-table cache for a moment (while a body is read the
    // window's tables are not open yet); CloseSchemeTable releases it again. Without a cache
    // only an open table is found.
    virtual tevra::dbf::Table* OpenSchemeTable(const std::string& fullName) = 0;
    virtual void CloseSchemeTable(const std::string& fullName) = 0;
    // Pops up the window's menu "Объекты расчетной схемы" at a desktop point, the mouse on the
    // item chosen last (a section's double click asks for it).
    virtual void popUpObjectMenu(PixelPoint desktopPoint) = 0;
    // The paint box is painted again in full.
    virtual void repaintView() = 0;
    // The main window's select tool ("Выделить") becomes the current tool of every window, as
    // its tool button does (a merged fragment is left selected under it).
    virtual void runSelectTool() {}
    // A rectangle of the paint box (pixels, right and bottom outside) is painted again from the
    // document, the rest of the paint box left as it is (drag outlines drawn there stay).
    virtual void invalidateRect(const PixelRect& rect) = 0;
    // The number of the current tool (1: the objects tool).
    virtual int currentToolNumber() const = 0;
    // Pops up the window's "Вставка" menu at a desktop point, the mouse on its checked item.
    virtual void popUpInsertionMenu(PixelPoint desktopPoint) = 0;
    // Pops up the window's "Участки" menu at a desktop point, the mouse on the pipe type chosen
    // last; the main window remembers the current tool to come back to it after the choice.
    virtual void popUpPipeMenu(PixelPoint desktopPoint) = 0;
    // The platform's double-click time in milliseconds, and the timer the drawing tools wait on
    // for a second press; none: a press is never kept waiting.
    virtual int doubleClickTime() const = 0;
    virtual DoubleClickTimer* doubleClickTimer() = 0;
    // Scrolls the view so that the entity stands in its centre.
    virtual void CentreEntity(DEntity& entity) = 0;
    // The name prefix the symbol library gives new objects of an (absolute) subtype and new
    // constructions of a construction symbol (ANSI code page); empty without such a symbol.
    virtual std::string objectNamePrefix(int absoluteSubtype) const = 0;
    virtual std::string constructionNamePrefix(int symbolIndex) const = 0;
    // The window's active object symbols (normal or small copies); none without a library.
    virtual const storage::SymbolLibrary* symbolLibrary() const = 0;
    // The window's caption description of the entity's kind or symbol (sections, buildings,
    // network objects, constructions of a heat-network scheme); none without one.
    virtual const DResTextDescription* captionDescription(const DEntity& entity) const = 0;
    // The ground level a new object starts with (the configuration's `Gotm_Def`); none when the
    // configuration cannot be read.
    virtual std::optional<std::string> groundLevelDefault() const = 0;
    // The tool set of a document of this host (`DShape::tools()`, made on first use): the
    // editing library's (`MakeEditingTools`) for every host that edits.
    virtual std::unique_ptr<DocumentTools> makeTools(DShape& shape) = 0;
    // The factory the document makes its entities with, by kind, as it reads its body: the
    // model's full one (fragments/StandardEntityFactory.h) for every host of a real scheme.
    virtual EntityFactory& entityFactory() = 0;
    // What makes and renews the captions of the document's entities: the model's text captions
    // (texts/CaptionCreation.h) for every host of a real scheme.
    virtual CaptionMaker& captionMaker() = 0;
};

// Sets the host's preset text parameters for the life of the scope and clears them at its end,
// also when the operation fails.
class PresetTextParamsScope {
public:
    PresetTextParamsScope(DocumentHost& host, std::optional<DTextParams> params) : host_(host)
    {
        host_.setPresetTextParams(std::move(params));
    }
    ~PresetTextParamsScope() { host_.setPresetTextParams(std::nullopt); }
    PresetTextParamsScope(const PresetTextParamsScope&) = delete;
    PresetTextParamsScope& operator=(const PresetTextParamsScope&) = delete;

private:
    DocumentHost& host_;
};

} // namespace tevra::model
