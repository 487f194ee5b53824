// The catalogue pickers: loading on the card's record, the chosen entry shown and handed back,
// the card's record posted at close; the heaters' stage controls and the plate layout.
#include "editor/cards/pickers/CataloguePickers.h"

#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/pickers/PlateLayout.h"
#include "editor/model/core/Entity.h"
#include "platform/ui/UiServices.h"

#include <QHBoxLayout>

namespace tevra::cards {

namespace {

// Index i matches PlateLayoutCells index i: the first five cells are the first row and the last
// five the second, so cell 5*line+i names the field.
constexpr const char* kLayoutCells[] = {"S1", "S2", "S3", "S4", "S5", "So1", "So2", "So3", "So4", "So5"};

QLabel* heading(const char* text, QWidget* parent)
{
    auto* label = new QLabel(Utf8(text), parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// The catalogue table is bound to the Product database and the card table to Scheme; the card
// table's name is set only at load, from TableAlias. The lookup list uses keyField_ as both key
// and list field, so the name shown is exactly the key written into the card's field.
TfrmCataloguePicker::TfrmCataloguePicker(CardHost& host, QWidget* owner, const char* caption, const char* catalogue,
                                         const char* componentName, const char* keyField, const char* listCaption,
                                         std::vector<PickerLine> lines)
    : TfrmCard(host, owner), componentName_(componentName), keyField_(keyField), lines_(std::move(lines))
{
    setWindowTitle(Utf8(caption));
    BindDataSet(catalogueTable, CardDatabase::Product);
    BindDataSet(sTable, CardDatabase::Scheme);
    catalogueTable.setTableName(catalogue);
    // Picking a name in the lookup list changes the card's record through sSource, and this
    // handler refreshes the shown values and the chosen record.
    sSource.OnDataChange = [this](Field*) { sSourceDataChange(); };

    content_ = new QWidget(this);
    grid_ = new QGridLayout(content_);
    grid_->setContentsMargins(10, 10, 10, 10);
    grid_->setVerticalSpacing(4);
    grid_->setHorizontalSpacing(12);
    lcbNaim = Track(new DBLookupList(content_));
    lcbNaim->setKeyField(keyField_);
    lcbNaim->setListField(keyField_);
    lcbNaim->setListSource(&catalogueSource);
    lcbNaim->setDataSource(&sSource);
    lcbNaim->setFixedSize(170, 110);
    grid_->addWidget(new QLabel(Utf8(listCaption), content_), 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid_->addWidget(lcbNaim, 0, 1, Qt::AlignLeft);
    // Row 0 holds the list and value lines start at row 1; a heading spans both columns, and each
    // field line's label is kept by field name for sSourceDataChange. nextRow_ tells subclasses
    // where their controls go.
    int row = 1;
    for (const PickerLine& line : lines_) {
        if (!line.field) {
            grid_->addWidget(heading(line.caption, content_), row++, 0, 1, 2, Qt::AlignLeft);
            continue;
        }
        grid_->addWidget(new QLabel(Utf8(line.caption), content_), row, 0, Qt::AlignLeft);
        auto* value = new QLabel(content_);
        value->setMinimumWidth(90);
        value->setFrameShape(QFrame::StyledPanel);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->addWidget(value, row++, 1, Qt::AlignLeft);
        valueLabels_[line.field] = value;
    }
    nextRow_ = row;
    bvlFrame->hide();
    FitToContent();
}

void TfrmCataloguePicker::FitToContent()
{
    content_->adjustSize();
    FitFrame = false;
    bvlFrame->show();
    // The frame sits at (10,10) with a 4-pixel margin round the content, and the form adds 10 on
    // the right and 12 below. Example: content 300×200 gives a 308×208 frame and a 328×230 form.
    bvlFrame->setGeometry(10, 10, content_->width() + 8, content_->height() + 8);
    content_->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), bvlFrame->y() + bvlFrame->height() + 12);
}

std::string TfrmCataloguePicker::LookupField() const
{
    return params_->DataField;
}

QLabel* TfrmCataloguePicker::ValueLabel(const std::string& field) const
{
    auto found = valueLabels_.find(field);
    return found == valueLabels_.end() ? nullptr : found->second;
}

bool TfrmCataloguePicker::LoadData(model::DShape*, model::DEntity* entity, void* parameter)
{
    // Chosen is reset before anything can fail, so a failed load hands back no choice, and Ready
    // stays false, so data-change events raised while the tables open and refresh do nothing.
    params_ = static_cast<DCardChoiceParams*>(parameter);
    if (!params_)
        return false;
    params_->Chosen = false;
    Ready = false;
    try {
        // Both tables are closed first because the card table's name and the list's data field can
        // change from one load to the next.
        sTable.close();
        catalogueTable.close();
        sTable.setTableName(params_->TableAlias);
        lcbNaim->setDataField(LookupField());
        catalogueTable.open();
        sTable.open();
        if (catalogueTable.isEmpty()) {
            ErrorText = kCatalogueEmptyText;
            // The "%S" placeholder of the message is replaced with the component name.
            ErrorText.replace(ErrorText.find("%S"), 2, componentName_);
            return false;
        }
        // The catalogue's current record is handed back at once, even before any key is matched;
        // Chosen still stays false.
        params_->ChosenRecord = std::make_unique<storage::DRecord>(RecordFromDataSet(catalogueTable));
        // The card table is positioned on the entity's record through the entityID index; without
        // an entity it stays where opening left it.
        sTable.selectTag("entityID");
        if (entity)
            sTable.findKey(std::to_string(entity->entityId()));
        sTable.refresh();
        BindCardControls();
        lcbNaim->reloadList();
        // Reading the list moved the catalogue; it starts on its first entry.
        catalogueTable.first();
        if (!PrepareExtra())
            return false;
    } catch (const std::exception& error) {
        ErrorText = error.what();
        return false;
    }
    Ready = true;
    // Called directly once Ready is set, so the values of the entry the card already names appear
    // without waiting for a change.
    sSourceDataChange();
    return true;
}

void TfrmCataloguePicker::sSourceDataChange()
{
    // A null key leaves the catalogue where it is; at the end of the catalogue it falls back to
    // the first entry, and an empty catalogue shows nothing.
    if (!Ready || !params_)
        return;
    // The entry the card's field names; the catalogue stays where it was while it names none.
    Field* key = sTable.findField(LookupField());
    if (key && !key->isNull())
        catalogueTable.locate(keyField_, key->value());
    if (catalogueTable.eof())
        catalogueTable.first();
    if (catalogueTable.eof())
        return;
    // Every field is checked before any label is written, so a catalogue that lacks one field
    // leaves all labels and the chosen record untouched.
    for (const PickerLine& line : lines_)
        if (line.field && !catalogueTable.findField(line.field))
            return;
    for (const PickerLine& line : lines_)
        if (line.field)
            valueLabels_[line.field]->setText(OemToQString(catalogueTable.fieldByName(line.field).asString()));
    params_->ChosenRecord = std::make_unique<storage::DRecord>(RecordFromDataSet(catalogueTable));
    params_->Chosen = true;
}

void TfrmCataloguePicker::done(int result)
{
    // Runs for whatever result closes the form, OK or cancel alike, but only after a successful
    // load. BeforeClose may put the card table into Edit, so it must come before the post check.
    if (Ready) {
        BeforeClose();
        if (sTable.state() == DataSetState::Edit)
            PostCardTable(sTable);
    }
    TfrmCard::done(result);
}

// Lines with a null field are headings, as for the pressure range above its lower and upper
// bounds.
TfrmChoiceKRD::TfrmChoiceKRD(CardHost& host, QWidget* owner)
    : TfrmCataloguePicker(host, owner, "Регулятор давления", "reg_d", "reg_dTable", "NAIM_R", "Обозначение регулятора",
                          {{"Условный диаметр, мм", "DIAM"},
                           {"Макс, допустимое давление, м", "MAX_PR"},
                           {"Пределы регулируемого давления, м", nullptr},
                           {"нижний", "PRESS_MIN"},
                           {"верхний", "PRESS_MAX"},
                           {"Зона нечувствительности, м", "ZONA"},
                           {"Коэффициент пропускной способности, м3/ч", "PROPUSK"}})
{}

TfrmChoiceRegRV::TfrmChoiceRegRV(CardHost& host, QWidget* owner)
    : TfrmCataloguePicker(host, owner, "Регулятор расхода", "reg_r", "reg_rTable", "NAIM_RR", "Обозначение регулятора",
                          {{"Условный диаметр, мм", "DIAM"},
                           {"Макс, допустимое давление, м", "MAX_PR"},
                           {"Пределы регулируемого расхода, м3/ч", nullptr},
                           {"нижний", "G_MIN_RR"},
                           {"верхний", "G_MAX_RR"},
                           {"Зона нечувствительности, м", "ZONA_RR"},
                           {"Коэффициент пропускной способности, м3/ч", "PROPUSK_RR"}})
{}

TfrmChoicePodog::TfrmChoicePodog(CardHost& host, QWidget* owner)
    : TfrmCataloguePicker(host, owner, "Подогреватель кожухотрубный", "podogr", "podogrTable", "NAME_PDG",
                          "Обозначение подогревателя",
                          {{"Внутренний диаметр, мм", "DVN_PDG"},
                           {"Т р у б к и", nullptr},
                           {"профиль", "TR_PROF"},
                           {"материал", "MATERIAL"},
                           {"наружний диаметр, мм", "DN_TR"},
                           {"внутренний диаметр, мм", "DVN_TR"},
                           {"количество", "Z_TR"},
                           {"опоры", "OPOR_VVP"},
                           {"Площадь нагреваемой поверхности, м2", "FN"}})
{
    // The two edits go below the value lines, and FitToContent runs again to grow the form; their
    // data fields are set only at load, when the stage digit is known.
    int row = nextRow();
    dbeNGR = Track(new DBEdit);
    dbeZ_S = Track(new DBEdit);
    for (auto [edit, caption] : {std::pair{dbeNGR, "Количество групп"}, std::pair{dbeZ_S, "Число секций (ходов)"}}) {
        edit->setDataSource(&sSource);
        edit->setFixedWidth(60);
        grid()->addWidget(new QLabel(Utf8(caption)), row, 0, Qt::AlignLeft);
        grid()->addWidget(edit, row++, 1, Qt::AlignLeft);
    }
    setNextRow(row);
    FitToContent();
}

std::string TfrmChoicePodog::LookupField() const
{
    // For example, DataField "2" writes the key into NAME_PDG2.
    return "NAME_PDG" + params_->DataField;
}

void TfrmChoicePodog::BindCardControls()
{
    // For stage "2" the edits bind NGR2 and Z_S2 of the card's record.
    dbeNGR->setDataField("NGR" + params_->DataField);
    dbeZ_S->setDataField("Z_S" + params_->DataField);
}

TfrmChoicePodog_Plate::TfrmChoicePodog_Plate(CardHost& host, QWidget* owner)
    : TfrmCataloguePicker(host, owner, "Подогреватель пластинчатый", "podogr_p", "podogr_pTable", "NAME_PDG",
                          "Обозначение подогревателя",
                          {{"Диаметр патрубка, мм", "D_PATR"},
                           {"П л а с т и н а", nullptr},
                           {"материал", "MATERIAL"},
                           {"длина, мм", "DLINA"},
                           {"ширина, мм", "SHIRINA"},
                           {"толщина, мм", "TOLSINA"},
                           {"объем, л", "VOLUME"},
                           {"площадь нагреваемой поверхности, м2", "FN"}})
{
    // Numeric fields three wide with no decimals, matching the three-character cells of the layout
    // text.
    for (const char* name : kLayoutCells)
        tmpTable.addFieldDef(name, 'N', 3, 0);
    int row = nextRow();
    grid()->addWidget(new QLabel(Utf8("Схема компоновки")), row++, 0, 1, 2, Qt::AlignLeft);
    // Two rows of five edits joined by "+" labels; row 1, cell 2 is index 7, field "So3".
    for (int line = 0; line < 2; ++line) {
        auto* cells = new QWidget;
        auto* box = new QHBoxLayout(cells);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(3);
        for (int i = 0; i < 5; ++i) {
            if (i > 0)
                box->addWidget(new QLabel("+"));
            DBEdit* edit = new DBEdit;
            edit->setDataSource(&tmpSource);
            edit->setDataField(kLayoutCells[5 * line + i]);
            edit->setMaxLength(3);
            edit->setAlignment(Qt::AlignCenter);
            edit->setFixedWidth(34);
            box->addWidget(edit);
            layoutEdits[static_cast<std::size_t>(5 * line + i)] = Track(edit);
        }
        grid()->addWidget(cells, row++, 0, 1, 2, Qt::AlignLeft);
    }
    setNextRow(row);
    FitToContent();
}

std::string TfrmChoicePodog_Plate::LookupField() const
{
    return "NAME_PDG" + params_->DataField;
}

std::string TfrmChoicePodog_Plate::layoutField() const
{
    return "SH_VVP" + params_->DataField;
}

bool TfrmChoicePodog_Plate::PrepareExtra()
{
    // Emptied and given one new record on each load, so reloading never leaves more than the
    // single layout record.
    tmpTable.close();
    tmpTable.emptyDataSet();
    tmpTable.open();
    tmpTable.append();
    // The layout as stored, blanks included: its length decides how many rows it holds.
    const Field& stored = sTable.fieldByName(layoutField());
    const std::string text(sTable.buffer().field(stored.index()));
    PlateLayoutCells cells = ParsePlateLayout(text);
    // Cells with no value stay null, so their edits show empty.
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i])
            tmpTable.fieldByName(kLayoutCells[i]).setAsFloat(*cells[i]);
    tmpTable.post();

    std::vector<FieldLimit> limits;
    // Each cell takes the limit configured under "z_p", and all ten are read in one call.
    for (const char* name : kLayoutCells)
        limits.push_back(FieldLimit::Configured(tmpTable.fieldByName(name), "z_p"));
    ReadLimits(limits);
    return true;
}

void TfrmChoicePodog_Plate::BeforeClose()
{
    try {
        // A pending cell edit is posted first, so the last typed value reaches the layout text.
        if (tmpTable.state() == DataSetState::Edit)
            tmpTable.post();
        PlateLayoutCells cells;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Field& cell = tmpTable.fieldByName(kLayoutCells[i]);
            if (!cell.isNull())
                cells[i] = cell.asFloat();
        }
        // Putting the card table into Edit is what makes done post it afterwards. An error is only
        // shown, with the form's title, and not rethrown, so the form still closes.
        sTable.edit();
        sTable.fieldByName(layoutField()).setAsString(FormatPlateLayout(cells));
    } catch (const std::exception& error) {
        currentUiServices().showError(windowTitle().toStdString(), error.what());
    }
}

} // namespace tevra::cards
