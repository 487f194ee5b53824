// The section length and building area dialogs.
#include "editor/app/measure/MeasureDialogs.h"

#include "gui/qtsupport/FixedDialog.h"
#include "editor/app/measure/RecordTransfer.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/document/Shape.h"
#include "editor/model/polylines/Polygon.h"
#include "platform/bytes/NumberText.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <cstdio>

namespace tevra::app {

namespace {

// Scheme names are stored in Windows-1251, so they go through UTF-8 before they become a QString.
QString fromAnsi(const std::string& ansi)
{
    return QString::fromStdString(toUtf8(CodePage::Ansi1251, ansi));
}

// The shortest text that reads back as the value, with '.' whatever the locale.
std::string shortestText(double value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Fixed notation with exactly `decimals` digits after a '.', whatever the locale: 1234.5678 with 3
// gives "1234.568".
std::string fixedText(double value, int decimals)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

// A sunken styled panel. Its parent owns it, as Qt parents own their children.
QFrame* framedPanel(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

} // namespace

// Whole metres, then the remaining millimetres as a fraction with trailing zeros dropped: 12345
// gives "12.345", 12300 gives "12.3", 5000 gives "5", -1500 gives "-1.5".
std::string MetresText(int64_t millimetres)
{
    std::string text = std::to_string(millimetres / 1000);
    int64_t rest = millimetres % 1000;
    if (rest < 0)
        rest = -rest;
    if (rest != 0) {
        char fraction[8];
        // rest is 1..999 here, so three padded digits and the terminator fit in 8 bytes.
        std::snprintf(fraction, sizeof fraction, "%03lld", static_cast<long long>(rest));
        std::string digits = fraction;
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        // Division truncates toward zero, so -500 has quotient 0 and the text "0" would lose the
        // sign. It becomes "-0", giving "-0.5".
        if (millimetres < 0 && millimetres / 1000 == 0)
            text = "-0";
        text += "." + digits;
    }
    return text;
}

// Blanks are trimmed and the number is read with '.' as separator. Unreadable text and values of
// zero or below each show their own error under `caption` and give nothing. An accepted value is
// returned as its shortest text, so " 12.50 " becomes "12.5".
std::optional<std::string> ValidatePositiveNumber(const std::string& text, const std::string& caption,
                                                  const char* invalidText, const char* notPositiveText)
{
    double value = 0;
    if (!parseDecimalNumber(storage::TrimBlanks(text), DecimalSeparator::Dot, value)) {
        currentUiServices().showError(caption, invalidText);
        return std::nullopt;
    }
    if (value <= 0) {
        currentUiServices().showError(caption, notPositiveText);
        return std::nullopt;
    }
    return shortestText(value);
}

// --- length ---------------------------------------------------------------------------------------------

TfrmGetLength::TfrmGetLength(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGetLength"));
    // Only a placeholder: ShowSectionLengthDialog sets the full title with the section's name.
    // Validate uses the title as the caption of its error messages.
    setWindowTitle(QStringLiteral("Участок - ["));
    gui::MakeFixedDialog(*this);
    auto* layout = new QVBoxLayout(this);
    QFrame* panel = framedPanel(this);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("Длина (м)"), panel), 0, 0);
    edLength_ = new QLineEdit(panel);
    edLength_->setObjectName(QStringLiteral("edLength"));
    grid->addWidget(edLength_, 0, 1);
    layout->addWidget(panel);
    btnForward_ = new QPushButton(QStringLiteral("Перенести в подающий трубопровод"), this);
    btnBackward_ = new QPushButton(QStringLiteral("Перенести в обратный трубопровод"), this);
    btnBoth_ = new QPushButton(QStringLiteral("Перенести в оба трубопровода"), this);
    for (QPushButton* button : {btnForward_, btnBackward_, btnBoth_}) {
        // With auto-default off, none of the transfer buttons becomes the default, so Enter in the
        // edit does not write to the tables.
        button->setAutoDefault(false);
        layout->addWidget(button);
    }
    connect(btnForward_, &QPushButton::clicked, this, [this] { btnForwardClick(); });
    connect(btnBackward_, &QPushButton::clicked, this, [this] { btnBackwardClick(); });
    connect(btnBoth_, &QPushButton::clicked, this, [this] { btnBothClick(); });
}

// On failure the focus goes back to the edit. On success Value holds the normalised text that the
// transfers write.
bool TfrmGetLength::Validate()
{
    const std::optional<std::string> value =
        ValidatePositiveNumber(edLength_->text().toStdString(), windowTitle().toStdString(),
                               "Не корректно введена длина", "Длина должна быть больше нуля");
    if (!value) {
        edLength_->setFocus();
        return false;
    }
    Value = *value;
    return true;
}

// Writes Value into `field` of the entity's record in Table, with the title as the caption of any
// message. Its result says whether the write succeeded.
bool TfrmGetLength::transfer(const char* field)
{
    return TransferToRecord(*Shape, *Entity, Table, field, Value, windowTitle().toStdString());
}

// Writes the supply pipe's length only and leaves the dialog open, so the return pipe can still be
// set.
void TfrmGetLength::btnForwardClick()
{
    if (Validate())
        transfer("F_DLINA");
}

void TfrmGetLength::btnBackwardClick()
{
    if (Validate())
        transfer("B_DLINA");
}

void TfrmGetLength::btnBothClick()
{
    // The return length is written only after the supply length succeeded, and the dialog closes
    // only when both are written. If the second write fails, the first one stays.
    if (Validate() && transfer("F_DLINA") && transfer("B_DLINA"))
        accept();
}

// --- area -------------------------------------------------------------------------------------------------

TfrmGetArea::TfrmGetArea(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGetArea"));
    setWindowTitle(QStringLiteral("Здание - ["));
    gui::MakeFixedDialog(*this);
    auto* layout = new QVBoxLayout(this);
    QFrame* panel = framedPanel(this);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("Площадь (кв. м)"), panel), 0, 0);
    edArea_ = new QLineEdit(panel);
    edArea_->setObjectName(QStringLiteral("edArea"));
    grid->addWidget(edArea_, 0, 1);
    layout->addWidget(panel);
    btnSave_ = new QPushButton(QStringLiteral("Перенести в базу данных"), this);
    btnSave_->setAutoDefault(false);
    layout->addWidget(btnSave_);
    connect(btnSave_, &QPushButton::clicked, this, [this] { btnSaveClick(); });
}

