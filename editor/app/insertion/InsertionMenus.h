// The four insertion menus of an editor window ("Объекты расчетной схемы", "Участки", "Здания и
// сооружения", "Графические примитивы"): one owner-drawn item per object symbol, line type and
// construction symbol with its picture, the window's insertion choices, and the choose handlers
// that record a choice and hand it on to the window.
#pragma once

#include "editor/data/library/SymbolLibrary.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QPainter;
class QRect;
class QWidget;

namespace tevra::app {

// The four groups of insertion items, in the order of the tool numbers 1..4 of the main window.
enum class InsertionGroup { Objects = 0, Pipes = 1, Constructions = 2, Primitives = 3 };
inline constexpr int kInsertionGroupCount = 4;

// The window's insertion state; every choice starts at 0.
struct InsertionChoices {
    int32_t ChosenObject = 0;       // index into the object symbols
    int32_t ChosenConstruction = 0; // 0 the hand-drawn building, n >= 1 library construction n-1
    int32_t ChosenPrimitive = 0;    // 0 polyline, 1 polygon, 2 filled polygon
    int32_t ChosenLineType = 0;     // index into the line types
};

// The caption that sizes the primitives menu, and the width of its pictures.
inline constexpr const char* kPrimitiveCaption = "Заполненный многоугольник";
inline constexpr int kPrimitivePictureWidth = 18;

// An item's measured size (the measure handlers' rule): `textHeight` is the height of "W",
// `longestText` the width of the group's longest caption, `widest` the group's widest picture.
struct ItemSize {
    int width = 0;
    int height = 0;
};
ItemSize MeasureInsertionItem(InsertionGroup group, int textHeight, int longestText, int widest, const QImage& picture);

// Draws an item into `rect`: the picture cell (sunken and, unless highlighted, checkered for the
// group's current choice; raised for another highlighted item), the picture centred in a column of
// the group's widest picture, the highlight and the caption.
void DrawInsertionItem(QPainter& painter, const QRect& rect, bool selected, bool current, const QImage& picture,
                       int widest, const QString& caption);

class InsertionMenus : public QObject {
    Q_OBJECT
public:
    // The four sub-menus the items go into (owned by the window) and the widget whose font
    // measures the captions.
    InsertionMenus(std::array<QMenu*, kInsertionGroupCount> menus, QWidget* owner);

    // `BuildInsertionMenus`: pictures and items from the library; any items built before are
    // replaced.
    void Build(const storage::SymbolLibrary& library);

    InsertionChoices& choices() { return choices_; }
    const InsertionChoices& choices() const { return choices_; }
    int choice(InsertionGroup group) const;

    QMenu* menu(InsertionGroup group) const { return menus_[static_cast<size_t>(group)]; }
    // The non-separator items of a group in order (their image index is their position).
    const std::vector<QAction*>& items(InsertionGroup group) const { return items_[static_cast<size_t>(group)]; }
    // The pictures of a group's items in order, drawn when first wanted (an item measured or
    // painted), not while the window is made.
    const std::vector<QImage>& pictures(InsertionGroup group) const;
    // The width of the widest picture of a group (the sub-menu's Tag).
    int widestPicture(InsertionGroup group) const;
    // The index of the longest object and construction name (-1 without any).
    int longestObjectName() const { return longestObjectName_; }
    int longestConstructionName() const { return longestConstructionName_; }
    // The measured size of an item, as the menu lays it out.
    ItemSize measure(InsertionGroup group, int imageIndex) const;

    // `ChooseObject`, `ChooseConstruction`, `ChoosePrimitive`, `ChooseLineType`: the item's image
    // index becomes the group's choice, then `onChosen` runs (the window selects the group's tool
    // and resumes an interrupted insertion).
    void Choose(InsertionGroup group, int imageIndex);
    std::function<void(InsertionGroup)> onChosen;
    // The hint of an item or a separator of a group, taken before it joins its menu (a change to
    // an item in a menu is an event the menu handles); without a rule the items have none.
    std::function<QString(InsertionGroup, const QAction&)> itemHint;

private:
    // Draws one item's picture from what the library gave for it.
    using PictureDrawer = std::function<QImage()>;

    QAction* addItem(InsertionGroup group, const QString& caption, int imageIndex, PictureDrawer picture);
    // A separator before `before` (at the end when null).
    void addSeparator(InsertionGroup group, QAction* before = nullptr);
    void setHint(InsertionGroup group, QAction& item) const;
    void clear();
    int textWidth(const QString& text) const;
    int longestTextWidth(InsertionGroup group) const;
    int textHeight() const;

    std::array<QMenu*, kInsertionGroupCount> menus_;
    QWidget* owner_;
    InsertionChoices choices_;
    std::array<std::vector<QAction*>, kInsertionGroupCount> items_;
    std::array<std::vector<PictureDrawer>, kInsertionGroupCount> drawers_;
    mutable std::array<std::optional<std::vector<QImage>>, kInsertionGroupCount> pictures_;
    std::array<std::vector<QString>, kInsertionGroupCount> captions_;
    // A group whose pictures stand in a column of their own width (the primitives').
    std::array<std::optional<int>, kInsertionGroupCount> fixedWidest_;
    // Each group's longest caption (none for the pipes), and its width once an item was measured.
    std::array<QString, kInsertionGroupCount> longestText_;
    mutable std::array<std::optional<int>, kInsertionGroupCount> longestTextWidth_;
    int longestObjectName_ = -1;
    int longestConstructionName_ = -1;
};

} // namespace tevra::app
