// What the scheme document needs of the editor window that owns it. The model knows no
// windows: the editor window implements this interface; tests use a plain one.
#pragma once

#include "editor/model/document/Colors.h"
#include "editor/model/core/Geometry.h"
#include "editor/model/document/ScaleParams.h"
#include "editor/model/texts/TextParams.h"

#include <cstdint>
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
class CardServices;
class DEntity;
class DoubleClickTimer;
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

class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // Size of the paint box in pixels.
    virtual int32_t viewWidth() const = 0;
    virtual int32_t viewHeight() const = 0;

    // Logical pixels per inch of the main window's screen (the straightening tolerance uses it).
    virtual int32_t pixelsPerInch() const { return 96; }
    // The decimal separator of the user's system, used in numbers shown to the user.
    virtual char decimalSeparator() const { return '.'; }

    // A point of the paint box in desktop coordinates.
    virtual PixelPoint mapToDesktop(PixelPoint point) const { return point; }

    // Names of the owning window's scheme (ANSI code page).
    virtual std::string libraryName() const { return {}; } // upper case, such as "HEAT.CML"
    virtual std::string schemeName() const { return {}; }  // file name without directory and extension
    virtual std::string fileName() const { return {}; }    // the window's scheme title
    virtual std::string schemeDir() const { return {}; }   // with a trailing '/'
    virtual std::string templateDir() const { return {}; }

    // The colour of the main window's colour swatch, given to new entities.
    virtual Colour currentDrawingColour() const { return 0; }
    // The text parameters an operation presets for the texts it creates (a split pipe's new
    // captions look like the old one); none when no operation sets them.
    virtual std::optional<DTextParams> presetTextParams() const { return std::nullopt; }
    // The text dialog's current parameters with its lines; none when the window has none yet.
    virtual std::optional<DTextParams> dialogTextParams() const { return std::nullopt; }
    // The text dialog on a text's parameters and colour: captions offer only the corner anchors,
    // texts on the caption layers keep their lines. True when accepted (the values changed).
    virtual bool editTextParams(DTextParams& /*params*/, Colour& /*colour*/, bool /*cornerAnchorsOnly*/,
                                bool /*linesReadOnly*/)
    {
        return false;
    }

    // A text in a panel of the main window's status bar (ANSI code page).
    virtual void showStatusText(int /*panel*/, const std::string& /*text*/) {}
    // The window's changed flag.
    virtual void setChanged(bool /*changed*/) {}
    virtual void setCursor(CursorShape /*shape*/) {}
    virtual CursorShape cursor() const { return CursorShape::Default; }
    // The paint box's canvas (its back buffer), on which selection marks and frames are drawn
    // as the selection changes; none when the document has no window.
    virtual Canvas* paintCanvas() { return nullptr; }
    // Shows the document's scale and redraws.
    virtual void applyScale() {}
    // The window's undo history; none records nothing. The editing code adds its records here.
    virtual THistoryList* history() { return nullptr; }
    // A zoom change from `before` to `after`. When the record at the history's cursor is already a
    // scale change it is updated in place; otherwise the redo part is dropped and a new record
    // added, only when `addToHistory` is set. The default does this on history().
    virtual void recordZoomChange(const DScaleParams& before, const DScaleParams& after, bool addToHistory);
    // A scale change made in the grid dialog: always a new history record.
    virtual void addScaleChange(const DScaleParams& before, const DScaleParams& after);

    // The object cards of the window, none when the cards are not available.
    virtual CardServices* cardServices() { return nullptr; }

    // The open table of a full name (directory + table name, no extension) in the program's
    // open-table cache; none when it is not open. The model never opens tables itself.
    virtual tevra::dbf::Table* FindOpenTable(const std::string& /*fullName*/) { return nullptr; }
    // Opens a scheme table through the open-table cache for a moment (while a body is read the
    // window's tables are not open yet); CloseSchemeTable releases it again. Without a cache
    // only an open table is found.
    virtual tevra::dbf::Table* OpenSchemeTable(const std::string& fullName) { return FindOpenTable(fullName); }
    virtual void CloseSchemeTable(const std::string& /*fullName*/) {}
    // Pops up the window's menu "Объекты расчетной схемы" at a desktop point, the mouse on the
    // item chosen last (a section's double click asks for it).
    virtual void popUpObjectMenu(PixelPoint /*desktopPoint*/) {}
    // The paint box is painted again in full.
    virtual void repaintView() {}
    // A rectangle of the paint box (pixels, right and bottom outside) is painted again from the
    // document, the rest of the paint box left as it is (drag outlines drawn there stay).
    virtual void invalidateRect(const PixelRect& /*rect*/) {}
    // The number of the current tool (1: the objects tool).
    virtual int currentToolNumber() const { return 0; }
    // Pops up the window's "Вставка" menu at a desktop point, the mouse on its checked item.
    virtual void popUpInsertionMenu(PixelPoint /*desktopPoint*/) {}
    // Pops up the window's "Участки" menu at a desktop point, the mouse on the pipe type chosen
    // last; the main window remembers the current tool to come back to it after the choice.
    virtual void popUpPipeMenu(PixelPoint /*desktopPoint*/) {}
    // The platform's double-click time in milliseconds, and the timer the drawing tools wait on
    // for a second press; none: a press is never kept waiting.
    virtual int doubleClickTime() const { return 500; }
    virtual DoubleClickTimer* doubleClickTimer() { return nullptr; }
    // Scrolls the view so that the entity stands in its centre.
    virtual void CentreEntity(DEntity& /*entity*/) {}
    // The name prefix the symbol library gives new objects of an (absolute) subtype and new
    // constructions of a construction symbol (ANSI code page); empty without such a symbol.
    virtual std::string objectNamePrefix(int /*absoluteSubtype*/) const { return {}; }
    virtual std::string constructionNamePrefix(int /*symbolIndex*/) const { return {}; }
    // The window's active object symbols (normal or small copies); none without a library.
    virtual const storage::SymbolLibrary* symbolLibrary() const { return nullptr; }
    // The window's caption description of the entity's kind or symbol (sections, buildings,
    // network objects, constructions of a heat-network scheme); none without one.
    virtual const DResTextDescription* captionDescription(const DEntity& /*entity*/) const { return nullptr; }
    // The ground level a new object starts with (the configuration's `Gotm_Def`); none when the
    // configuration cannot be read.
    virtual std::optional<std::string> groundLevelDefault() const { return std::nullopt; }
};

// A host with a fixed view size and no window behind it.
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

private:
    int32_t width_;
    int32_t height_;
};

} // namespace tevra::model
