// TKwgTabbedListBox: a list box whose lines may hold tab characters,
// expanded at its tab stops, and whose horizontal scroll extent follows its
// longest line, so that a long line can be scrolled sideways.
// TKwgTabStopList: its tab stops (in characters of the average width),
// applied to the box after every insertion.
#pragma once

#include "IntegerList.h"

#include <QListWidget>
#include <QString>

#include <vector>

namespace viewer {

class TKwgTabbedListBox;

class TKwgTabStopList : public TIntegerList {
public:
    explicit TKwgTabStopList(TKwgTabbedListBox* box);
    void Insert(std::size_t index, std::int32_t value) override;

private:
    TKwgTabbedListBox* box_;
};

class TKwgTabbedListBox : public QListWidget {
public:
    // Tab positions the box takes at most; further stops are ignored.
    static constexpr std::size_t kMaxTabStops = 1000;

    explicit TKwgTabbedListBox(QWidget* parent = nullptr);

    // Adds a line; a line longer (in characters) than the longest so far, or
    // the first one, sets the horizontal extent to its width + 5.
    void AddLine(const QString& text);
    void ClearLines();

    std::int16_t HorzExtent() const { return horzExtent_; }
    void SetHorzExtent(std::int16_t extent);
    bool HorzScrollBar() const { return horzScrollBar_; }
    void SetHorzScrollBar(bool shown);

    TKwgTabStopList& TabStops() { return tabStops_; }
    // The tab positions in effect, in dialog units (the stops times 4).
    const std::vector<int>& AppliedTabStops() const { return appliedTabStops_; }
    void ApplyTabStops();

    // The drawn width of a line in pixels, tabs expanded.
    int LineWidth(const QString& text) const;
    int LongestLine() const { return longestLine_; }
    // Tab positions in pixels for drawing.
    QList<qreal> TabPositions() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateScrollBar();

    TKwgTabStopList tabStops_;
    std::vector<int> appliedTabStops_;
    std::int16_t horzExtent_ = 0;
    bool horzScrollBar_ = false;
    int longestLine_ = 0;
};

} // namespace viewer
