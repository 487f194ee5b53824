// The chamber and pit cards: their fields and layout, the ground level's limits, the catalogues,
// posting at close.
#include "editor/cards/kk/CardKK.h"

#include "editor/cards/dataaware/FieldText.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/core/Entity.h"

#include <QGridLayout>
#include <QLabel>

namespace tevra::cards {

// Binds the k-k record to the scheme database and the three catalogues to the product database,
// then lays out caption and control rows in a two-column grid. withHeight alone decides whether
// the height edit for B is built, so on the pit card dbeB stays null and no edit is bound to B.
TfrmCardConstructionKK::TfrmCardConstructionKK(CardHost& host, QWidget* owner, const char* caption, bool withHeight)
    : TfrmCard(host, owner)
{
    setWindowTitle(Utf8(caption));
    BindDataSet(kkTable, CardDatabase::Scheme);
    MainDataSet = &kkTable;
    // Each catalogue is bound to the product database and then given its table name; the tables
    // are not opened here but in OpenCatalogues, during LoadData.
    for (auto [table, name] :
         {std::pair{&typ_vedTable, "typ_ved"}, std::pair{&perekrTable, "perekr"}, std::pair{&mat_stTable, "mat_st"}}) {
        BindDataSet(*table, CardDatabase::Product);
        table->setTableName(name);
    }

    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(4);
    int row = 0;
    // Each call fills one row, with the caption in column 0 and the control in column 1, and then
    // advances row, so the rows appear in call order.
    auto line = [&](const char* caption, QWidget* control) {
        grid->addWidget(new QLabel(Utf8(caption), content), row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(control, row++, 1, Qt::AlignLeft);
    };
    auto heading = [&](const char* caption) { grid->addWidget(new QLabel(Utf8(caption), content), row++, 0, 1, 2); };
    // Builds a DBEdit registered through Track and bound to kkSource; when editing finishes,
    // CardFieldExit runs.
    auto edit = [&](const char* field, int width) {
        auto* control = Track(new DBEdit(content));
        control->setDataSource(&kkSource);
        control->setDataField(field);
        control->setFixedWidth(width);
        connect(control, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });
        return control;
    };
    // The key field is also the list field, so the text shown in the list is the value stored in
    // the record's field. Unlike edit, it has no editingFinished hook.
    auto lookup = [&](const char* field, DataSource& list, const char* key) {
        auto* control = Track(new DBLookupComboBox(content));
        control->setKeyField(key);
        control->setListField(key);
        control->setListSource(&list);
        control->setDataSource(&kkSource);
        control->setDataField(field);
        control->setFixedWidth(200);
        return control;
    };
    DBEdit2 = edit("NAIM", 110);
    ConnectNameEdit(DBEdit2);
    line(kObjectNameCaption, DBEdit2);
    dbeGeo_Otm = edit("GEO_OTM", 80);
    line("Геодезическая отметка, м", dbeGeo_Otm);
    line("Ведомственная принадлежность", lookup("VEDOMSTVO", typ_vedSource, "NAIM"));
    // A number edit whose caption also labels its field, so that the field's errors are captioned
    // with it.
    auto labelledEdit = [&](const char* caption, const char* field) {
        DBEdit* control = edit(field, 70);
        line(caption, control);
        // The pair is kept because display labels can only be set on the opened table's fields,
        // which LoadData does after opening the record.
        editLabels_.emplace_back(field, caption);
        return control;
    };
    heading("ГАБАРИТЫ, мм");
    labelledEdit("длина", "H");
    labelledEdit("ширина", "A");
    if (withHeight)
        dbeB = labelledEdit("высота", "B");
    heading("ПЕРЕКРЫТИЕ");
    line("тип", lookup("PEREKR", perekrSource, "PEREKR"));
    line("материал стенки", lookup("MAT_ST", mat_stSource, "MAT_ST"));
    labelledEdit("толщина, мм", "DEL_ST");
    // The content must be sized before its width and height are used to size the frame below.
    content->adjustSize();

    // The frame wraps the content with 4 px on each side, and the window adds the frame's offset
    // on both sides plus 12 px below. For example, content of 300×200 gives a frame of 308×208 at
    // (10,10), content at (14,14) and a window of 328×230.
    FitFrame = false;
    bvlFrame->setGeometry(10, 10, content->width() + 8, content->height() + 8);
    content->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), bvlFrame->y() + bvlFrame->height() + 12);
}

TfrmCardThermal_Camera::TfrmCardThermal_Camera(CardHost& host, QWidget* owner)
    : TfrmCardConstructionKK(host, owner, "Тепловая камера", true)
{}

TfrmCardInspection_Pit::TfrmCardInspection_Pit(CardHost& host, QWidget* owner)
    : TfrmCardConstructionKK(host, owner, "Смотровой колодец", false)
{}

// With a null entity there is nothing to seek, so the card reports the seek failure and does not
// open. The record is found by entityID; the catalogues must be open before the lookups reload
// their lists at the end.
bool TfrmCardConstructionKK::LoadData(model::DShape*, model::DEntity* entity, void*)
{
    if (!entity) {
        ErrorText = kCardSeekFailedText;
        return false;
    }
    if (!OpenMainRecord(kConstructionTableSuffix, "entityID", std::to_string(entity->entityId())))
        return false;
    Field& ground = kkTable.fieldByName("GEO_OTM");
    // A virtual hook, so the chamber and the pit each read the limits and open the catalogues in
    // their own way.
    LoadLimitsAndCatalogues(ground);
    ground.setDisplayLabel("Геодезическая отметка");
    for (const auto& [field, caption] : editLabels_)
        kkTable.fieldByName(field).setDisplayLabel(caption);
    // Each lookup reloads after its catalogue was opened. If opening failed, its list stays empty.
    for (auto* list : findChildren<DBLookupComboBox*>())
        list->reloadList();
    return true;
}

void TfrmCardConstructionKK::OpenCatalogues()
{
    typ_vedTable.open();
    perekrTable.open();
    mat_stTable.open();
}

// ReadLimits sits outside the try, so the catalogues are opened whether or not a limit could be
// read. An exception while opening any catalogue shows one error box titled with the card's
// caption, and loading goes on.
void TfrmCardConstructionKK::LoadLimitsAndCatalogues(Field& ground)
{
    // The limits in a block of their own, then the catalogues in a second one.
    ReadLimits({FieldLimit::Configured(ground, "Gotm")});
    try {
        OpenCatalogues();
    } catch (const std::exception& error) {
        currentUiServices().showError(windowTitle().toStdString(), error.what());
    }
}

void TfrmCardThermal_Camera::LoadLimitsAndCatalogues(Field& ground)
{
    // One block: the limits first, so a catalogue that fails to open leaves them set; a limit
    // that cannot be read leaves the catalogues closed.
    try {
        // Without a configuration table no limit is applied, so GEO_OTM keeps no range, but the
        // catalogues still open.
        if (dbf::Table* configuration = host().configTable())
            ApplyCardLimits(*configuration, {FieldLimit::Configured(ground, "Gotm")});
        OpenCatalogues();
    } catch (const std::exception& error) {
        currentUiServices().showError(windowTitle().toStdString(), error.what());
    }
}

bool TfrmCardConstructionKK::FormCloseQuery()
{
    // Only KeepEditing refuses the close; a posted or abandoned record lets the card close, and no
    // field check runs.
    return PostMainDataSet() != CloseStep::KeepEditing;
}

} // namespace tevra::cards