bool TfrmGetArea::Validate()
{
    const std::optional<std::string> value =
        ValidatePositiveNumber(edArea_->text().toStdString(), windowTitle().toStdString(),
                               "Не корректно введена площадь", "Площадь должна быть больше нуля");
    if (!value) {
        edArea_->setFocus();
        return false;
    }
    Value = *value;
    return true;
}

// The dialog closes only once S_SUM is written; after a failed validation or transfer it stays
// open.
void TfrmGetArea::btnSaveClick()
{
    if (Validate() && TransferToRecord(*Shape, *Entity, Table, "S_SUM", Value, windowTitle().toStdString()))
        accept();
}

// --- the commands ---------------------------------------------------------------------------------------------

void ShowSectionLengthDialog(QWidget* parent, model::DShape& shape, model::DPipe& section, dbf::Table* uch,
                             const std::function<void()>& repaint, const ModalRunner& run)
{
    // The runner's result is ignored. A single-pipe transfer writes without closing, so the
    // caption must be refreshed however the dialog ends.
    TfrmGetLength dialog(parent);
    dialog.Table = uch;
    dialog.Shape = &shape;
    dialog.Entity = &section;
    dialog.setWindowTitle(QStringLiteral("Участок - [") + fromAnsi(section.GetSectionName(shape)) +
                          QStringLiteral("]"));
    // The section's length is treated as millimetres and shown in metres through MetresText.
    dialog.edLength()->setText(QString::fromStdString(MetresText(section.Length())));
    run(dialog);
    // Repaints only when the caption actually changed and a repaint callback was given.
    if (section.UpdateCaption(shape) && repaint)
        repaint();
}

void ShowBuildingAreaDialog(QWidget* parent, model::DShape& shape, model::DPolygon& building, dbf::Table* bui,
                            const std::function<void()>& repaint, const ModalRunner& run)
{
    TfrmGetArea dialog(parent);
    dialog.Table = bui;
    dialog.Shape = &shape;
    dialog.Entity = &building;
    std::string name;
    // The stored name is in the OEM code page; it is converted to ANSI and trimmed for the title,
    // and stays empty when the building has none.
    if (const std::string* stored = building.GetName(shape))
        name = storage::TrimBlanks(oemToAnsi(*stored));
    dialog.setWindowTitle(QStringLiteral("Здание - [") + fromAnsi(name) + QStringLiteral("]"));
    // The area is divided by 1,000,000 for the square metres the label names, with three decimals:
    // 1234567890 shows "1234.568".
    dialog.edArea()->setText(QString::fromStdString(fixedText(building.Area() / 1000000.0, 3)));
    run(dialog);
    if (building.UpdateCaption(shape) && repaint)
        repaint();
}

} // namespace tevra::app
