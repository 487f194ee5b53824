// The address picker and what its callers do.
#include "editor/cards/pickers/AddressPicker.h"

#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldLink.h"
#include "editor/cards/dataaware/FieldText.h"
#include "platform/codepage/CodePage.h"
#include "editor/cards/pickers/AddressText.h"
#include "platform/ui/UiServices.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>

namespace tevra::cards {

namespace {

// A card lets the user pick a street type and a street name from two catalogue tables, and type
// the house, building and addition, then writes the composed address back into a parameter block.
// LoadData opens both tables and fills two hidden lists, each item holding its shown text plus a
// key under kKeyRole. It then splits the incoming address, or the host's last address when that is
// blank, into the controls and preselects matching rows. A list drops below its label on a button
// click or when the card is shown, and hides on double-click, on focus loss, or on a press on the
// frame or a caption. On OK, done composes the address; OpenAddressPicker then writes it to the
// record's ADRESS field and remembers it on the host.
constexpr int kKeyRole = Qt::UserRole;

// Strips spaces only, at both ends, and gives an empty string for empty or all-space text. For
// example, "  Ab " gives first=2 and last=3, so substr(2, 2) returns "Ab".
std::string trimmedOem(const std::string& text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

TfrmChoiceAddress::TfrmChoiceAddress(CardHost& host, QWidget* owner) : TfrmCard(host, owner)
{
    setWindowTitle(Utf8("Адрес"));
    ErrorText = kNoStreetCataloguesText;
    BindDataSet(typ_strTable, CardDatabase::Product);
    BindDataSet(name_strTable, CardDatabase::Product);
    typ_strTable.setTableName("typ_str");
    name_strTable.setTableName("name_str");

    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(6);
    // Captions get the form's event filter, so a mouse press on any caption closes an open list.
    auto caption = [&](const char* text) {
        auto* label = new QLabel(Utf8(text), content);
        label->installEventFilter(this);
        return label;
    };
    auto valueLabel = [&] {
        auto* label = new QLabel(content);
        label->setFrameShape(QFrame::StyledPanel);
        label->setMinimumWidth(200);
        return label;
    };
    Button1 = new QPushButton(Utf8("Улица"), content);
    Button2 = new QPushButton(Utf8("Название"), content);
    lblTyp_Str = valueLabel();
    lblName_Str = valueLabel();
    lbTyp_Str = new QListWidget(content);
    lbName_Str = new QListWidget(content);
    // The 110 px height matches the height dropBelow uses. The filter hides a list once it loses
    // focus.
    for (QListWidget* list : {lbTyp_Str, lbName_Str}) {
        list->setFixedHeight(110);
        list->hide();
        list->installEventFilter(this);
    }
    edtHouse = new QLineEdit(content);
    edtHouse->setMaxLength(6);
    edtHouse->setFixedWidth(70);
    edtBuilding = new QLineEdit(content);
    edtBuilding->setFixedWidth(70);
    edtAddition = new QLineEdit(content);
    btnEnter = new QPushButton("OK", content);
    btnCancel = new QPushButton(Utf8("Отмена"), content);
    // Only OK stays a default button, so Enter accepts the form rather than firing a focused
    // button.
    for (QPushButton* button : {Button1, Button2, btnCancel})
        button->setAutoDefault(false);
    btnEnter->setDefault(true);

    grid->addWidget(Button1, 0, 0);
    grid->addWidget(lblTyp_Str, 0, 1, 1, 3);
    grid->addWidget(Button2, 2, 0);
    grid->addWidget(lblName_Str, 2, 1, 1, 3);
    grid->setRowMinimumHeight(1, 6);
    grid->setRowMinimumHeight(3, 6);
    grid->addWidget(caption("Дом"), 4, 0);
    grid->addWidget(edtHouse, 4, 1, Qt::AlignLeft);
    grid->addWidget(caption("Корпус"), 4, 2, Qt::AlignRight);
    grid->addWidget(edtBuilding, 4, 3, Qt::AlignLeft);
    grid->addWidget(caption("Дополнение"), 5, 0);
    grid->addWidget(edtAddition, 5, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnEnter);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    grid->addLayout(buttons, 6, 0, 1, 4);
    content->adjustSize();
    const QSize size = content->size();

    FitFrame = false;
    // The frame wraps the content with a 4 px border on each side. With content of 300x200 the
    // frame is 308x208 at (10,10), and the form is 328 wide and 230 high.
    bvlFrame->setGeometry(10, 10, size.width() + 8, size.height() + 8);
    bvlFrame->installEventFilter(this);
    content->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), bvlFrame->y() + bvlFrame->height() + 12);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(lbTyp_Str, &QListWidget::itemDoubleClicked, this, [this] { lbTyp_StrDblClick(); });
    connect(lbName_Str, &QListWidget::itemDoubleClicked, this, [this] { lbName_StrDblClick(); });
    connect(btnEnter, &QPushButton::clicked, this, [this] { accept(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Rebuilds the list from scratch by walking the table from its first row. Both fields are
// converted from OEM text, and the key is stored under kKeyRole.
void TfrmChoiceAddress::fillList(QListWidget* list, TableDataSet& table, const char* shownField, const char* keyField)
{
    list->clear();
    for (table.first(); !table.eof(); table.next()) {
        auto* item = new QListWidgetItem(OemToQString(table.fieldByName(shownField).asString()), list);
        item->setData(kKeyRole, OemToQString(table.fieldByName(keyField).asString()));
    }
}

// The first item whose key equals the trimmed text becomes current. With no match, the current row
// is left as it was.
void TfrmChoiceAddress::positionList(QListWidget* list, const QString& key)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->data(kKeyRole).toString() == key.trimmed()) {
            list->setCurrentRow(row);
            return;
        }
}

// Returns false with the exception text in ErrorText when a table fails to open or read. params_
// is kept so that done can write the result, and a null parameter leaves every control empty.
bool TfrmChoiceAddress::LoadData(model::DShape*, model::DEntity*, void* parameter)
{
    ErrorText = kNoStreetCataloguesText;
    params_ = static_cast<DChoiceAddressParams*>(parameter);
    try {
        typ_strTable.open();
        name_strTable.open();
        fillList(lbTyp_Str, typ_strTable, "TIP_STREET", "SYN_TYP");
        fillList(lbName_Str, name_strTable, "NAME", "NAME");
    } catch (const std::exception& error) {
        ErrorText = error.what();
        return false;
    }
    lblTyp_Str->clear();
    lblName_Str->clear();
    if (params_) {
        // Blank means empty or spaces only. LastAddress is held as UTF-8 and is converted to code
        // page 866 here.
        const std::string text =
            trimmedOem(params_->Address).empty() ? fromUtf8(CodePage::Oem866, host().LastAddress) : params_->Address;
        const AddressParts parts = SplitAddress(text);
        lblTyp_Str->setText(OemToQString(parts.streetType));
        lblName_Str->setText(OemToQString(parts.streetName));
        edtHouse->setText(OemToQString(parts.house));
        edtBuilding->setText(OemToQString(parts.building));
        edtAddition->setText(OemToQString(parts.addition));
        // The card is placed only when a positive top is given; OpenAddressPicker passes the point
        // just under the edit field.
        if (params_->ScreenTop > 0)
            PlaceAt(QPoint(params_->ScreenLeft, params_->ScreenTop));
        // Rows are matched against item keys, so label text that is not a key leaves the selection
        // unchanged.
        positionList(lbName_Str, lblName_Str->text());
        positionList(lbTyp_Str, lblTyp_Str->text());
    }
    return true;
}

namespace {

// A list opens over the form, below the label it fills.
void dropBelow(QListWidget* list, QLabel* label)
{
    // The list and the label share the content widget, so the label's geometry can be reused as
    // is. Giving the list focus lets a later focus loss hide it.
    list->setGeometry(label->x(), label->y() + label->height(), label->width(), 110);
    list->raise();
    list->show();
    list->setFocus();
}

} // namespace

void TfrmChoiceAddress::Button1Click()
{
    dropBelow(lbTyp_Str, lblTyp_Str);
}

void TfrmChoiceAddress::Button2Click()
{
    dropBelow(lbName_Str, lblName_Str);
}

void TfrmChoiceAddress::lbTyp_StrDblClick()
{
    // The label receives the item's key. For street types that is the SYN_TYP value, not the shown
    // TIP_STREET text.
    if (QListWidgetItem* item = lbTyp_Str->currentItem())
        lblTyp_Str->setText(item->data(kKeyRole).toString());
    lbTyp_Str->hide();
}

void TfrmChoiceAddress::lbName_StrDblClick()
{
    if (QListWidgetItem* item = lbName_Str->currentItem())
        lblName_Str->setText(item->data(kKeyRole).toString());
    lbName_Str->hide();
}

void TfrmChoiceAddress::bvlFrameClick()
{
    lbTyp_Str->hide();
    lbName_Str->hide();
}

void TfrmChoiceAddress::showEvent(QShowEvent* event)
{
    TfrmCard::showEvent(event);
    // The street-type list opens as soon as the card appears.
    Button1Click();
}

bool TfrmChoiceAddress::eventFilter(QObject* watched, QEvent* event)
{
    // The event is always passed on to the base filter, so nothing is consumed here.
    if (event->type() == QEvent::FocusOut && (watched == lbTyp_Str || watched == lbName_Str))
        static_cast<QWidget*>(watched)->hide();
    else if (event->type() == QEvent::MouseButtonPress && (watched == bvlFrame || qobject_cast<QLabel*>(watched)))
        bvlFrameClick();
    return TfrmCard::eventFilter(watched, event);
}

// For any result other than Accepted, params_->Address keeps its incoming text, so the caller sees
// no change.
void TfrmChoiceAddress::done(int result)
{
    // The address is composed from the controls once the form has been closed with OK.
    if (result == QDialog::Accepted && params_) {
        AddressParts parts;
        parts.streetType = QStringToOem(lblTyp_Str->text());
        parts.streetName = QStringToOem(lblName_Str->text());
        parts.house = QStringToOem(edtHouse->text());
        parts.building = QStringToOem(edtBuilding->text());
        parts.addition = QStringToOem(edtAddition->text());
        params_->Address = ComposeAddress(parts);
    }
    TfrmCard::done(result);
}

bool OpenAddressPicker(TfrmCard& card, QLineEdit& addressEdit, DataSet& record)
{
    DChoiceAddressParams params;
    // Trimming before the comparison below removes the added trailing space again.
    params.Address = QStringToOem(addressEdit.text()) + " ";
    // The screen point just below the edit's bottom-left corner, shifted 1 px left for the card's
    // position.
    const QPoint bottomLeft = addressEdit.mapToGlobal(QPoint(0, addressEdit.height()));
    params.ScreenTop = bottomLeft.y();
    params.ScreenLeft = bottomLeft.x() - 1;
    try {
        // params lives in this frame, and the picker writes its result into it. The address is
        // read after Create returns.
        TfrmCard::Create<TfrmChoiceAddress>(card.host(), card.Shape, card.Entity, &params);
    } catch (const model::SilentAbort&) {
        // A silent abort leaves the record untouched.
        return false; // the picker has said why it could not open
    }
    const std::string address = trimmedOem(params.Address);
    // An address that is unchanged after trimming causes no edit and returns false.
    if (address == trimmedOem(QStringToOem(addressEdit.text())))
        return false;
    try {
        record.edit();
        record.fieldByName("ADRESS").setAsString(address);
    } catch (const std::exception& error) {
        ReportFieldError(record.findField("ADRESS"), error);
        return false;
    }
    PostCardTable(record);
    // The stored value becomes the starting text the next time the picker opens with a blank
    // address.
    card.host().LastAddress = toUtf8(CodePage::Oem866, address);
    return true;
}

} // namespace tevra::cards
