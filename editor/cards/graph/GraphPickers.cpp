// The chart and pump pickers: loading on the card's record, the picked entry handed back, the
// picked name posted at close.
#include "editor/cards/graph/GraphPickers.h"

#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/dataaware/LookupColumns.h"
#include "editor/model/core/Entity.h"

#include <QResizeEvent>

namespace tevra::cards {

TfrmGraphPicker::TfrmGraphPicker(CardHost& host, QWidget* owner, const char* caption, const char* labelText,
                                 const char* catalogue, const char* key, const char* listFields,
                                 std::vector<std::string> values)
    : TfrmCard(host, owner), key_(key), listFields_(listFields), values_(std::move(values))
{
    setWindowTitle(Utf8(caption));
    BindDataSet(graphic_Table, CardDatabase::Product);
    BindDataSet(sTable, CardDatabase::Scheme);
    graphic_Table.setTableName(catalogue);
    graphic_Table.addField(key_, FieldKind::String);
    MainDataSet = &sTable;
    sSource.OnDataChange = [this](Field*) { sSourceDataChange(); };

    bvlFrame->hide();
    lblNaim_Gr = new QLabel(Utf8(labelText), this);
    lblNaim_Gr->adjustSize();
    cmbNaim_Gr = Track(new DBLookupList(this));
    cmbNaim_Gr->setKeyField(key_);
    cmbNaim_Gr->setListField(listFields);
    cmbNaim_Gr->setListSource(&graphic_Source);
    cmbNaim_Gr->setFixedSize(160, 120);
    resize(439, 200);
}

void TfrmGraphPicker::resizeEvent(QResizeEvent* event)
{
    TfrmCard::resizeEvent(event);
    // The label and the list are centred as a pair.
    int left = (width() - lblNaim_Gr->width() - cmbNaim_Gr->width() - 10) / 2;
    lblNaim_Gr->move(left, 12);
    cmbNaim_Gr->move(left + lblNaim_Gr->width() + 10, 8);
}

bool TfrmGraphPicker::LoadData(model::DShape*, model::DEntity* entity, void* parameter)
{
    params_ = static_cast<DCardChoiceParams*>(parameter);
    if (!params_)
        return false;
    params_->Chosen = false;
    loaded_ = false;
    try {
        sTable.close();
        graphic_Table.close();
        sTable.setTableName(params_->TableAlias);
        if (!sTable.findField("ENTITYID"))
            sTable.addField("ENTITYID", FieldKind::String);
        if (!sTable.findField(params_->DataField))
            sTable.addField(params_->DataField, FieldKind::String);
        // The picked name is what the list writes; the card checks it, the picker does not.
        sTable.fieldByName(params_->DataField).Tag = -1;
        cmbNaim_Gr->setDataSource(&sSource);
        cmbNaim_Gr->setDataField(params_->DataField);
        graphic_Table.open();
        DeclareCatalogueNumbers();
        sTable.open();
        if (graphic_Table.isEmpty()) {
            ErrorText = kCatalogueEmptyText;
            ErrorText.replace(ErrorText.find("%S"), 2,
                              graphic_Table.tableName() == "graphic_" ? "graphic_Table"
                                                                      : graphic_Table.tableName() + "Table");
            return false;
        }
        params_->ChosenRecord = std::make_unique<storage::DRecord>(RecordFromDataSet(graphic_Table));
        sTable.selectTag("entityID");
        if (entity)
            sTable.findKey(std::to_string(entity->entityId()));
        sTable.refresh();
        cmbNaim_Gr->reloadList();
    } catch (const std::exception& error) {
        ErrorText = error.what();
        return false;
    }
    loaded_ = true;
    sSourceDataChange();
    return true;
}

void TfrmGraphPicker::DeclareCatalogueNumbers()
{
    // The numbers the list and the chart show, as far as the catalogue has them: a catalogue
    // that lacks a value still opens, and then chooses nothing (sSourceDataChange).
    std::vector<std::string> names = values_;
    for (const std::string& listed : SplitListFields(listFields_))
        names.push_back(listed);
    for (const std::string& name : names)
        if (name != key_ && graphic_Table.structure().find(name) >= 0 && !graphic_Table.findField(name))
            graphic_Table.addField(name, FieldKind::Float);
    graphic_Table.first();
}

void TfrmGraphPicker::sSourceDataChange()
{
    if (!loaded_ || !params_)
        return;
    // The catalogue entry the card's record names; the catalogue's current one while it names
    // none listed.
    const storage::FieldVariant picked = sTable.fieldByName(params_->DataField).value();
    if (!sTable.fieldByName(params_->DataField).isNull())
        graphic_Table.locate(key_, picked);
    if (graphic_Table.eof())
        return;
    // A catalogue that lacks one of the values updates nothing and chooses nothing.
    for (const std::string& name : values_)
        if (!graphic_Table.findField(name))
            return;
    std::vector<double> shown;
    for (const std::string& name : values_)
        shown.push_back(graphic_Table.fieldByName(name).asFloat());
    showValues(shown);
    params_->ChosenRecord = std::make_unique<storage::DRecord>(RecordFromDataSet(graphic_Table));
    params_->Chosen = true;
}

TfrmGraphT::TfrmGraphT(CardHost& host, QWidget* owner)
    : TfrmGraphPicker(host, owner, "Температурный график  ", "ГРАФИК", "graphic_", "NAIM_GR", "NAIM_GR",
                      {"T_NACH_OT", "T_OBR_NACH", "T_POD_NACH", "T_IZL_GR", "T_OBR_IZL", "T_POD_IZL", "T_RAS_OT",
                       "T_OBR_RAS", "T_POD_RAS"})
{
    Graph = new DTempGraph(this);
    Graph->setGeometry(0, 35 + 120, 431, 390);
    resize(439, 452 + 120);
}

void TfrmGraphT::showValues(const std::vector<double>& values)
{
    // The standard charts have their design pair drawn as a dotted line from the break point.
    std::vector<double> shown = values;
    const std::string name = graphic_Table.fieldByName("NAIM_GR").asString();
    for (int supply : {95, 105, 130, 140, 150}) {
        if (name.substr(0, name.find_last_not_of(' ') + 1) == std::to_string(supply) + "-70") {
            shown.push_back(70);
            shown.push_back(supply);
        }
    }
    Graph->SetValues(shown);
}

TfrmGraphN::TfrmGraphN(CardHost& host, QWidget* owner)
    : TfrmGraphPicker(host, owner, "Характеристика насоса", "Марка насоса", "nasosy", "NAIM", "NAIM;DK",
                      {"H1", "G1", "H2", "G2", "KAVIT_ZAP", "W_PRESS"})
{
    Graph = new DNasGraph(this);
    Graph->setGeometry(0, 31 + 120, 424, 388);
    resize(432, 446 + 120);
}

void TfrmGraphN::showValues(const std::vector<double>& values)
{
    // H1, G1, H2, G2, the cavitation reserve and the greatest inlet head.
    Graph->SetValues(values);
}

} // namespace tevra::cards
