// The tool bar dialog.
#include "editor/app/dialogs/ToolBarsDialog.h"

#include "gui/qtsupport/FixedDialog.h"
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include <optional>

namespace tevra::app {

// The list items are made in the order of bars_, and apply depends on this to pair item i with
// bars_[i].
TfrmSetToolBars::TfrmSetToolBars(std::vector<QToolBar*> bars, bool fixed, QWidget* parent)
    : QDialog(parent), bars_(std::move(bars))
{
    setObjectName(QStringLiteral("frmSetToolBars"));
    setWindowTitle(QStringLiteral("Панели инструментов"));
    gui::MakeFixedDialog(*this);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("clbToolBars"));
    for (QToolBar* bar : bars_) {
        auto* item = new QListWidgetItem(bar->windowTitle(), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A bar starts checked when it is visible or simply not hidden on purpose, so the bars of
        // a window not yet shown start checked.
        item->setCheckState(bar->isVisible() || !bar->isHidden() ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(list_);
    fixBars_ = new QCheckBox(QStringLiteral("Фиксировать панели инструментов"), this);
    fixBars_->setObjectName(QStringLiteral("cbFixToolBars"));
    fixBars_->setChecked(fixed);
    layout->addWidget(fixBars_);
    auto* row = new QHBoxLayout;
    btnOk_ = new QPushButton(QStringLiteral("OK"), this);
    btnOk_->setDefault(true);
    btnCancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    row->addStretch();
    row->addWidget(btnOk_);
    row->addWidget(btnCancel_);
    layout->addLayout(row);
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QRect> TfrmSetToolBars::OffScreenPlacement(QPoint topLeft, QSize size, QSize screen)
{
    // Each axis is checked and moved on its own, and only the top-left point is tested. On a
    // 1024x768 screen, (-300,50) becomes (0,50), (100,900) becomes (100,0), and (100,50) gives
    // none.
    QRect rect(topLeft, size);
    bool moved = false;
    if (topLeft.x() < 0 || topLeft.x() > screen.width()) {
        rect.moveLeft(0);
        moved = true;
    }
    if (topLeft.y() < 0 || topLeft.y() > screen.height()) {
        rect.moveTop(0);
        moved = true;
    }
    if (!moved)
        return std::nullopt;
    return rect;
}

void TfrmSetToolBars::apply()
{
    // The fallback size is used when the application has no primary screen.
    const QSize screen =
        QGuiApplication::primaryScreen() != nullptr ? QGuiApplication::primaryScreen()->size() : QSize(1024, 768);
    for (size_t i = 0; i < bars_.size(); ++i) {
        QToolBar* bar = bars_[i];
        const bool checked = list_->item(static_cast<int>(i))->checkState() == Qt::Checked;
        // Bars whose state did not change are skipped. They are compared through isHidden, the
        // flag that setVisible sets.
        if (checked == !bar->isHidden())
            continue;
        bar->setVisible(checked);
        // Only a bar being shown again is placed, and never the first bar, the mode's main tool
        // bar.
        if (!checked || i == 0)
            continue;
        // The bar's own top-left point is mapped to screen coordinates before it is tested against
        // the screen size.
        const std::optional<QRect> place = OffScreenPlacement(bar->mapToGlobal(QPoint(0, 0)), bar->size(), screen);
        if (place) {
            // Taken off its dock and floated at the screen's edge, as a floating bar of the layout.
            bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
            bar->setGeometry(*place);
            bar->show();
        }
    }
}

bool TfrmSetToolBars::Execute(const std::function<void(bool fixed)>& applyFixed, const ModalRunner& run)
{
    // A cancel changes neither visibility nor fixing.
    if (!run(*this))
        return false;
    // Visibility is applied first, and applyFixed is called after it.
    apply();
    if (applyFixed)
        applyFixed(fixBars_->isChecked());
    return true;
}

} // namespace tevra::app
