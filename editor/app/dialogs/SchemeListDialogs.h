// The two dialogs on the product's scheme list: "Выбрать схему" (a grid of codes and names; the
// chosen scheme's path) and "Сохранить фрагмент" (a new code and name for a fragment saved into
// the list; the code must be new and is made of Latin letters, digits and "_").
#pragma once

#include "editor/app/dialogs/SchemeList.h"
#include "editor/app/measure/DialogRunner.h"

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tevra::app {

class TfrmOpen_Scheme : public QDialog {
    Q_OBJECT
public:
    // `caption`: "Выбрать схему", or "Вставить фрагмент" when a scheme is inserted.
    explicit TfrmOpen_Scheme(const QString& caption = QStringLiteral("Выбрать схему"), QWidget* parent = nullptr);

    // Lists the product directory's schemes and runs the dialog; true on OK. `SchemePath` is the
    // current row's scheme path without extension (also after cancel), empty when the list could
    // not be opened ("Ошибка открытия списка схем.") or is empty ("Список схем пуст").
    bool Execute(const std::string& productDir, const ModalRunner& run = RunDialogModally);
    std::string SchemePath;

    QTableWidget* DBGrid() const { return grid_; }
    QPushButton* btnOK() const { return okBtn_; }

private:
    QTableWidget* grid_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
};

class TfrmSave_Fragment : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSave_Fragment(QWidget* parent = nullptr);

    // Runs the dialog on the product directory's list; true when a new code was accepted. Fails,
    // after "Сохранение фрагмента невозможно.\nОшибка открытия списка схем.", when the list cannot
    // be opened.
    bool Execute(const std::string& productDir, const ModalRunner& run = RunDialogModally);
    // OK: the code is checked ("Код схемы не введен", the allowed characters, "Неуникальный код
    // схемы %S") and padded with "_"; accepted, the paths are set and the dialog closes.
    void btnOKClick();

    bool Accepted = false;
    std::string Code;
    std::string FragmentDir;
    std::string FragmentPath;

    QLineEdit* edFileName() const { return edFileName_; }
    QLineEdit* edComment() const { return edComment_; }
    QPushButton* btnOK() const { return okBtn_; }

private:
    std::string productDir_;
    std::vector<SchemeListEntry> entries_;
    QLineEdit* edFileName_ = nullptr;
    QLineEdit* edComment_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
};

// The refusal of a code with other characters (UTF-8).
inline constexpr const char* kSchemeCodeCharactersText =
    "Код схемы может содержать только латинские буквы, цифры и знак \"_\"";

} // namespace tevra::app
