// The rename dialog "Изменение наименования": a name of at most 10 characters that no other
// object of the same kind in the scheme's entity table bears. It also serves the object cards.
#pragma once

#include "editor/app/measure/DialogRunner.h"

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

namespace tevra::dbf {
class Table;
}
namespace tevra::model {
class DEntity;
}

namespace tevra::app {

inline constexpr int kObjectNameLength = 10;

class TfrmChangeNaim : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChangeNaim(QWidget* parent = nullptr);

    // Shows `name` (UTF-8); true when OK was pressed with a unique name and, with `onlyIfChanged`,
    // the trimmed typed name differs from the trimmed old one; `name` is then the typed text.
    // `entityTable` is the scheme's open entity table (none: every name is unique).
    bool Execute(model::DEntity* entity, dbf::Table* entityTable, bool onlyIfChanged, std::string& name,
                 const ModalRunner& run = RunDialogModally);

    // OK: the name padded with blanks to 10 characters and in the tables' code page is checked;
    // the dialog closes when it is unique, else "Неуникальное наименование" and it stays open.
    void btnOKClick();

    bool Accepted = false;
    QLineEdit* edNaim() const { return edNaim_; }
    QPushButton* btnOK() const { return btnOK_; }
    QPushButton* btnCancel() const { return btnCancel_; }

private:
    QLineEdit* edNaim_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    dbf::Table* table_ = nullptr;
    model::DEntity* entity_ = nullptr;
};

} // namespace tevra::app
