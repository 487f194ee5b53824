// The tabbed list box and its tab stop list (see TabbedListBox.h).
#include "TabbedListBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextOption>

#include <limits>

namespace viewer {

namespace {

// Draws a line with its tabs expanded at the box's tab stops; every line is
// as wide as the box's horizontal extent, which sets the scroll range.
class TabbedLineDelegate : public QStyledItemDelegate {
public:
    explicit TabbedLineDelegate(TKwgTabbedListBox* box) : QStyledItemDelegate(box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QString text = plain.text;
        plain.text.clear();
        // Background and selection only: the base delegate would fill the
        // text in again from the model and draw it a second time, a pixel
        // apart, which reads as bold.
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
        QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
        textOption.setTabArray(box_->TabPositions());
        textOption.setWrapMode(QTextOption::NoWrap);
        painter->save();
        // The box's own font: the painter may come with another one (the
        // style draws the item with fonts of its own).
        painter->setFont(plain.font);
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                              : option.palette.text().color());
        painter->drawText(QRectF(option.rect.adjusted(2, 0, 0, 0)), text, textOption);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        return QSize(box_->HorzExtent(), size.height());
    }

private:
    TKwgTabbedListBox* box_;
};

} // namespace

TKwgTabStopList::TKwgTabStopList(TKwgTabbedListBox* box) : box_(box)
{
    min_ = 0;
    max_ = std::numeric_limits<std::int32_t>::max();
}

void TKwgTabStopList::Insert(std::size_t index, std::int32_t value)
{
    TIntegerList::Insert(index, value);
    box_->ApplyTabStops();
}

TKwgTabbedListBox::TKwgTabbedListBox(QWidget* parent) : QListWidget(parent), tabStops_(this)
{
    setItemDelegate(new TabbedLineDelegate(this));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TKwgTabbedListBox::AddLine(const QString& text)
{
    addItem(text);
    const int added = count() - 1;
    if (added == 0 || text.size() > item(longestLine_)->text().size()) {
        longestLine_ = added;
        const int width = std::min(LineWidth(text) + 5, int{std::numeric_limits<std::int16_t>::max()});
        SetHorzExtent(static_cast<std::int16_t>(width));
        UpdateScrollBar();
    }
}

void TKwgTabbedListBox::ClearLines()
{
    clear();
    longestLine_ = 0;
}

void TKwgTabbedListBox::SetHorzExtent(std::int16_t extent)
{
    if (extent == horzExtent_)
        return;
    horzExtent_ = extent;
    doItemsLayout(); // the lines take the new width
}

void TKwgTabbedListBox::SetHorzScrollBar(bool shown)
{
    if (shown == horzScrollBar_)
        return;
    horzScrollBar_ = shown;
    setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TKwgTabbedListBox::ApplyTabStops()
{
    appliedTabStops_.clear();
    const std::size_t n = std::min(tabStops_.Count(), kMaxTabStops);
    for (std::size_t i = 0; i < n; ++i) {
        appliedTabStops_.push_back(static_cast<std::int16_t>(tabStops_.At(i) * 4));
    }
    viewport()->update();
}

QList<qreal> TKwgTabbedListBox::TabPositions() const
{
    // A dialog unit is a quarter of the average character width.
    const qreal unit = fontMetrics().averageCharWidth() / 4.0;
    QList<qreal> positions;
    for (int stop : appliedTabStops_)
        positions.append(stop * unit);
    return positions;
}

int TKwgTabbedListBox::LineWidth(const QString& text) const
{
    QList<int> stops;
    for (qreal p : TabPositions())
        stops.append(static_cast<int>(p));
    const QFontMetrics metrics = fontMetrics();
    if (stops.isEmpty()) {
        // Without stops, tabs stand every eight average characters.
        return metrics
            .boundingRect(QRect(0, 0, 100000, 1000), Qt::TextExpandTabs | Qt::TextSingleLine, text,
                          8 * metrics.averageCharWidth())
            .width();
    }
    stops.append(0); // the position array ends with a zero
    return metrics
        .boundingRect(QRect(0, 0, 100000, 1000), Qt::TextExpandTabs | Qt::TextSingleLine, text, 0, stops.data())
        .width();
}

void TKwgTabbedListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    UpdateScrollBar();
}

void TKwgTabbedListBox::UpdateScrollBar()
{
    if (count() == 0)
        return;
    SetHorzScrollBar(width() < LineWidth(item(longestLine_)->text()));
}

} // namespace viewer
