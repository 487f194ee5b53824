// The text dialog.
#include "editor/app/measure/TextDialog.h"

#include "gui/qtsupport/FixedDialog.h"
#include "editor/model/core/Geometry.h"
#include "editor/model/document/Shape.h"
#include "editor/data/tables/RecordOperations.h"
#include "gui/qtsupport/FontChoice.h"
#include "platform/codepage/CodePage.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tevra::app {

namespace {

// This is the spin box height of a new text, set on construction and again by each ExecuteNew.
constexpr int kDefaultHeight = 15;
// This face is used until a font is chosen in the dialog or loaded from an existing text.
constexpr const char* kDefaultFace = "Tahoma";

// The colour holds red in its low byte, green in the next and blue in the third. For example,
// 0x0000FF gives pure red.
QColor qtColour(model::Colour colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Maps the font's four flags onto the stored style bits. loadFont reads the same bits back, so the
// two functions must stay in step.
uint8_t styleOf(const QFont& font)
{
    uint8_t style = 0;
    if (font.bold())
        style |= model::kTextBold;
    if (font.italic())
        style |= model::kTextItalic;
    if (font.underline())
        style |= model::kTextUnderline;
    if (font.strikeOut())
        style |= model::kTextStrikeout;
    return style;
}

// Buttons are laid out column by column: button i goes to row i % rows, column i / rows. With 3
// rows, anchor 4 sits at row 1, column 1 (centre middle), and with 1 row the alignments form one
// row. Each id equals the button's index, which storeCommon stores. The first button is checked so
// that checkedId never returns -1.
QButtonGroup* radioGroup(QWidget* parent, QGridLayout* grid, const std::vector<const char*>& captions, int rows)
{
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(captions[static_cast<size_t>(i)]), parent);
        group->addButton(button, i);
        grid->addWidget(button, i % rows, i / rows);
    }
    group->button(0)->setChecked(true);
    return group;
}

// The anchors at the frame's corners: left top, left bottom, right top, right bottom.
bool isCornerAnchor(int anchor)
{
    // The ids follow radioGroup's column order, so 0, 2, 6 and 8 are the top and bottom buttons of
    // the left and right columns.
    return anchor == 0 || anchor == 2 || anchor == 6 || anchor == 8;
}

} // namespace

// A referenceScale of zero means the stored height is shown as is. Otherwise the height is scaled
// by zoom: height 30 stored at scale 2.0 and shown at 1.0 pixel per unit gives 15.
int ShownTextHeight(const model::DTextParams& text, double pixelsPerUnitX)
{
    if (text.referenceScale == 0.0f)
        return text.height;
    return model::roundEven(static_cast<long double>(text.height) * pixelsPerUnitX / text.referenceScale);
}

// Integer division truncates toward zero. So -455 tenths gives -45, shown as 315, and 3600 tenths
// gives 360, the top of the spin box.
int ShownTextAngle(int16_t storedTenths)
{
    const int degrees = storedTenths / 10;
    return degrees < 0 ? degrees + 360 : degrees;
}

