// The fragment layer dialog.
#include "editor/app/dialogs/InsertFragmentDialog.h"

#include "gui/qtsupport/FixedDialog.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/Shape.h"
#include "editor/data/tables/RecordOperations.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tevra::app {

namespace {

// Row of the layer whose check state itemChanged copies onto kConstructionCaptionsLayer.
constexpr int kConstructionsLayer = 7;
constexpr int kConstructionCaptionsLayer = 11;

// Layers 4 to 6: drawn bold and blue, and never enabled.
bool isNetworkLayer(int layer)
{
    return layer >= 4 && layer <= 6;
}

// Layers 8 to 11: drawn bold and green, and never enabled.
bool isCaptionLayer(int layer)
{
    return layer >= 8 && layer <= 11;
}

} // namespace

// Creates the 13 checkable rows in layer order, all checked, so a row index is also a layer index
// for itemChanged, Execute and BitBtn1Click. A missing name leaves the row's text empty until
// Execute rewrites it.
TfrmInsertFragment::TfrmInsertFragment(const std::vector<std::string>& layerNames, QWidget* parent)
    : QDialog(parent), names_(layerNames)
{
    setObjectName(QStringLiteral("frmInsertFragment"));
    setWindowTitle(QStringLiteral("Вставка фрагмента"));
    gui::MakeFixedDialog(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Доступные слои:"), this));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("clbAvailableLayers"));
    list_->setMinimumSize(300, 280);
    QFont bold = list_->font();
    bold.setBold(true);
    for (int i = 0; i < kFragmentLayerCount; ++i) {
        auto* item = new QListWidgetItem(list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        item->setText(QString::fromStdString(i < static_cast<int>(names_.size()) ? names_[static_cast<size_t>(i)]
                                                                                 : std::string()));
        if (isNetworkLayer(i)) {
            item->setFont(bold);
            item->setForeground(QColor(0, 0, 0xFF));
        } else if (isCaptionLayer(i)) {
            item->setFont(bold);
            item->setForeground(QColor(0, 0x80, 0));
        }
    }
    layout->addWidget(list_);
    auto* row = new QHBoxLayout;
    okBtn_ = new QPushButton(QStringLiteral("OK"), this);
    okBtn_->setDefault(true);
    cancelBtn_ = new QPushButton(QStringLiteral("Отмена"), this);
    row->addStretch();
    row->addWidget(okBtn_);
    row->addWidget(cancelBtn_);
    layout->addLayout(row);
    connect(okBtn_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
    // Only a press without modifier keys is recorded in ClickedItem, and the value stays until the
    // next such press.
    connect(list_, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
        if (QApplication::keyboardModifiers() == Qt::NoModifier)
            PressItem(list_->row(item));
    });
    // itemChanged fires for any change to an item, including the text and flag changes made in
    // Execute.
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { itemChanged(item); });
}

void TfrmInsertFragment::PressItem(int index)
{
    ClickedItem = index;
}

// Copies row 7's check state to row 11 only when the last recorded press was on row 7. A change to
// row 7 made before any press, or after a press on another row, leaves row 11 as it is. The copy
// fires itemChanged for row 11, which the row test stops from going further.
void TfrmInsertFragment::itemChanged(QListWidgetItem* item)
{
    if (list_->row(item) == kConstructionsLayer && ClickedItem == kConstructionsLayer)
        list_->item(kConstructionCaptionsLayer)->setCheckState(item->checkState());
}

// Stores counts for BitBtn1Click, then rewrites each row as the trimmed name with its count, such
// as "name [3]". A disabled row keeps its check state, so the network and caption layers stay
// checked and are reported as chosen.
bool TfrmInsertFragment::Execute(const std::array<int, kFragmentLayerCount>& counts, std::vector<int>& chosen,
                                 const ModalRunner& run)
{
    counts_ = counts;
    for (int i = 0; i < kFragmentLayerCount; ++i) {
        QListWidgetItem* item = list_->item(i);
        const std::string name =
            i < static_cast<int>(names_.size()) ? storage::TrimBlanks(names_[static_cast<size_t>(i)]) : "";
        item->setText(QString::fromStdString(name) + QStringLiteral(" [") +
                      QString::number(counts[static_cast<size_t>(i)]) + QStringLiteral("]"));
        // A row is enabled only when it has at least one entry and is outside both protected
        // groups: layer 2 with 0 entries and layer 5 with 40 are both disabled.
        const bool enabled = counts[static_cast<size_t>(i)] > 0 && !isNetworkLayer(i) && !isCaptionLayer(i);
        item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    }
    // On cancel, chosen is left untouched.
    if (!run(*this))
        return false;
    // On OK, chosen becomes exactly 13 flags, replacing whatever it held.
    chosen.assign(kFragmentLayerCount, 0);
    for (int i = 0; i < kFragmentLayerCount; ++i)
        chosen[static_cast<size_t>(i)] = list_->item(i)->checkState() == Qt::Checked ? 1 : 0;
    return true;
}

// Accepts on the first checked row with entries, disabled rows included. If only layer 9 has
// entries, it stays checked and OK closes even with every enabled row unchecked. Otherwise the
// error is shown and the dialog stays open.
void TfrmInsertFragment::BitBtn1Click()
{
    for (int i = 0; i < kFragmentLayerCount; ++i) {
        const QListWidgetItem* item = list_->item(i);
        // The network and caption layers cannot be unchecked, but they are inserted all the same.
        if (item->checkState() == Qt::Checked && counts_[static_cast<size_t>(i)] > 0) {
            accept();
            return;
        }
    }
    currentUiServices().showMessage(MessageKind::Error, "Вставить фрагмент", "Количество выбранных объектов равно нулю",
                                    MessageButtons::Ok);
}

// Reads the name and entry count of each of the 13 layers from the fragment, then runs a dialog
// that lives only for this call.
bool ShowInsertFragmentDialog(model::DShape& fragment, std::vector<int>& chosen, QWidget* parent,
                              const ModalRunner& run)
{
    std::vector<std::string> names;
    std::array<int, kFragmentLayerCount> counts{};
    for (int i = 0; i < kFragmentLayerCount; ++i) {
        names.push_back(fragment.layer(i).name()); // interface texts, UTF-8 already
        counts[static_cast<size_t>(i)] = fragment.layer(i).Count();
    }
    TfrmInsertFragment dialog(names, parent);
    return dialog.Execute(counts, chosen, run);
}

} // namespace tevra::app
