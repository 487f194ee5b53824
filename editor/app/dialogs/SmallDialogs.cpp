// The about box, the import dialog and the error list.
#include "editor/app/dialogs/SmallDialogs.h"

#include "editor/app/dialogs/LibraryCombo.h"
#include "editor/app/dialogs/ProgramEmblem.h"
#include "editor/common/ProgramDir.h"
#include "gui/qtsupport/FixedDialog.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tevra::app {

namespace {

// A label that opens the maker's address when clicked.
class AddressLabel : public QLabel {
public:
    // The callback is stored and called from mouseReleaseEvent. The pointing-hand cursor shows
    // that the label can be clicked.
    AddressLabel(const QString& text, std::function<void()> clicked, QWidget* parent)
        : QLabel(text, parent), clicked_(std::move(clicked))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Acts on the left button's release, as a button click does. Other buttons do nothing, and
        // the base handler is not called.
        if (event->button() == Qt::LeftButton)
            clicked_();
    }

private:
    std::function<void()> clicked_;
};

} // namespace

// --- about ---------------------------------------------------------------------------------------------

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    gui::MakeFixedDialog(*this);
    // By default the desktop's URL handler opens the address. Tests replace openAddress to capture
    // the URL instead of launching anything.
    openAddress = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    auto* top = new QHBoxLayout(panel);
    imgEmblem_ = new QLabel(panel);
    imgEmblem_->setPixmap(ProgramEmblem());
    top->addWidget(imgEmblem_);
    programName_ = new QLabel(QStringLiteral("Графический редактор Lumisol"), panel);
    QFont big = programName_->font();
    // The program name is shown 4 points larger than the label's default font, and bold.
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    programName_->setFont(big);
    programName_->setAlignment(Qt::AlignCenter);
    top->addWidget(programName_);
    layout->addWidget(panel);
    layout->addWidget(new QLabel(QStringLiteral("Версия 2.2 (поддержка Тевра 5.х)"), this));
    layout->addWidget(new QLabel(QStringLiteral("Расчёт и проектирование тепловых сетей. Все права защищены."), this));
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(bevel);
    // The label's click goes through AddressClick, so a replaced openAddress also applies to real
    // clicks.
    layout->addWidget(new AddressLabel(
        QString::fromUtf8(kMakerAddress) + QStringLiteral("   support@lumisol.example.org"), [this] { AddressClick(); },
        this));
    btnOk_ = new QPushButton(QStringLiteral("OK"), this);
    btnOk_->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnOk_);
    row->addStretch();
    layout->addLayout(row);
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
    gui::FixDialogSize(*this);
}

void TfrmAbout::AddressClick()
{
    // An empty openAddress makes the click do nothing.
    if (openAddress)
        openAddress(QString::fromUtf8(kMakerAddress));
}

// --- import --------------------------------------------------------------------------------------------

QString ImportFilter(int index)
{
    // Only 0 and 1 pick their own filter. Every other index, negatives included, falls to DXF.
    // Filters use Qt's "Name (*.ext)" notation.
    switch (index) {
    case 0:
        return QStringLiteral("Lumisol WGRF (*.wgrf)");
    case 1:
        return QStringLiteral("DOS Tevra graphic scheme (*.grf)");
    default:
        return QStringLiteral("Autocad DXF (*.dxf)");
    }
}

TfrmImportDlg::TfrmImportDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImportDlg"));
    gui::MakeFixedDialog(*this);
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("Имя файла:"), panel), 0, 0);
    edImportFileName_ = new QLineEdit(panel);
    edImportFileName_->setObjectName(QStringLiteral("edImportFileName"));
    // Read-only: a name can only arrive through "..." and chooseFile.
    edImportFileName_->setReadOnly(true);
    edImportFileName_->setMinimumWidth(320);
    grid->addWidget(edImportFileName_, 0, 1);
    button1_ = new QPushButton(QStringLiteral("..."), panel);
    button1_->setMaximumWidth(32);
    grid->addWidget(button1_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Графическая библиотека:"), panel), 1, 0);
    cmbCmlName_ = new QComboBox(panel);
    cmbCmlName_->setObjectName(QStringLiteral("cmbCmlName"));
    // The library combo spans both the name column and the "..." column.
    grid->addWidget(cmbCmlName_, 1, 1, 1, 2);
    layout->addWidget(panel);
    auto* row = new QHBoxLayout;
    btnOk_ = new QPushButton(QStringLiteral("OK"), this);
    btnOk_->setDefault(true);
    btnCancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    row->addStretch();
    row->addWidget(btnOk_);
    row->addStretch();
    row->addWidget(btnCancel_);
    row->addStretch();
    layout->addLayout(row);
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
    // The name can only be chosen through "...": until it is, OK (and Enter) would close the dialog
    // with nothing to import, so OK waits for the file.
    connect(edImportFileName_, &QLineEdit::textChanged, this,
            [this](const QString& name) { btnOk_->setEnabled(!name.isEmpty()); });
    // Disabled at the start because the name is empty. From then on, the textChanged handler keeps
    // OK enabled only while there is a name.
    btnOk_->setEnabled(false);
    // The default chooser opens in the program's directory. An empty result, which is what a
    // cancel gives, becomes nullopt.
    chooseFile = [this](const QString& title, const QString& filter) -> std::optional<QString> {
        const QString path = QFileDialog::getOpenFileName(this, title, QString::fromStdString(GetExeDir()), filter);
        if (path.isEmpty())
            return std::nullopt;
        return path;
    };
}

bool TfrmImportDlg::Execute(const QString& title, int filterIndex, const ModalRunner& run)
{
    // The library list is filled on every run, through the ComboLibraryBox wrapper around the
    // combo.
    ComboLibraryBox box(cmbCmlName_);
    FillLibraryList(box);
    setWindowTitle(title);
    // The title and filter are stored for Button1Click, which runs while the dialog is open.
    title_ = title;
    filter_ = ImportFilter(filterIndex);
    // Clearing a name left by an earlier run fires textChanged and disables OK again, so each run
    // waits for a new file.
    edImportFileName_->clear();
    return run(*this);
}

void TfrmImportDlg::Button1Click()
{
    // When the chooser is cancelled, the previous name and the focus stay as they were.
    if (const std::optional<QString> path = chooseFile(title_, filter_)) {
        edImportFileName_->setText(*path);
        // Enter after the choice imports: the focused "..." would otherwise take it and ask again.
        btnOk_->setFocus();
    }
}

// --- error list --------------------------------------------------------------------------------------

TfrmErrMessages::TfrmErrMessages(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmErrMessages"));
    setWindowTitle(QStringLiteral("Ошибки"));
    // Unlike the fixed dialogs, this one can be resized with a size grip.
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    // No margins, so the memo fills the whole window.
    layout->setContentsMargins(0, 0, 0, 0);
    memoErrors_ = new QPlainTextEdit(this);
    memoErrors_->setObjectName(QStringLiteral("memoErrors"));
    memoErrors_->setReadOnly(true);
    layout->addWidget(memoErrors_);
    resize(480, 260);
}

TfrmErrMessages* TfrmErrMessages::CreateWithList(QWidget* owner, const std::vector<std::string>& lines)
{
    // The constructor is private, so this is the only way to make the form. The owner deletes it
    // as its Qt child, and the caller gets a pointer it does not own.
    auto* form = new TfrmErrMessages(owner);
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    // The lines are joined with '\n' and no trailing newline: {"a", "b"} gives "a\nb".
    form->memoErrors_->setPlainText(text.join(QLatin1Char('\n')));
    return form;
}

} // namespace tevra::app
