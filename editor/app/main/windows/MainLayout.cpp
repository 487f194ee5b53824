// The main window's tool bar layout: capturing where the bars stand, placing them from the
// layout file (the rest in one row on top), writing and reading the file.
#include "editor/app/main/windows/MainWindow.h"

#include "editor/app/main/windows/DeferredToolBar.h"

#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <map>

namespace tevra::app {

namespace {

Qt::ToolBarArea areaOfTag(int32_t tag)
{
    switch (tag) {
    case kControlBarBottom:
        return Qt::BottomToolBarArea;
    case kControlBarLeft:
        return Qt::LeftToolBarArea;
    case kControlBarRight:
        return Qt::RightToolBarArea;
    default:
        return Qt::TopToolBarArea;
    }
}

int32_t tagOfArea(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::BottomToolBarArea:
        return kControlBarBottom;
    case Qt::LeftToolBarArea:
        return kControlBarLeft;
    case Qt::RightToolBarArea:
        return kControlBarRight;
    default:
        return kControlBarTop;
    }
}

bool isVerticalTag(int32_t tag)
{
    return tag == kControlBarLeft || tag == kControlBarRight;
}

void makeFloating(QToolBar* bar, const BarPlacement& placement)
{
    // A tool window of its own is a floating tool bar; its rectangle is the stored one.
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    const int width = std::max(1, placement.width - placement.left);
    const int height = std::max(1, placement.height - placement.top);
    bar->setGeometry(placement.left, placement.top, width, height);
}

// A bar shown already is not shown again: showing it lays its buttons out at the size it has
// before the window's layout gives it its own.
void showOrHide(QToolBar* bar, bool visible)
{
    if (!visible || bar->isHidden()) {
        bar->setVisible(visible);
    }
}

} // namespace

std::array<BarPlacement, kToolBarCount> TfrmMain::CaptureBarPlacements() const
{
    std::array<BarPlacement, kToolBarCount> placements{};
    // A docked bar's position is taken within its control bar: relative to the top left corner
    // of all the bars docked on the same side.
    std::map<int32_t, QPoint> origins;
    for (QToolBar* bar : toolBars_) {
        if (bar->isFloating()) {
            continue;
        }
        const int32_t tag = tagOfArea(toolBarArea(bar));
        const QPoint at = bar->geometry().topLeft();
        auto [entry, inserted] = origins.try_emplace(tag, at);
        if (!inserted) {
            entry->second = QPoint(std::min(entry->second.x(), at.x()), std::min(entry->second.y(), at.y()));
        }
    }
    for (size_t i = 0; i < toolBars_.size(); ++i) {
        const QToolBar* bar = toolBars_[i];
        BarPlacement& placement = placements[i];
        placement.floating = bar->isFloating();
        placement.visible = !bar->isHidden();
        if (placement.floating) {
            const QPoint topLeft = bar->mapToGlobal(QPoint(0, 0));
            const QPoint bottomRight = bar->mapToGlobal(QPoint(bar->width(), bar->height()));
            placement.tag = 0;
            placement.left = topLeft.x();
            placement.top = topLeft.y();
            placement.width = bottomRight.x();
            placement.height = bottomRight.y();
        } else {
            placement.tag = tagOfArea(toolBarArea(const_cast<QToolBar*>(bar)));
            const QPoint origin = origins[placement.tag];
            placement.left = bar->geometry().left() - origin.x();
            placement.top = bar->geometry().top() - origin.y();
            placement.width = bar->width();
            placement.height = bar->height();
        }
    }
    return placements;
}

