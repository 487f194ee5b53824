// The insertion menus: items as widgets drawn by the item rule, measured by the group's rule.
#include "editor/app/insertion/InsertionMenus.h"

#include "editor/app/insertion/InsertionPictures.h"
#include "platform/codepage/CodePage.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <QWidgetAction>
#include <qdrawutil.h>

#include <algorithm>
#include <memory>

namespace tevra::app {

namespace {

// The desktop adds room for a check mark to an owner-drawn item's measured width; the menu here
// adds the same so that the caption is not cut.
constexpr int kCheckMarkRoom = 12;

// Library names are held as code-page-1251 bytes and are converted to UTF-8 before they become
// QStrings.
QString fromAnsi(const std::string& ansi)
{
    return QString::fromStdString(toUtf8(CodePage::Ansi1251, ansi));
}

// Falls back to the application font when the menus have no owner widget.
QFontMetrics metricsOf(const QWidget* widget)
{
    return widget != nullptr ? widget->fontMetrics() : QFontMetrics(QApplication::font());
}

// One owner-drawn item: its picture cell, picture and caption.
class InsertionItemWidget : public QWidget {
public:
    // Mouse tracking and hover make the widget get enter and leave events while its menu is open,
    // and these repaint it with or without the hover marking.
    InsertionItemWidget(InsertionMenus& menus, InsertionGroup group, int imageIndex, QAction* action)
        : menus_(menus), group_(group), imageIndex_(imageIndex), action_(action)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }

    // The width is the group's measured width plus kCheckMarkRoom; for example, an objects item
    // with a longest caption of 60 pixels and a widest picture of 32 measures 60+32+4 = 96, so the
    // hint is 108 wide.
    QSize sizeHint() const override
    {
        const ItemSize size = menus_.measure(group_, imageIndex_);
        return {size.width + kCheckMarkRoom, size.height};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const auto& pictures = menus_.pictures(group_);
        // An index past the last picture draws an empty image.
        const QImage picture =
            imageIndex_ < static_cast<int>(pictures.size()) ? pictures[static_cast<size_t>(imageIndex_)] : QImage();
        // underMouse() gives the hover marking, and equality with the group's current choice marks
        // the chosen item with a sunken cell.
        DrawInsertionItem(painter, rect(), underMouse(), menus_.choice(group_) == imageIndex_, picture,
                          menus_.widestPicture(group_), action_->text());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a left release chooses; other buttons leave the menus open.
        if (event->button() != Qt::LeftButton)
            return;
        // Close the whole chain of menus, as choosing an ordinary item does, then choose.
        for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
            if (auto* menu = qobject_cast<QMenu*>(w))
                menu->close();
        }
        // trigger() emits triggered, which addItem connects to Choose.
        action_->trigger();
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    InsertionMenus& menus_;
    InsertionGroup group_;
    int imageIndex_;
    QAction* action_;
};

// The picture with its background left out (the background is its transparent colour).
QPixmap transparentPixmap(const QImage& picture)
{
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setMask(QBitmap::fromImage(picture.createMaskFromColor(PictureBackground().rgb(), Qt::MaskInColor)));
    return pixmap;
}

} // namespace

ItemSize MeasureInsertionItem(InsertionGroup group, int textHeight, int longestText, int widest, const QImage& picture)
{
    // A null picture counts as height 0, so the text alone sets the row height.
    const int p = picture.isNull() ? 0 : picture.height();
    switch (group) {
    case InsertionGroup::Objects:
        // Objects: with a text height of 16 and a picture 32 high, the height is max(21, 37) = 37.
        return {longestText + widest + 4, std::max(textHeight + 5, p + 5)};
    case InsertionGroup::Constructions:
        return {longestText + widest + 4, std::max(textHeight + 4, p) + 8};
    case InsertionGroup::Primitives:
        // Primitives use the fixed picture width instead of the group's widest picture.
        return {longestText + kPrimitivePictureWidth + 4, std::max(textHeight + 4, p) + 8};
    case InsertionGroup::Pipes:
        break;
    }
    // Only pipes reach this line; their items have no caption, so the width depends only on the
    // widest picture, and for a text height of 16 and a picture 10 high the height is max(20, 10)
    // + 2 = 22.
    return {widest - 7, std::max(textHeight + 4, p) + 2};
}

