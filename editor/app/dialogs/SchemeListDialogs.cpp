// The scheme list dialogs.
#include "editor/app/dialogs/SchemeListDialogs.h"

#include "gui/qtsupport/FixedDialog.h"
#include "editor/data/tables/RecordOperations.h"
#include "platform/ui/UiServices.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tevra::app {

namespace {

// The save dialog's caption, kept as UTF-8 bytes so the same constant serves as the window title
// through QString::fromUtf8 and as the caption of every message the dialog shows.
constexpr const char* kSaveCaption = "Сохранить фрагмент";

// Builds the right-aligned OK/Отмена row that both dialogs use and hands the two buttons back
// through the reference parameters. Only Отмена is wired here, to reject, so each caller connects
// OK itself: one dialog accepts at once, the other checks first.
QHBoxLayout* okCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel)
{
    auto* row = new QHBoxLayout;
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Отмена"), dialog);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

} // namespace

// --- choosing a scheme ------------------------------------------------------------------------------

TfrmOpen_Scheme::TfrmOpen_Scheme(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpen_Scheme"));
    setWindowTitle(caption);
    gui::MakeFixedDialog(*this);
    auto* layout = new QVBoxLayout(this);
    // The grid starts with no rows; Execute sizes it on each run, so one dialog object can be run
    // again and again.
    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName(QStringLiteral("DBGrid"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Код"), QStringLiteral("Наименование")});
    // One whole row at a time and no editing: the grid is only a picker, and Execute reads back
    // its current row.
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    // Widths are counted in the font's '0' width: 15 for the code column and 50 for the name, and
    // the minimum width of 67 is two characters more than the columns' 65.
    const int character = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    grid_->setColumnWidth(0, 15 * character);
    grid_->setColumnWidth(1, 50 * character);
    grid_->setMinimumSize(67 * character, 240);
    layout->addWidget(grid_);
    layout->addLayout(okCancelRow(this, okBtn_, cancelBtn_));
    connect(okBtn_, &QPushButton::clicked, this, &QDialog::accept);
    // A double-click on a cell accepts just as OK does.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
}

bool TfrmOpen_Scheme::Execute(const std::string& productDir, const ModalRunner& run)
{
    // Cleared first, so each early return below leaves SchemePath empty.
    SchemePath.clear();
    // Nullopt means the list could not be opened. An empty vector is a list that opened but has no
    // schemes, and it gets its own message below.
    const std::optional<std::vector<SchemeListEntry>> entries = ReadSchemeList(productDir);
    if (!entries) {
        currentUiServices().showMessage(MessageKind::Error, "Открыть схему", "Ошибка открытия списка схем.",
                                        MessageButtons::Ok);
        return false;
    }
    if (entries->empty()) {
        currentUiServices().showError("Ошибка", "Список схем пуст");
        return false;
    }
    // setRowCount trims or extends the rows left by an earlier run, and every cell is then
    // replaced.
    grid_->setRowCount(static_cast<int>(entries->size()));
    for (size_t i = 0; i < entries->size(); ++i) {
        grid_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(QString::fromStdString((*entries)[i].code)));
        grid_->setItem(static_cast<int>(i), 1, new QTableWidgetItem(QString::fromStdString((*entries)[i].comment)));
    }
    // Row 0 is made current before the run, so an OK with no click chooses the first scheme.
    grid_->setCurrentCell(0, 0);
    // The runner's result only decides the return value. The path below is set however the dialog
    // closed.
    const bool ok = run(*this);
    // currentRow is -1 when no row is current. Clamping it to 0 keeps the index in range, since
    // the list is known not to be empty here.
    const int row = std::max(grid_->currentRow(), 0);
    // Example: with productDir "D/" and code "KV2__", the path is "D/Project/KV2__/KV2__", with no
    // extension. After a cancel, the path names the row that was current.
    SchemePath = SchemeBasePath(productDir, (*entries)[static_cast<size_t>(row)].code);
    return ok;
}

// --- saving a fragment into the list ------------------------------------------------------------------

TfrmSave_Fragment::TfrmSave_Fragment(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSave_Fragment"));
    setWindowTitle(QString::fromUtf8(kSaveCaption));
    gui::MakeFixedDialog(*this);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Код схемы"), this), 0, 0);
    edFileName_ = new QLineEdit(this);
    edFileName_->setObjectName(QStringLiteral("edFileName"));
    grid->addWidget(edFileName_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Наименование"), this), 1, 0);
    edComment_ = new QLineEdit(this);
    edComment_->setObjectName(QStringLiteral("edComment"));
    edComment_->setMinimumWidth(360);
    grid->addWidget(edComment_, 1, 1);
    layout->addLayout(grid);
    layout->addLayout(okCancelRow(this, okBtn_, cancelBtn_));
    // The code is typed in upper case.
    connect(edFileName_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only on the user's edits and not on the setText below, so this handler
        // does not call itself. The cursor is saved and put back because setText moves it to the
        // end.
        const int cursor = edFileName_->cursorPosition();
        edFileName_->setText(text.toUpper());
        edFileName_->setCursorPosition(cursor);
    });
    // OK goes through btnOKClick rather than straight to accept, so the dialog closes only once
    // the code passes every check.
    connect(okBtn_, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

bool TfrmSave_Fragment::Execute(const std::string& productDir, const ModalRunner& run)
{
    // Results from an earlier run are reset, so a failed open or a cancel returns with Accepted
    // false and the paths empty.
    Accepted = false;
    Code.clear();
    FragmentDir.clear();
    FragmentPath.clear();
    edFileName_->clear();
    edComment_->clear();
    // Kept for btnOKClick, which builds the paths while the dialog runs.
    productDir_ = productDir;
    const std::optional<std::vector<SchemeListEntry>> entries = ReadSchemeList(productDir);
    if (!entries) {
        currentUiServices().showError(kSaveCaption, "Сохранение фрагмента невозможно.\nОшибка открытия списка схем.");
        return false;
    }
    // A copy of the list, used by btnOKClick for the duplicate check.
    entries_ = *entries;
    // QLineEdit cuts both typed and set text at maxLength, so the code never needs more than the
    // width PadSchemeCode fills to.
    edFileName_->setMaxLength(static_cast<int>(kSchemeCodeLength));
    edComment_->setMaxLength(70);
    // The runner's result is ignored on purpose. Only btnOKClick sets Accepted, so Отмена or
    // closing the window returns false.
    run(*this);
    return Accepted;
}

void TfrmSave_Fragment::btnOKClick()
{
    // Upper-cased again because text put in with setText skips the textEdited handler. It is then
    // trimmed, so "   " becomes empty and gets "Код схемы не введен".
    const std::string typed = storage::TrimBlanks(edFileName_->text().toUpper().toStdString());
    if (typed.empty()) {
        currentUiServices().showError(kSaveCaption, "Код схемы не введен");
        return;
    }
    // The code becomes a folder and a file name: no separators, dots or blanks get through.
    if (!IsValidSchemeCode(typed)) {
        currentUiServices().showError(kSaveCaption, kSchemeCodeCharactersText);
        return;
    }
    // Padded before the duplicate check. Typed "AB" becomes "AB___" and clashes with a stored
    // "ab___", as the tests show.
    const std::string code = PadSchemeCode(typed);
    if (SchemeCodeExists(entries_, code)) {
        currentUiServices().showError(kSaveCaption, "Неуникальный код схемы " + code);
        return;
    }
    // Results are set only after every check has passed. Each failed check returns with the dialog
    // still open for another try.
    Code = code;
    // Example: code "NEW__" gives FragmentPath productDir + "Project/NEW__/NEW__.wgrf" and
    // FragmentDir productDir + "Project/NEW__".
    FragmentPath = SchemeBasePath(productDir_, code) + ".wgrf";
    FragmentDir = SchemeFolder(productDir_, code);
    Accepted = true;
    accept();
}

} // namespace tevra::app
