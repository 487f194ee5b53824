// The two controls of a graph window besides the track bar: the area that
// shows the drawn graph with its value scale, and the node table under it
// (one section per node, four texts each).
#pragma once

#include "Paint.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace viewer {

class GraphArea : public QWidget {
public:
    GraphArea(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& image_;
};

class NodeTableHeader : public QWidget {
public:
    explicit NodeTableHeader(QWidget* parent);

    // Sections laid out anew from the painter's widths.
    void SetSections(std::vector<int> widths, std::vector<NodeTableTexts> texts);
    const std::vector<int>& Widths() const { return widths_; }
    // The texts of the sections as they are drawn.
    const std::vector<NodeTableTexts>& Texts() const { return texts_; }
    // Called when a click asks for the sections to be laid out again.
    std::function<void()> relayout;
    // A click on a section: one narrower than its longest text + 8 is
    // widened to it, otherwise the sections are laid out again.
    void ClickSection(int index);
    int SectionAt(int x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<int> widths_;
    std::vector<NodeTableTexts> texts_;
};

} // namespace viewer