void DrawInsertionItem(QPainter& painter, const QRect& rect, bool selected, bool current, const QImage& picture,
                       int widest, const QString& caption)
{
    const QPalette palette = QApplication::palette();
    // The whole row is painted with the window colour first, so each marking below is drawn on a
    // plain background.
    painter.fillRect(rect, palette.color(QPalette::Window));
    // The picture cell is the widest picture plus 4 pixels wide for every item of the group, so
    // the cells and captions line up down the menu.
    const QRect cell(rect.left(), rect.top(), widest + 4, rect.height());
    if (current) {
        // The current item, when not hovered, gets a dithered light pattern over the button colour
        // in its cell; hovered or not, it gets a sunken panel.
        if (!selected) {
            painter.fillRect(cell, palette.color(QPalette::Button));
            painter.fillRect(cell, QBrush(palette.color(QPalette::Light), Qt::Dense4Pattern));
        }
        qDrawShadePanel(&painter, cell, palette, true, 1);
    }
    if (!picture.isNull()) {
        // The picture is centred on the widest width, not on the cell; for example, a picture 20
        // wide with widest 32 starts 6 pixels in.
        const int x = rect.left() + (widest - picture.width()) / 2;
        const int y = rect.top() + (rect.height() - picture.height()) / 2;
        painter.drawPixmap(x, y, transparentPixmap(picture));
    }
    // A caption of only spaces counts as none: no highlight bar and no text, as with the
    // captionless pipe items.
    const bool hasCaption = !caption.trimmed().isEmpty();
    if (selected) {
        if (hasCaption)
            painter.fillRect(
                QRect(QPoint(rect.left() + widest + 5, rect.top()), QPoint(rect.right() - 1, rect.bottom() - 1)),
                palette.color(QPalette::Highlight));
        // A hovered item that is not the current one gets a raised panel, inset by one pixel.
        if (!current)
            qDrawShadePanel(&painter, cell.adjusted(1, 1, -1, -1), palette, false, 1);
    }
    if (hasCaption) {
        const QFontMetrics metrics = painter.fontMetrics();
        // The baseline is placed so that the font's full height is centred in the row.
        const int y = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
        painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText));
        // The text starts 8 pixels past the widest picture, 3 pixels inside the highlight bar,
        // which begins at widest + 5.
        painter.drawText(rect.left() + widest + 8, y, caption);
    }
}

InsertionMenus::InsertionMenus(std::array<QMenu*, kInsertionGroupCount> menus, QWidget* owner)
    : QObject(owner), menus_(menus), owner_(owner)
{}

// Returns the group's field in choices_, which holds the chosen item's image index; for
// constructions, 0 is the building.
int InsertionMenus::choice(InsertionGroup group) const
{
    switch (group) {
    case InsertionGroup::Objects:
        return choices_.ChosenObject;
    case InsertionGroup::Pipes:
        return choices_.ChosenLineType;
    case InsertionGroup::Constructions:
        return choices_.ChosenConstruction;
    case InsertionGroup::Primitives:
        return choices_.ChosenPrimitive;
    }
    return 0;
}

int InsertionMenus::textWidth(const QString& text) const
{
    return metricsOf(owner_).horizontalAdvance(text);
}

int InsertionMenus::textHeight() const
{
    return metricsOf(owner_).height();
}

const std::vector<QImage>& InsertionMenus::pictures(InsertionGroup group) const
{
    // The pictures are drawn on first request and cached per group, from a const method; addItem
    // and clear drop the cache, so the next request runs every drawer of the group again.
    const auto g = static_cast<size_t>(group);
    if (!pictures_[g]) {
        std::vector<QImage> drawn;
        drawn.reserve(drawers_[g].size());
        for (const PictureDrawer& draw : drawers_[g])
            drawn.push_back(draw());
        pictures_[g] = std::move(drawn);
    }
    return *pictures_[g];
}

int InsertionMenus::widestPicture(InsertionGroup group) const
{
    // A fixed width, set for primitives in Build, takes the place of the measured one; otherwise
    // the widest is the maximum over the drawn pictures, 0 for an empty group.
    if (const std::optional<int> fixed = fixedWidest_[static_cast<size_t>(group)])
        return *fixed;
    int widest = 0;
    for (const QImage& picture : pictures(group))
        widest = std::max(widest, picture.width());
    return widest;
}