// The widgets are built once. ExecuteNew and editExisting reset or load their state on every call,
// so only the default font and the memo's text colour are fixed here.
TfrmTextParams::TfrmTextParams(model::Colour substitute, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTextParams"));
    setWindowTitle(QStringLiteral("Параметры текста"));
    gui::MakeFixedDialog(*this);
    auto* layout = new QGridLayout(this);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("memoText"));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(memo_, 0, 0, 1, 2);

    auto* numbers = new QGridLayout;
    numbers->addWidget(new QLabel(QStringLiteral("Угол"), this), 0, 0);
    angle_ = new QSpinBox(this);
    angle_->setRange(0, 360);
    numbers->addWidget(angle_, 0, 1);
    numbers->addWidget(new QLabel(QStringLiteral("градусов"), this), 0, 2);
    numbers->addWidget(new QLabel(QStringLiteral("Высота текста"), this), 1, 0);
    height_ = new QSpinBox(this);
    height_->setRange(4, 300);
    height_->setValue(kDefaultHeight);
    numbers->addWidget(height_, 1, 1);
    layout->addLayout(numbers, 1, 0);

    auto* anchorBox = new QGroupBox(QStringLiteral(" Точка привязки "), this);
    auto* anchorGrid = new QGridLayout(anchorBox);
    anchors_ = radioGroup(anchorBox, anchorGrid,
                          {"Левый верхний", "Левый по середине", "Левый нижний", "Центр верхний", "Центр по середине",
                           "Центр нижний", "Правый верхний", "Правый по середине", "Правый нижний"},
                          3);
    layout->addWidget(anchorBox, 2, 0, 1, 2);
    auto* alignBox = new QGroupBox(QStringLiteral(" Выравнивание текста "), this);
    auto* alignGrid = new QGridLayout(alignBox);
    alignments_ = radioGroup(alignBox, alignGrid, {"Влево", "Центр", "Вправо"}, 1);
    layout->addWidget(alignBox, 3, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    fontBtn_ = new QPushButton(QStringLiteral("Шрифт"), this);
    okBtn_ = new QPushButton(QStringLiteral("OK"), this);
    okBtn_->setDefault(true);
    cancelBtn_ = new QPushButton(QStringLiteral("Отмена"), this);
    buttons->addWidget(fontBtn_);
    buttons->addStretch();
    buttons->addWidget(okBtn_);
    buttons->addWidget(cancelBtn_);
    layout->addLayout(buttons, 1, 1);
    connect(fontBtn_, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(okBtn_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);

    // The default opens the program's font dialog. Tests can replace chooseFont before
    // Button1Click runs.
    chooseFont = [this](const QFont& current) { return tevra::gui::ChooseFontInDialog(this, current); };
    font_ = QFont(QString::fromUtf8(kDefaultFace));
    QPalette palette = memo_->palette();
    // The substitute colour only tints the memo text and is never written into Params.
    palette.setColor(QPalette::Text, qtColour(substitute));
    memo_->setPalette(palette);
    memo_->setFont(font_);
}

void TfrmTextParams::Button1Click()
{
    // A cancelled font dialog yields no value and leaves font_ and the memo's font unchanged.
    if (const std::optional<QFont> chosen = chooseFont(font_)) {
        font_ = *chosen;
        memo_->setFont(font_);
    }
}

std::vector<std::string> TfrmTextParams::memoLines() const
{
    std::vector<std::string> lines;
    const QString text = memo_->toPlainText();
    // An empty memo yields no lines rather than one empty line. Otherwise the text is split at
    // '\n' and each line converted to code page 1251, so "a\n" gives two lines, the second empty.
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines.push_back(fromUtf8(CodePage::Ansi1251, line.toStdString()));
    return lines;
}

// Writes only the fields that every path shares; height, reference scale and lines are handled by
// the callers. The angle goes back to tenths, so 315 is stored as 3150.
void TfrmTextParams::storeCommon(model::DTextParams& text) const
{
    text.anchor = static_cast<uint8_t>(anchors_->checkedId());
    text.alignment = static_cast<uint8_t>(alignments_->checkedId());
    text.face = fromUtf8(CodePage::Ansi1251, font_.family().toStdString());
    text.style = styleOf(font_);
    text.angle = static_cast<int16_t>(angle_->value() * 10);
}

bool TfrmTextParams::ExecuteNew(const ModalRunner& run)
{
    // Every control is reset because the same instance may last have shown an existing text.
    memo_->clear();
    anchors_->button(0)->setChecked(true);
    alignments_->button(0)->setChecked(true);
    angle_->setValue(0);
    height_->setValue(kDefaultHeight);
    if (!run(*this))
        return false;
    const std::vector<std::string> lines = memoLines();
    // Only an empty memo cancels after OK. Blank lines are kept here, unlike in editExisting.
    if (lines.empty())
        return false;
    storeCommon(Params);
    Params.height = static_cast<int16_t>(height_->value());
    Params.lines = lines;
    return true;
}

// The face is converted back from code page 1251 to UTF-8 for Qt. The style bits are read with the
// same masks that styleOf writes.
void TfrmTextParams::loadFont(const std::string& ansiFace, uint8_t style, model::Colour colour)
{
    font_ = QFont(QString::fromStdString(toUtf8(CodePage::Ansi1251, ansiFace)));
    font_.setBold(style & model::kTextBold);
    font_.setItalic(style & model::kTextItalic);
    font_.setUnderline(style & model::kTextUnderline);
    font_.setStrikeOut(style & model::kTextStrikeout);
    memo_->setFont(font_);
    QPalette palette = memo_->palette();
    palette.setColor(QPalette::Text, qtColour(colour));
    memo_->setPalette(palette);
}

bool TfrmTextParams::editExisting(model::DTextParams& text, model::Colour colour, const model::DShape& document,
                                  bool group, const ModalRunner& run, TextEditLimits limits)
{
    if (group) {
        memo_->setPlainText(QStringLiteral("Пример начертания текста"));
    } else {
        QStringList lines;
        for (const std::string& line : text.lines)
            lines << QString::fromStdString(toUtf8(CodePage::Ansi1251, line));
        memo_->setPlainText(lines.join(QLatin1Char('\n')));
    }
    // A group shows only the sample line, so its memo is read-only as well.
    memo_->setReadOnly(group || limits.linesReadOnly);
    for (QAbstractButton* anchor : anchors_->buttons())
        anchor->setEnabled(!limits.cornerAnchorsOnly || isCornerAnchor(anchors_->id(anchor)));
    loadFont(text.face, text.style, colour);
    // Stored values beyond the buttons are clamped: anchor 12 selects button 8 and alignment 5
    // selects button 2.
    anchors_->button(std::min<int>(text.anchor, 8))->setChecked(true);
    alignments_->button(std::min<int>(text.alignment, 2))->setChecked(true);
    angle_->setValue(ShownTextAngle(text.angle));
    const double pixelsPerUnit = document.view().scale().PixelsPerUnitX;
    const int shownHeight = ShownTextHeight(text, pixelsPerUnit);
    // setValue clamps into 4..300. A computed height outside that range therefore reads back
    // different from shownHeight and is stored as changed even if untouched.
    height_->setValue(shownHeight);
    const bool ok = run(*this);
    // The read-only state is undone whether the dialog was accepted or cancelled.
    memo_->setReadOnly(false);
    for (QAbstractButton* anchor : anchors_->buttons())
        anchor->setEnabled(true);
    if (!ok)
        return false;
    std::vector<std::string> kept;
    if (!group) {
        // Only lines that are blank after trimming are dropped; kept lines keep their own blanks.
        // A memo of only blank lines cancels the edit.
        for (const std::string& line : memoLines())
            if (!storage::TrimBlanks(line).empty())
                kept.push_back(line);
        if (kept.empty())
            return false;
    }
    storeCommon(text);
    // An unchanged height leaves height and referenceScale as stored, so the text keeps scaling as
    // before. A new height is stored with the current pixels per unit, so ShownTextHeight gives it
    // back exactly at this zoom: 20 at 1.5 gives 20 × 1.5 / 1.5 = 20.
    if (group || height_->value() != shownHeight) {
        text.referenceScale = static_cast<float>(pixelsPerUnit);
        text.height = static_cast<int16_t>(height_->value());
    }
    // A group edit leaves each text's own lines alone; only the shared parameters are written.
    if (!group)
        text.lines = kept;
    return true;
}

bool TfrmTextParams::EditText(model::DTextParams& text, model::Colour colour, const model::DShape& document,
                              const ModalRunner& run, TextEditLimits limits)
{
    return editExisting(text, colour, document, false, run, limits);
}

bool TfrmTextParams::EditGroupParams(model::DTextParams& text, model::Colour colour, const model::DShape& document,
                                     const ModalRunner& run)
{
    // Group edits pass no limits, so every anchor stays selectable.
    return editExisting(text, colour, document, true, run);
}

} // namespace tevra::app
