// The building card: its fields and layout, its catalogues, the address picker, posting at close.
#include "editor/cards/bui/CardBUI.h"

#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/pickers/AddressPicker.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/core/Entity.h"

#include <QGridLayout>
#include <QLabel>

namespace tevra::cards {

// The building record is the main data set on the scheme database. The three catalogues are bound
// to the product database under fixed table names.
TfrmCardBUI::TfrmCardBUI(CardHost& host, QWidget* owner) : TfrmCard(host, owner)
{
    setWindowTitle(Utf8("Здание"));
    BindDataSet(buiTable, CardDatabase::Scheme);
    MainDataSet = &buiTable;
    for (auto [table, name] : {std::pair{&typ_builTable, "typ_buil"}, std::pair{&diametrsTable, "diametrs"},
                               std::pair{&t_priTable, "t_pri"}}) {
        BindDataSet(*table, CardDatabase::Product);
        table->setTableName(name);
    }

    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(4);
    int row = 0;
    // Puts the caption in column 0 and the control in column 1 of the current row, then moves to
    // the next row.
    auto line = [&](const char* caption, QWidget* control) {
        grid->addWidget(new QLabel(Utf8(caption), content), row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(control, row++, 1, Qt::AlignLeft);
    };
    auto edit = [&](const char* field, int width) {
        auto* control = Track(new DBEdit(content));
        control->setDataSource(&buiSource);
        control->setDataField(field);
        control->setFixedWidth(width);
        return control;
    };
    // The building's field stores the catalogue's `key` field, while `shown` names what the list
    // displays.
    auto lookup = [&](const char* field, DataSource& list, const char* key, const char* shown, int width) {
        auto* control = Track(new DBLookupComboBox(content));
        control->setKeyField(key);
        control->setListField(shown);
        control->setListSource(&list);
        control->setDataSource(&buiSource);
        control->setDataField(field);
        control->setFixedWidth(width);
        return control;
    };
    DBEdit2 = edit("NAIM", 110);
    // As the card tests show, the name edit becomes read-only and opens the rename dialog on a
    // click.
    ConnectNameEdit(DBEdit2);
    line(kObjectNameCaption, DBEdit2);
    dbeAddress = edit("ADRESS", 240);
    // The address is never typed; a click opens the address picker, which fills the field.
    dbeAddress->setReadOnly(true);
    connect(dbeAddress, &DBEdit::clicked, this, [this] { dbeAddressClick(); });
    line("Адрес", dbeAddress);
    lcbNaim_Abon = lookup("NAIM_ABON", typ_builSource, "TYP", "TYP;NAIM", 240);
    line("Тип здания", lcbNaim_Abon);
    // An edit whose caption also labels its field, so that the field's errors are captioned with
    // it.
    auto labelledEdit = [&](const char* caption, const char* field, int width) {
        line(caption, edit(field, width));
        editLabels_.emplace_back(field, caption);
    };
    labelledEdit("ГЖЭУ", "GEU", 110);
    labelledEdit("Домоуправление", "DU", 110);
    labelledEdit("Этажей", "ETA", 60);
    labelledEdit("Подъездов", "KOL_POD", 60);
    labelledEdit("Квартир", "KOL_KV", 60);
    labelledEdit("Год постройки", "GOD", 60);
    lcbT_Prisoed = lookup("T_PRISOED", t_priSource, "TCH", "TCH", 160);
    line("Точка присоединения", lcbT_Prisoed);
    lcbDiam_Bui = lookup("DIAM_BUI", diametrsSource, "DIAMETR", "DIAMETR;NAIM", 80);
    line("Диаметр трубы, мм", lcbDiam_Bui);
    labelledEdit("Общая площадь, кв. м", "S_SUM", 90);
    content->adjustSize();

    // The frame is placed by hand: content plus a 4-pixel margin on each side, at (10, 10). For
    // content of 300×400, the frame is 308×408 and the window 328×430 (left margin mirrored, 12
    // below).
    FitFrame = false;
    bvlFrame->setGeometry(10, 10, content->width() + 8, content->height() + 8);
    content->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), bvlFrame->y() + bvlFrame->height() + 12);
}

bool TfrmCardBUI::LoadData(model::DShape*, model::DEntity* entity, void*)
{
    // Without an entity, the card's record cannot be found, so loading fails with the seek error
    // text.
    if (!entity) {
        ErrorText = kCardSeekFailedText;
        return false;
    }
    if (!OpenMainRecord(kBuildingTableSuffix, "entityID", std::to_string(entity->entityId())))
        return false;
    // The captions are set on the opened table's fields so that the close check labels their
    // errors with them.
    for (const auto& [field, caption] : editLabels_)
        buiTable.fieldByName(field).setDisplayLabel(caption);
    // A catalogue that fails to open is reported but does not stop the card from loading. All
    // three lists are still reloaded.
    try {
        typ_builTable.open();
        diametrsTable.open();
        t_priTable.open();
    } catch (const std::exception& error) {
        currentUiServices().showError(windowTitle().toStdString(), error.what());
    }
    for (DBLookupComboBox* list : {lcbNaim_Abon, lcbT_Prisoed, lcbDiam_Bui})
        list->reloadList();
    return true;
}

// The card closes unless posting the main data set leaves the user editing.
bool TfrmCardBUI::FormCloseQuery()
{
    return PostMainDataSet() != CloseStep::KeepEditing;
}

void TfrmCardBUI::dbeAddressClick()
{
    OpenAddressPicker(*this, *dbeAddress, buiTable);
}

} // namespace tevra::cards