ItemSize InsertionMenus::measure(InsertionGroup group, int imageIndex) const
{
    const auto& pictures = this->pictures(group);
    // An index out of range, negative included, measures as an item without a picture.
    const QImage picture = imageIndex >= 0 && imageIndex < static_cast<int>(pictures.size())
                               ? pictures[static_cast<size_t>(imageIndex)]
                               : QImage();
    return MeasureInsertionItem(group, textHeight(), longestTextWidth(group), widestPicture(group), picture);
}

int InsertionMenus::longestTextWidth(InsertionGroup group) const
{
    // Measured when an item is first measured (its menu laid out), not while the window is made.
    const auto g = static_cast<size_t>(group);
    if (!longestTextWidth_[g]) {
        // An empty longest text measures 0 without consulting font metrics; the width is cached
        // until clear().
        longestTextWidth_[g] = longestText_[g].isEmpty() ? 0 : textWidth(longestText_[g]);
    }
    return *longestTextWidth_[g];
}

void InsertionMenus::clear()
{
    // Resets every per-group list and cache along with the menus, and the longest-name indices
    // too, so that Build starts from nothing.
    for (size_t g = 0; g < menus_.size(); ++g) {
        // QMenu::clear deletes the actions the menu owns, and addItem and addSeparator give every
        // action the menu as parent, so items_ must be emptied with it.
        menus_[g]->clear();
        items_[g].clear();
        drawers_[g].clear();
        pictures_[g].reset();
        captions_[g].clear();
        fixedWidest_[g].reset();
        longestText_[g].clear();
        longestTextWidth_[g].reset();
    }
    longestObjectName_ = -1;
    longestConstructionName_ = -1;
}

QAction* InsertionMenus::addItem(InsertionGroup group, const QString& caption, int imageIndex, PictureDrawer picture)
{
    const auto g = static_cast<size_t>(group);
    // The action keeps the image index as its data and is shown by an InsertionItemWidget; items_,
    // drawers_ and captions_ grow together, so one position in each belongs to the same item.
    auto* action = new QWidgetAction(menus_[g]);
    action->setText(caption);
    action->setData(imageIndex);
    action->setDefaultWidget(new InsertionItemWidget(*this, group, imageIndex, action));
    connect(action, &QAction::triggered, this, [this, group, imageIndex] { Choose(group, imageIndex); });
    setHint(group, *action);
    menus_[g]->addAction(action);
    items_[g].push_back(action);
    drawers_[g].push_back(std::move(picture));
    // A new drawer makes the group's cached pictures stale.
    pictures_[g].reset();
    captions_[g].push_back(caption);
    return action;
}

void InsertionMenus::addSeparator(InsertionGroup group, QAction* before)
{
    QMenu* menu = menus_[static_cast<size_t>(group)];
    auto* separator = new QAction(menu);
    separator->setSeparator(true);
    setHint(group, *separator);
    // A null before appends the separator at the end of the menu.
    menu->insertAction(before, separator);
}

void InsertionMenus::setHint(InsertionGroup group, QAction& item) const
{
    // Without an itemHint callback, or with an empty hint, the item's status tip is left unset.
    if (itemHint) {
        if (const QString hint = itemHint(group, item); !hint.isEmpty())
            item.setStatusTip(hint);
    }
}

namespace {

// Keeps the index of the longest name; a later name must be strictly longer to replace it.
void keepLongest(int& longest, const std::vector<QString>& names, int index)
{
    // Length is compared as QString size in UTF-16 units, not in pixels, so the stored longest
    // text is the one with the most characters.
    if (longest < 0 || names[static_cast<size_t>(index)].size() > names[static_cast<size_t>(longest)].size())
        longest = index;
}

} // namespace

