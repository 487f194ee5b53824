// The rename dialog.
#include "editor/app/measure/NameDialog.h"

#include "gui/qtsupport/FixedDialog.h"
#include "editor/data/tables/ObjectNames.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/model/core/Entity.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"
#include "tevra/dbf/table.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tevra::app {

// Builds a fixed-size dialog whose title bar keeps only the title hint. It leaves only two ways
// out: OK after a passing check, or Cancel.
TfrmChangeNaim::TfrmChangeNaim(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChangeNaim"));
    setWindowTitle(QStringLiteral("Изменение наименования"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    gui::KeepSizeFixed(*this);
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(panel);
    row->addWidget(new QLabel(QStringLiteral("Наименование"), panel));
    edNaim_ = new QLineEdit(panel);
    edNaim_->setObjectName(QStringLiteral("edNaim"));
    // The edit is capped at kObjectNameLength characters, the same width btnOKClick pads to. A
    // typed name therefore never needs cutting, only padding.
    edNaim_->setMaxLength(kObjectNameLength);
    row->addWidget(edNaim_);
    layout->addWidget(panel);
    auto* buttons = new QHBoxLayout;
    btnOK_ = new QPushButton(QStringLiteral("OK"), this);
    btnOK_->setDefault(true);
    btnCancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    buttons->addStretch();
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    layout->addLayout(buttons);
    // OK runs the uniqueness check instead of accept(), so a duplicate keeps the dialog open.
    // Cancel rejects directly.
    connect(btnOK_, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmChangeNaim::btnOKClick()
{
    // The name is converted to the tables' code page and padded with blanks to the field width
    // before the check. For example, "Д1" becomes "Д1" followed by 8 blanks.
    std::string typed = fromUtf8(CodePage::Oem866, edNaim_->text().toStdString());
    if (typed.size() < kObjectNameLength)
        typed.append(kObjectNameLength - typed.size(), ' ');
    Accepted = true;
    // When the table or entity is missing, or the "NaimByObj" tag cannot be selected, Accepted
    // stays true and any name passes. Otherwise the table decides, given the entity's kind and
    // identifier.
    if (table_ != nullptr && entity_ != nullptr && table_->select_tag("NaimByObj") == dbf::ErrorCode::Ok)
        Accepted = storage::IsObjectNameUniqueIn(*table_, typed, entity_->kind(), entity_->entityId());
    if (Accepted) {
        accept();
        return;
    }
    // The dialog stays open after the message so the name can be retyped.
    currentUiServices().showError("Проверка наименования", "Неуникальное наименование");
}

bool TfrmChangeNaim::Execute(model::DEntity* entity, dbf::Table* entityTable, bool onlyIfChanged, std::string& name,
                             const ModalRunner& run)
{
    // Accepted is reset on each call so that an OK from an earlier run cannot make this one count.
    Accepted = false;
    edNaim_->setText(QString::fromStdString(name));
    table_ = entityTable;
    entity_ = entity;
    // Both conditions are needed. A run counts only when the dialog was accepted and btnOKClick
    // also set Accepted.
    const bool ok = run(*this) && Accepted;
    const std::string typed = edNaim_->text().toStdString();
    // The typed text is returned unpadded and in UTF-8, since the padded code-page form exists
    // only for the check. With onlyIfChanged, equal trimmed forms count as no change: the result
    // is false and name is left as it was.
    if (!ok || (onlyIfChanged && storage::TrimBlanks(typed) == storage::TrimBlanks(name)))
        return false;
    name = typed;
    return true;
}

} // namespace tevra::app