void TfrmMain::PlaceBars(const std::vector<BarPlacement>& placed)
{
    // Bars not placed from the file stand in one row on top, each after the visible bars
    // before it.
    std::vector<BarPlacement> all(placed.begin(), placed.end());
    int32_t rowLeft = 0;
    for (size_t i = 0; i < toolBars_.size(); ++i) {
        if (i >= placed.size()) {
            BarPlacement fallback;
            fallback.tag = kControlBarTop;
            fallback.top = 0;
            fallback.left = rowLeft;
            fallback.visible = !toolBars_[i]->isHidden();
            // A shown bar's width moves the next ones along the row: it is measured with its buttons.
            if (auto* deferred = dynamic_cast<DeferredToolBar*>(toolBars_[i]);
                deferred != nullptr && fallback.visible) {
                deferred->EnsureFilled();
            }
            const QSize size = toolBars_[i]->sizeHint();
            fallback.width = size.width();
            fallback.height = size.height();
            all.push_back(fallback);
        }
        if (all[i].visible) {
            rowLeft += all[i].floating ? all[i].width - all[i].left : all[i].width;
        }
    }

    // Bars docked already leave their places first; a bar never docked (the first placing) has
    // none to leave, and taking it off would hide it only to show it again.
    for (QToolBar* bar : toolBars_) {
        if (toolBarArea(bar) != Qt::NoToolBarArea) {
            removeToolBar(bar);
        }
    }
    // Docked bars by side, in rows: a row holds the bars of one top (one left on the vertical
    // sides), ordered along the row.
    std::map<int32_t, std::vector<size_t>> bySide;
    for (size_t i = 0; i < all.size(); ++i) {
        if (!all[i].floating) {
            bySide[all[i].tag].push_back(i);
        }
    }
    for (auto& [tag, indexes] : bySide) {
        const bool vertical = isVerticalTag(tag);
        std::stable_sort(indexes.begin(), indexes.end(), [&](size_t a, size_t b) {
            const int32_t rowA = vertical ? all[a].left : all[a].top;
            const int32_t rowB = vertical ? all[b].left : all[b].top;
            if (rowA != rowB) {
                return rowA < rowB;
            }
            return (vertical ? all[a].top : all[a].left) < (vertical ? all[b].top : all[b].left);
        });
        bool first = true;
        int32_t row = 0;
        for (size_t index : indexes) {
            const int32_t rowOf = vertical ? all[index].left : all[index].top;
            if (!first && rowOf != row) {
                addToolBarBreak(areaOfTag(tag));
            }
            first = false;
            row = rowOf;
            QToolBar* bar = toolBars_[index];
            bar->setWindowFlags(Qt::Widget);
            addToolBar(areaOfTag(tag), bar);
            showOrHide(bar, all[index].visible);
        }
    }
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].floating) {
            QToolBar* bar = toolBars_[i];
            addToolBar(Qt::TopToolBarArea, bar);
            makeFloating(bar, all[i]);
            showOrHide(bar, all[i].visible);
        }
    }
}

void TfrmMain::SaveToolbarLayout()
{
    LayoutSettings settings;
    settings.statusBarVisible = !StatusBar()->isHidden();
    settings.currentColor = currentColor_;
    settings.barsFixed = barsFixed_ != 0;
    // A failure to write is not reported: the layout is a convenience.
    WriteToolbarLayoutBytes(layoutFile_, EncodeToolbarLayout(CaptureBarPlacements(), settings));
}

void TfrmMain::LoadToolbarLayout()
{
    ToolbarLayout layout;
    if (const std::optional<std::string> bytes = ReadToolbarLayoutBytes(layoutFile_)) {
        layout = DecodeToolbarLayout(*bytes);
    }
    PlaceBars(layout.placed);
    if (layout.settings) {
        StatusBar()->setVisible(layout.settings->statusBarVisible);
        SetCurrentColor(layout.settings->currentColor);
        barsFixed_ = layout.settings->barsFixed ? 1 : 0;
    }
    ApplyBarsFixed();
}

void TfrmMain::ApplyBarsFixed()
{
    for (QToolBar* bar : toolBars_) {
        bar->setMovable(barsFixed_ == 0);
    }
}

} // namespace tevra::app
