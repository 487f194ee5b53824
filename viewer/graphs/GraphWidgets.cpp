// The graph area and the node table control (see GraphWidgets.h).
#include "GraphWidgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace viewer {

// The white fill shows wherever the image does not reach. image_ is a reference, so the image must
// outlive the area.
void GraphArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, image_);
}

NodeTableHeader::NodeTableHeader(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void NodeTableHeader::SetSections(std::vector<int> widths, std::vector<NodeTableTexts> texts)
{
    widths_ = std::move(widths);
    texts_ = std::move(texts);
    // The caption section always keeps its width.
    if (!widths_.empty())
        widths_[0] = kCaptionSectionWidth;
    update();
}

// Walks the sections left to right by their running widths. With widths {100, 40, 0, 60}, x = 120
// gives 1 and x = 140 gives 3, because a zero-width section is never hit. An x below 0 or past the
// sum of the widths gives -1.
int NodeTableHeader::SectionAt(int x) const
{
    int left = 0;
    for (std::size_t i = 0; i < widths_.size(); ++i) {
        if (x >= left && x < left + widths_[i])
            return static_cast<int>(i);
        left += widths_[i];
    }
    return -1;
}

void NodeTableHeader::ClickSection(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= widths_.size())
        return;
    const std::size_t i = static_cast<std::size_t>(index);
    // Sections without texts want 0 and so are never widened. With longest 50 and width 40, a
    // click widens the section to 58; a second click finds 58 not below 58 and calls relayout, if
    // it is set.
    const int wanted = i < texts_.size() ? texts_[i].longest + 8 : 0;
    if (widths_[i] < wanted) {
        widths_[i] = wanted;
        update();
    } else if (relayout) {
        relayout();
    }
}

void NodeTableHeader::mousePressEvent(QMouseEvent* event)
{
    ClickSection(SectionAt(static_cast<int>(event->position().x())));
}

void NodeTableHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int lineHeight = fontMetrics().height();
    int left = 0;
    for (std::size_t i = 0; i < widths_.size() && left < width(); ++i) {
        const int w = widths_[i];
        if (w > 0) {
            p.setPen(Qt::gray);
            p.drawRect(left, 0, w - 1, height() - 1);
            p.setPen(Qt::black);
            p.setClipRect(left, 0, w, height());
            if (i < texts_.size()) {
                // Draws four rows, each lineHeight + 2 below the last, starting 3 pixels down and
                // placed by baseline; the clip set above keeps them inside the section.
                for (std::size_t row = 0; row < 4; ++row) {
                    p.drawText(left + 2, 3 + static_cast<int>(row) * (lineHeight + 2) + fontMetrics().ascent(),
                               QString::fromStdString(texts_[i].rows[row]));
                }
            }
            p.setClipping(false);
        }
        left += w;
    }
}

} // namespace viewer