void InsertionMenus::Build(const storage::SymbolLibrary& library)
{
    // clear() runs first, so calling Build again replaces all four menus instead of adding to
    // them.
    clear();
    const auto objects = static_cast<size_t>(InsertionGroup::Objects);
    const auto& symbols = library.objectSymbols();
    for (size_t i = 0; i < symbols.size(); ++i) {
        addItem(InsertionGroup::Objects, fromAnsi(symbols[i].name), static_cast<int>(i),
                [symbol = symbols[i]] { return ObjectSymbolPicture(symbol); });
        keepLongest(longestObjectName_, captions_[objects], static_cast<int>(i));
    }
    // The separator between the network objects and the objects on pipes (after the last item
    // when the library has none on pipes).
    const int separatorAt = std::min<int>(library.networkObjectCount(), static_cast<int>(items_[objects].size()));
    QAction* before = separatorAt < static_cast<int>(items_[objects].size())
                          ? items_[objects][static_cast<size_t>(separatorAt)]
                          : nullptr;
    addSeparator(InsertionGroup::Objects, before);
    if (longestObjectName_ >= 0)
        longestText_[objects] = captions_[objects][static_cast<size_t>(longestObjectName_)];

    const auto constructions = static_cast<size_t>(InsertionGroup::Constructions);
    // The building is image index 0, and library constructions follow as 1, 2, and so on, which
    // CreationFactoryFor undoes with ChosenConstruction - 1.
    addItem(InsertionGroup::Constructions, QStringLiteral("Здание"), 0, [] { return BuildingPicture(); });
    const auto& constructionSymbols = library.constructionSymbols();
    if (!constructionSymbols.empty())
        addSeparator(InsertionGroup::Constructions);
    for (size_t i = 0; i < constructionSymbols.size(); ++i) {
        addItem(InsertionGroup::Constructions, fromAnsi(constructionSymbols[i].name), static_cast<int>(i) + 1,
                [symbol = constructionSymbols[i]] { return ConstructionPicture(symbol); });
        // The names are those of the library constructions; "Здание" only counts without any.
        std::vector<QString> names(captions_[constructions].begin() + 1, captions_[constructions].end());
        keepLongest(longestConstructionName_, names, static_cast<int>(i));
    }
    // The + 1 turns a library index back into a position in captions_, which starts with the
    // building.
    longestText_[constructions] = longestConstructionName_ >= 0
                                      ? captions_[constructions][static_cast<size_t>(longestConstructionName_) + 1]
                                      : QStringLiteral("Здание");

    const char* primitiveCaptions[] = {"Ломанная", "Многоугольник", kPrimitiveCaption};
    for (int i = 0; i < 3; ++i)
        addItem(InsertionGroup::Primitives, QString::fromUtf8(primitiveCaptions[i]), i,
                [i] { return PrimitivePicture(i); });
    fixedWidest_[static_cast<size_t>(InsertionGroup::Primitives)] = kPrimitivePictureWidth;
    longestText_[static_cast<size_t>(InsertionGroup::Primitives)] = QString::fromUtf8(kPrimitiveCaption);

    const auto& lineTypes = library.lineTypes();
    // The line types' placed symbols, shared by their pictures.
    const auto normalSymbols = std::make_shared<const std::vector<storage::ObjectSymbol>>(library.normalSymbols());
    for (size_t i = 0; i < lineTypes.size(); ++i) {
        // Separators go between line types only, never before the first one.
        if (i > 0)
            addSeparator(InsertionGroup::Pipes);
        addItem(InsertionGroup::Pipes, QString(), static_cast<int>(i),
                [lineType = lineTypes[i], normalSymbols, scale = library.symbolScale()] {
                    return LineTypePicture(lineType, *normalSymbols, scale);
                });
    }
}

void InsertionMenus::Choose(InsertionGroup group, int imageIndex)
{
    // Stores the image index as the group's choice, repaints every menu so that the current-item
    // marking moves, and then calls onChosen if it is set.
    switch (group) {
    case InsertionGroup::Objects:
        choices_.ChosenObject = imageIndex;
        break;
    case InsertionGroup::Pipes:
        choices_.ChosenLineType = imageIndex;
        break;
    case InsertionGroup::Constructions:
        choices_.ChosenConstruction = imageIndex;
        break;
    case InsertionGroup::Primitives:
        choices_.ChosenPrimitive = imageIndex;
        break;
    }
    for (QMenu* menu : menus_)
        menu->update();
    if (onChosen)
        onChosen(group);
}

} // namespace tevra::app
