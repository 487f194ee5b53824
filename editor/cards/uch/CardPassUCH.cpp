// The pipe section passport: its pages, loading, the pipe catalogue, the valve state of the
// section, the copy buttons, the page-by-page close check and the diameters passed on.
#include "editor/cards/uch/CardPassUCH.h"

#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/fittings/SectionValves.h"
#include "editor/cards/pickers/AddressPicker.h"
#include "editor/cards/routines/PipeSideCopy.h"
#include "editor/cards/uchms/CardUCH_MS.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableCache.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Shape.h"
#include "editor/model/polylines/Polyline.h"
#include "platform/codepage/CodePage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cstdlib>

namespace tevra::cards {

namespace {

// Index 0 is the supply pipe and 1 the return pipe in every per-pipe array of the card; each
// per-pipe field name is prefix plus stem, e.g. "F_" + "DLINA" gives F_DLINA.
constexpr const char* kPipes[] = {"F_", "B_"};
constexpr const char* kPipeCaptions[] = {"Подающий трубопровод", "Обратный трубопровод"};
// Each tag becomes its own catalogue "material_<tag>" over the single table "material", with that
// tag selected as its index in LoadData.
constexpr const char* kMaterialTags[] = {"TRUBA",     "OBOLOCHKA", "IZOLYAC_O", "IZOLYAC_P",
                                         "IZOLYAC_K", "IZOLYAC_S", "IZOLYAC_Z"};
// Catalogue name, its list and key field.
const std::pair<const char*, const char*> kCatalogues[] = {
    {"diametrs", "NAIM"},  {"sposob", "SPOSOB"},     {"typ_ved", "NAIM"},  {"typ_reg", "R_FIO"},
    {"typ_nazn", "NAZNA"}, {"typ_opor", "MATERIAL"}, {"kanal", "TIP_KAN"}, {"typ_grun", "KATEGORYA"},
    {"perekr", "PEREKR"},  {"typ_dre", "TYP"},       {"typ_iz_s", "TYP"},  {"typ_iz_z", "TYP"}};
// The crossings with other utilities: caption, field kind and the utility's whole name.
struct Crossing {
    const char* caption;
    const char* kind;
    const char* utility;
};
// kind forms two field names per pipe: for pipe "B_" and kind "VOD" they are B_P_P_VOD (under) and
// B_P_N_VOD (over). The short caption goes on the page, and the whole utility name goes into the
// display labels.
constexpr Crossing kCrossings[] = {{"газопровод низкого  давления", "GAZ", "газопровод низкого давления"},
                                   {"среднего давления", "G_V", "газопровод среднего давления"},
                                   {"водопровод", "VOD", "водопровод"},
                                   {"канализация бытовая", "KAN", "канализация бытовая"},
                                   {"дождевая", "K_D", "канализация дождевая"},
                                   {"кабель связи", "TEL", "кабель связи"},
                                   {"силовой кабель", "EL", "силовой кабель"}};
// The display labels of the section's own fields that their captions (or the group they stand
// in) name, so that every message about one of them says which.
const std::pair<const char*, const char*> kSectionLabels[] = {{"STOIMOST", "Балансовая стоимость"},
                                                              {"H_MIN", "Геодезическая отметка Н min"},
                                                              {"H_MAX", "Геодезическая отметка Н max"},
                                                              {"R", "Расстояние до поверхности"},
                                                              {"A_KAN", "Высота канала"},
                                                              {"B_KAN", "Ширина канала"},
                                                              {"DEL_ST_KAN", "Толщина стенки канала"},
                                                              {"PLITA_L", "Длина плиты перекрытия"},
                                                              {"PLITA_A", "Ширина плиты перекрытия"},
                                                              {"PLITA_B", "Толщина плиты перекрытия"},
                                                              {"LOTOK", "Количество лотков"},
                                                              {"LOTOK_L", "Длина лотка"},
                                                              {"LOTOK_A", "Ширина лотка"},
                                                              {"LOTOK_B", "Толщина лотка"}};

QLabel* label(const char* text, QWidget* parent)
{
    return new QLabel(Utf8(text), parent);
}

// The tables hold text in code page 866, so literals compared with stored values are converted
// first.
std::string oem(const char* utf8)
{
    return fromUtf8(CodePage::Oem866, utf8);
}

// Only spaces are stripped, at both ends; an empty or all-space text gives empty. Example: "  ab
// " has first 2 and last 3, so substr(2, 2) gives "ab".
std::string trimmed(std::string text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A grid of caption and control rows.
class Rows {
public:
    explicit Rows(QWidget* page) : grid_(new QGridLayout(page)) { grid_->setVerticalSpacing(4); }
    void add(const char* caption, QWidget* control)
    {
        // The caption label is created without a parent; adding it to the grid reparents it to the
        // grid's widget.
        grid_->addWidget(new QLabel(Utf8(caption)), row_, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid_->addWidget(control, row_++, 1, Qt::AlignLeft);
    }
    // A wide widget spans both columns of its row.
    void add(QWidget* wide) { grid_->addWidget(wide, row_++, 0, 1, 2); }
    void stretch() { grid_->setRowStretch(row_, 1); }
    QGridLayout* grid() const { return grid_; }

private:
    QGridLayout* grid_;
    int row_ = 0;
};

} // namespace

TfrmPassUCH::TfrmPassUCH(CardHost& host, QWidget* owner) : TfrmCard(host, owner)
{
    setWindowTitle(Utf8("Паспорт участка: "));
    BindDataSet(uchTable, CardDatabase::Scheme);
    MainDataSet = &uchTable;
    // Only the table names are set here; every catalogue is opened later, in LoadData.
    for (const auto& [name, key] : kCatalogues) {
        catalogue(name).setTableName(name);
        (void)key;
    }
    // The seven material catalogues share one table and differ only in the index tag chosen at
    // load.
    for (const char* tag : kMaterialTags)
        catalogue(std::string("material_") + tag).setTableName("material");

    PageControl1 = new DBPageControl(this);
    PageControl1->addTab(generalPage(), Utf8("Общие данные"));
    // tsPipes is kept because FormCloseQuery brings this page forward before checking the pipe
    // pages.
    tsPipes = new QWidget;
    {
        auto* box = new QVBoxLayout(tsPipes);
        PageControl2 = new DBPageControl(tsPipes);
        for (int pipe = 0; pipe < 2; ++pipe)
            PageControl2->addTab(pipePage(pipe), Utf8(kPipeCaptions[pipe]));
        box->addWidget(PageControl2);
        // Before the pipe tab switches, pending edits are posted and the record is checked; the
        // switch goes ahead only when CheckCardFields returns false.
        PageControl2->OnChanging = [this] {
            PostCardTable(uchTable);
            return !CheckCardFields(uchTable.table());
        };
    }
    PageControl1->addTab(tsPipes, Utf8("Трубы"));
    auto* insulation = new QWidget;
    {
        auto* box = new QVBoxLayout(insulation);
        PageControl3 = new DBPageControl(insulation);
        for (int pipe = 0; pipe < 2; ++pipe)
            PageControl3->addTab(insulationPage(pipe), Utf8(kPipeCaptions[pipe]));
        box->addWidget(PageControl3);
    }
    PageControl1->addTab(insulation, Utf8("Изоляция и коммуникации"));
    PageControl1->addTab(supportsPage(), Utf8("Опоры"));
    tsChannels = channelsPage();
    PageControl1->addTab(tsChannels, Utf8("Каналы"));

    Button3 = new QPushButton(Utf8("Подающий > Обратный"), this);
    Button4 = new QPushButton(Utf8("Обратный > Подающий"), this);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });

    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(10, 10, 10, 10);
    // The page control was created on the form and is moved into content so that the layout places
    // it and content's size includes it.
    PageControl1->setParent(content);
    layout->addWidget(PageControl1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button3->setParent(content);
    Button4->setParent(content);
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    buttons->addStretch();
    layout->addLayout(buttons);
    content->adjustSize();

    FitFrame = false;
    // The same fit as the other cards: the frame is 8 pixels larger than the content, with 10
    // pixels on either side and 12 below.
    bvlFrame->setGeometry(10, 10, content->width() + 8, content->height() + 8);
    content->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), bvlFrame->y() + bvlFrame->height() + 12);

    // Enter in an edit commits the edit; it presses no button.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    // Button1Click calls this member function object with the pipe prefix. The prefix is taken by
    // value, so the address passed as the card's parameter stays valid for the whole call.
    OpenLocalResistances = [](TfrmPassUCH& card, std::string prefix) {
        try {
            TfrmCard::Create<TfrmCardUCH_MS>(card.host(), card.Shape, card.Entity, &prefix);
        } catch (const std::exception&) {
            // the card could not open and has said why
        }
    };
}

// Creates a catalogue on first request, bound to the product database, together with a data source
// under the same name; later calls with that name return the same set.
TableDataSet& TfrmPassUCH::catalogue(const std::string& name)
{
    auto& slot = catalogues[name];
    if (!slot) {
        slot = std::make_unique<TableDataSet>();
        BindDataSet(*slot, CardDatabase::Product);
        sources_[name] = std::make_unique<DataSource>(slot.get());
    }
    return *slot;
}

DataSource& TfrmPassUCH::catalogueSource(const std::string& name)
{
    // Ensures the set, and so its source, exists before the lookup, so the source found is never
    // null.
    catalogue(name);
    return *sources_[name];
}

// Every edit made here is bound to the section record, tracked by the card, and runs the
// field-exit handling when editing finishes.
DBEdit* TfrmPassUCH::edit(QWidget* parent, const std::string& field, int width)
{
    auto* control = Track(new DBEdit(parent));
    control->setDataSource(&uchSource);
    control->setDataField(field);
    control->setFixedWidth(width);
    connect(control, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });
    return control;
}

DBLookupComboBox* TfrmPassUCH::lookup(QWidget* parent, const std::string& field, const std::string& catalogueName,
                                      const std::string& keyField, int width, const std::string& listFields)
{
    auto* control = Track(new DBLookupComboBox(parent));
    control->setKeyField(keyField);
    // With no list fields given, the list shows the key field itself; the diameter lists pass
    // "NAIM;DIAMETR" to show both.
    control->setListField(listFields.empty() ? keyField : listFields);
    control->setListSource(&catalogueSource(catalogueName));
    control->setDataSource(&uchSource);
    control->setDataField(field);
    control->setFixedWidth(width);
    return control;
}

QWidget* TfrmPassUCH::generalPage()
{
    auto* page = new QWidget;
    Rows rows(page);
    dbeAddress = edit(page, "ADRESS", 220);
    // The address is not typed: clicking the read-only edit opens the address picker, which writes
    // the record.
    dbeAddress->setReadOnly(true);
    connect(dbeAddress, &DBEdit::clicked, this, [this] { dbeAddressClick(); });
    rows.add("Адрес", dbeAddress);
    rows.add("Ведомственная принадлежность", lookup(page, "VEDOMSTVO", "typ_ved", "NAIM", 220));
    rows.add("Эксплуатационный район", lookup(page, "REGION", "typ_reg", "R_FIO", 220));
    auto* type = Track(new DBComboBox(page));
    type->setItems({Utf8("Магистральный"), Utf8("Внутриквартальный")});
    type->setDataSource(&uchSource);
    type->setDataField("TYPE_UCH");
    rows.add("Тип", type);
    rows.add("Магистраль", edit(page, "MAGISTRAL", 160));
    rows.add("Назначение", lookup(page, "NAZNA", "typ_nazn", "NAZNA", 220));
    rows.add("Дата строительства", edit(page, "GOD_STROIK", 50));
    rows.add("Дата капитального ремонта", edit(page, "DATA_K_REM", 50));
    rows.add("Балансовая стоимость, млн. руб", edit(page, "STOIMOST"));
    // These two labels are not data-aware; LoadData fills them from IST_TEPLO and GRAFIC.
    lblIstTeplo = new QLabel(page);
    rows.add("Источник теплоснабжения", lblIstTeplo);
    lblGrafic = new QLabel(page);
    rows.add("Температурный график", lblGrafic);
    auto* carrier = Track(new DBComboBox(page));
    carrier->setItems({Utf8("Гор. вода"), Utf8("Пар")});
    carrier->setDataSource(&uchSource);
    carrier->setDataField("TEPLONOSIT");
    rows.add("Теплоноситель", carrier);
    // H_MIN and H_MAX sit in a group without row captions; their messages take their names from
    // kSectionLabels.
    auto* heights = new QGroupBox(Utf8("Геодезические отметки характерных точек, м"), page);
    auto* heightRow = new QHBoxLayout(heights);
    heightRow->addWidget(label("Н min", heights));
    heightRow->addWidget(edit(heights, "H_MIN"));
    heightRow->addWidget(label("Н max", heights));
    heightRow->addWidget(edit(heights, "H_MAX"));
    heightRow->addStretch();
    rows.add(heights);
    rows.add("Дополнительная информация", edit(page, "COMMEN", 320));
    rows.stretch();
    return page;
}

QWidget* TfrmPassUCH::pipePage(int pipe)
{
    const std::string p = kPipes[pipe];
    auto* page = new QWidget;
    Rows rows(page);
    lengthEdits[pipe] = edit(page, p + "DLINA");
    rows.add("Длина, м", lengthEdits[pipe]);
    // Choosing a diameter fires the field's OnChange, set in LoadData, which copies the pipe's
    // catalogue data into the record.
    diameterLists[pipe] = lookup(page, p + "NAIM_D", "diametrs", "NAIM", 130, "NAIM;DIAMETR");
    rows.add("Диаметр, мм", diameterLists[pipe]);
    layingLists[pipe] = lookup(page, p + "SPOSOB", "sposob", "SPOSOB", 130);
    rows.add("Способ прокладки", layingLists[pipe]);
    rows.add("Коэффициент увеличения теплопотерь", edit(page, p + "P_TEPLO"));
    rows.add("Год ввода в эксплуатацию", edit(page, p + "GODZAKL", 50));
    rows.add("Увеличение абс. шероховатости, мм/год", edit(page, p + "P_SHER"));
    resistanceButtons[pipe] = new QPushButton(Utf8("Изменить"), page);
    // The pipe index is captured by value, so each button opens the local resistances of its own
    // pipe.
    resistanceButtons[pipe]->setProperty("Tag", pipe + 1);
    connect(resistanceButtons[pipe], &QPushButton::clicked, this, [this, pipe] { Button1Click(pipe); });
    rows.add("Местные сопротивления", resistanceButtons[pipe]);

    auto* valves = new QGroupBox(Utf8("Запорная арматура"), page);
    auto* valveRow = new QHBoxLayout(valves);
    valveRow->addWidget(label("наличие", valves));
    valvePresence[pipe] = new QLabel(valves);
    valvePresence[pipe]->setMinimumWidth(30);
    valveRow->addWidget(valvePresence[pipe]);
    valvePositionCaptions[pipe] = label("положение", valves);
    valvePositionCaptions[pipe]->setEnabled(false);
    valveRow->addWidget(valvePositionCaptions[pipe]);
    // The position box only displays the state read by showValveState; it stays disabled and is
    // not bound to the record.
    valvePositions[pipe] = new QComboBox(valves);
    valvePositions[pipe]->addItems({Utf8("Открыта"), Utf8("Закрыта")});
    valvePositions[pipe]->setEnabled(false);
    valveRow->addWidget(valvePositions[pipe]);
    valveRow->addStretch();
    rows.add(valves);

    diaphragmEdits[pipe] = edit(page, p + "D_DIAF");
    rows.add("Диаметр диафрагмы, мм", diaphragmEdits[pipe]);
    auto* diaphragm = new QGroupBox(Utf8("Измерительная диафрагма"), page);
    Rows diaphragmRows(diaphragm);
    diaphragmRows.add("номинальный расход, т/ч", edit(diaphragm, p + "DIAF_RAS"));
    diaphragmRows.add("потери при номинальном расходе", edit(diaphragm, p + "DIAF_POT"));
    rows.add(diaphragm);
    for (const auto& [stem, caption] : {std::pair{"MAT_TR", "Материал"}, std::pair{"MAT_OBOL", "Оболочка"}}) {
        // The material fields are filled from the diameter catalogue, not typed, so they are
        // read-only and disabled.
        DBEdit* material = edit(page, p + stem, 160);
        material->setReadOnly(true);
        material->setEnabled(false);
        rows.add(caption, material);
    }
    rows.stretch();
    return page;
}

QWidget* TfrmPassUCH::insulationPage(int pipe)
{
    const std::string p = kPipes[pipe];
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    auto* crossings = new QGroupBox(Utf8("Пересечения с коммуникациями"), page);
    auto* grid = new QGridLayout(crossings);
    // Row 0 holds the column headings, under in column 1 and over in column 2, so crossings start
    // at row 1.
    grid->addWidget(label("Под", crossings), 0, 1);
    grid->addWidget(label("Над", crossings), 0, 2);
    int row = 1;
    for (const Crossing& crossing : kCrossings) {
        grid->addWidget(label(crossing.caption, crossings), row, 0);
        grid->addWidget(edit(crossings, p + "P_P_" + crossing.kind, 40), row, 1);
        grid->addWidget(edit(crossings, p + "P_N_" + crossing.kind, 40), row++, 2);
    }
    box->addWidget(crossings);
    auto* insulation = new QGroupBox(Utf8("Тепловая изоляция трубопровода"), page);
    Rows rows(insulation);
    rows.add("основной слой", lookup(insulation, p + "IZOL_OSN", "material_IZOLYAC_O", "MATERIAL"));
    rows.add("покровный слой", lookup(insulation, p + "IZOL_POK", "material_IZOLYAC_P", "MATERIAL"));
    rows.add("антикоррозийный слой", lookup(insulation, p + "IZOL_KOR", "material_IZOLYAC_K", "MATERIAL"));
    box->addWidget(insulation);
    box->addStretch();
    return page;
}

QWidget* TfrmPassUCH::supportsPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    for (int row = 0; row < 5; ++row) {
        // The first row's fields have no number: row 0 gives TYPE_OPOR and KOL_OPOR, and row 2
        // gives TYPE_OPOR2 with the caption "3".
        const std::string suffix = row == 0 ? "" : std::to_string(row);
        grid->addWidget(new QLabel(QString::number(row + 1), page), row, 0);
        grid->addWidget(lookup(page, "TYPE_OPOR" + suffix, "typ_opor", "MATERIAL"), row, 1);
        grid->addWidget(edit(page, "KOL_OPOR" + suffix, 50), row, 2);
    }
    grid->setRowStretch(5, 1);
    return page;
}

QWidget* TfrmPassUCH::channelsPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Rows builds its grid on a fresh child widget of the page; left.grid()->parentWidget() later
    // recovers that widget to place it.
    Rows left(new QWidget(page));
    left.add("Тип", lookup(page, "TIP_KAN", "kanal", "TIP_KAN"));
    left.add("Категория грунта", lookup(page, "GRUNT", "typ_grun", "KATEGORYA"));
    left.add("Конструкция / материал", lookup(page, "PEREKR", "perekr", "PEREKR"));
    left.add("Расстояние до поверхности, м", edit(page, "R"));
    // The group box has no parent yet; adding it to the left rows reparents it.
    auto* sealing = new QGroupBox(Utf8("Гидроизоляция"));
    Rows sealingRows(sealing);
    sealingRows.add("Заделка швов", lookup(sealing, "IZ_K_SH", "material_IZOLYAC_S", "MATERIAL"));
    sealingRows.add("Обработка", lookup(sealing, "IZ_K_OB", "material_IZOLYAC_Z", "MATERIAL"));
    left.add(sealing);
    auto* drainage = new QGroupBox(Utf8("Попутный дренаж"));
    Rows drainageRows(drainage);
    drainageRows.add("по проекту", lookup(drainage, "DREN_PROEK", "typ_dre", "TYP"));
    drainageRows.add("фактический", lookup(drainage, "DREN_FACT", "typ_dre", "TYP"));
    left.add(drainage);
    grid->addWidget(left.grid()->parentWidget(), 0, 0);

    auto* right = new QWidget(page);
    auto* column = new QVBoxLayout(right);
    // Each group stacks 60-pixel edits under a titled box in the right column.
    auto group = [&](const char* title, std::initializer_list<std::pair<const char*, const char*>> fields) {
        auto* box = new QGroupBox(Utf8(title), right);
        Rows rows(box);
        for (const auto& [caption, field] : fields)
            rows.add(caption, edit(box, field, 60));
        column->addWidget(box);
    };
    group("Внутренние размеры",
          {{"высота, мм", "A_KAN"}, {"ширина, мм", "B_KAN"}, {"Толщина стенки, мм", "DEL_ST_KAN"}});
    group("Плиты перекрытия", {{"длина", "PLITA_L"}, {"ширина", "PLITA_A"}, {"толщина, мм", "PLITA_B"}});
    group("Лотки",
          {{"количество, шт", "LOTOK"}, {"длина", "LOTOK_L"}, {"ширина", "LOTOK_A"}, {"толщина, мм", "LOTOK_B"}});
    column->addStretch();
    grid->addWidget(right, 0, 1);
    return page;
}

bool TfrmPassUCH::LoadData(model::DShape*, model::DEntity* entity, void*)
{
    if (!entity) {
        ErrorText = kCardSeekFailedText;
        return false;
    }
    if (!OpenMainRecord(kPipeSectionTableSuffix, "entityID", std::to_string(entity->entityId())))
        return false;
    auto field = [&](const std::string& name) -> Field& { return uchTable.fieldByName(name); };
    // The title keeps its fixed prefix and adds the section's two end names, decoded from code
    // page 866.
    setWindowTitle(windowTitle() + "  " + OemToQString(field("NAIM1").asString()) + " - " +
                   OemToQString(field("NAIM2").asString()));

    std::vector<FieldLimit> limits;
    for (const char* p : kPipes) {
        const std::string pipe = p;
        limits.push_back(FieldLimit::Configured(field(pipe + "DLINA"), "U_Dl"));
        limits.push_back(FieldLimit::Configured(field(pipe + "P_TEPLO"), "P_Tepl"));
        limits.push_back(FieldLimit::Configured(field(pipe + "GODZAKL"), "U_Gz"));
        limits.push_back(FieldLimit::Configured(field(pipe + "P_SHER"), "P_Sher"));
        // The diaphragm diameter may range from 0 to the pipe's inner diameter as loaded;
        // uchTableNAIM_DChange raises or lowers this maximum when the diameter changes.
        limits.push_back(FieldLimit::Fixed(field(pipe + "D_DIAF"), 0, field(pipe + "DIAM").asFloat()));
    }
    ReadLimits(limits);

    // The first catalogue that fails to open shows one error and stops the rest from opening, but
    // loading goes on and the card still opens.
    try {
        for (const char* tag : kMaterialTags) {
            TableDataSet& materials = catalogue(std::string("material_") + tag);
            materials.open();
            // Each material catalogue is ordered by the index named after its tag, e.g.
            // material_TRUBA by TRUBA.
            materials.selectTag(tag);
        }
        for (const auto& [name, key] : kCatalogues)
            catalogue(name).open();
    } catch (const std::exception& error) {
        currentUiServices().showError(windowTitle().toStdString(), error.what());
    }
    // The lists are rebuilt only after the catalogues are open; otherwise they would stay as built
    // over closed sets.
    for (auto* lookupList : findChildren<DBLookupComboBox*>())
        lookupList->reloadList();

    const std::string source = trimmed(field("IST_TEPLO").asString());
    // An empty heat source is shown as undefined, in red.
    if (source.empty()) {
        lblIstTeplo->setText(Utf8("не определен"));
        lblIstTeplo->setStyleSheet("color: red");
    } else {
        lblIstTeplo->setText(OemToQString(source));
    }
    lblGrafic->setText(OemToQString(trimmed(field("GRAFIC").asString())));
    showValveState();

    for (int pipe = 0; pipe < 2; ++pipe) {
        const std::string p = kPipes[pipe];
        // The handler is assigned only after the record has been loaded and captures the pipe by
        // value.
        field(p + "NAIM_D").OnChange = [this, pipe](Field&) { uchTableNAIM_DChange(pipe); };
        field(p + "DLINA").setDisplayLabel("Длина");
        field(p + "GODZAKL").setDisplayLabel("Год закладки");
        field(p + "P_TEPLO").setDisplayLabel("Коэффициент увеличения теплопотерь");
        field(p + "P_SHER").setDisplayLabel("Увеличение абсолютной шероховатости");
        field(p + "D_DIAF").setDisplayLabel("Диаметр диафрагмы");
        field(p + "DIAF_RAS").setDisplayLabel("Номинальный расход");
        field(p + "DIAF_POT").setDisplayLabel("Потери при номинальном расходе");
        field(p + "MAT_TR").setDisplayLabel("Материал");
        field(p + "MAT_OBOL").setDisplayLabel("Оболочка");
        field(p + "SPOSOB").setDisplayLabel("Способ прокладки");
        field(p + "NAIM_D").setDisplayLabel("Диаметр");
        // The materials come from the catalogue and may stay empty.
        field(p + "MAT_TR").Tag = 1;
        field(p + "MAT_OBOL").Tag = 1;
    }
    labelCaptionedFields();
    // The channel page's visibility is decided once, from the laying methods as loaded.
    channelPageRule();
    return true;
}

void TfrmPassUCH::labelCaptionedFields()
{
    for (const auto& [name, text] : kSectionLabels)
        uchTable.fieldByName(name).setDisplayLabel(text);
    for (const char* p : kPipes) {
        for (const Crossing& crossing : kCrossings) {
            // Example: pipe "B_" with kind "KAN" labels B_P_N_KAN "Пересечения над: канализация
            // бытовая".
            uchTable.fieldByName(p + std::string("P_P_") + crossing.kind)
                .setDisplayLabel(std::string("Пересечения под: ") + crossing.utility);
            uchTable.fieldByName(p + std::string("P_N_") + crossing.kind)
                .setDisplayLabel(std::string("Пересечения над: ") + crossing.utility);
        }
    }
    // The same suffix rule as the supports page: row 0 labels KOL_OPOR as "строка 1".
    for (int row = 0; row < 5; ++row)
        uchTable.fieldByName("KOL_OPOR" + (row == 0 ? std::string() : std::to_string(row)))
            .setDisplayLabel("Количество опор, строка " + std::to_string(row + 1));
}

void TfrmPassUCH::showValveState()
{
    storage::TableCache* cache = host().tableCache();
    // The valve table is sought among the tables the cache already holds open, by scheme
    // directory, scheme name and suffix; without a cache nullptr is passed.
    dbf::Table* valves =
        cache ? cache->FindOpenTable(host().schemeDatabaseDir() + host().schemeName() + kShutOffValveTableSuffix)
              : nullptr;
    SectionValveState state;
    // Without an entity or a shape, the state stays default-constructed.
    if (Entity && Shape)
        state = ReadSectionValveState(*Shape, *Entity, valves);
    const int count = state.count;
    const bool* closed = state.closed;
    const bool* present = state.present;
    for (int pipe = 0; pipe < 2; ++pipe) {
        // When the section has valves, "Да" is set only for the pipes that have one, while the
        // position caption is enabled on both pipes.
        if (count > 0) {
            if (present[pipe])
                valvePresence[pipe]->setText(Utf8("Да"));
            valvePositionCaptions[pipe]->setEnabled(true);
        }
        // "Закрыта" (index 1) is chosen only when the section has valves and this pipe's valve is
        // closed.
        valvePositions[pipe]->setCurrentIndex(count > 0 && closed[pipe] ? 1 : 0);
        // The colour follows the label's text: "Да" is blue, and any other text is replaced by
        // "Нет" in red.
        const bool yes = valvePresence[pipe]->text() == Utf8("Да");
        if (!yes)
            valvePresence[pipe]->setText(Utf8("Нет"));
        valvePresence[pipe]->setStyleSheet(yes ? "color: blue" : "color: red");
    }
}

void TfrmPassUCH::channelPageRule()
{
    // Stored text is compared in code page 866 with its spaces trimmed. The channels page shows
    // when either pipe is laid in a channel.
    const std::string channel = oem("Канальный");
    const bool visible = trimmed(uchTable.fieldByName("F_SPOSOB").asString()) == channel ||
                         trimmed(uchTable.fieldByName("B_SPOSOB").asString()) == channel;
    PageControl1->setTabVisible(PageControl1->indexOf(tsChannels), visible);
}

void TfrmPassUCH::uchTableNAIM_DChange(int pipe)
{
    const std::string p = kPipes[pipe];
    TableDataSet& pipes = catalogue("diametrs");
    // With the catalogue closed or no catalogue row of that name, the record is left unchanged.
    if (!pipes.active() || !pipes.locate("NAIM", uchTable.fieldByName(p + "NAIM_D").value()))
        return;
    // Each pair gives a section field stem and the catalogue field it takes, e.g. F_DIAM takes
    // DIAMETR.
    const std::pair<const char*, const char*> copies[] = {
        {"ZAVOD", "ZAVOD"},  {"MAT_TR", "MATERIAL"}, {"MAT_OBOL", "OBOLOCHKA"}, {"SHER", "SHER"},
        {"DIAM", "DIAMETR"}, {"D_N", "DIAM_N"},      {"STENKA", "STENKA"}};
    // The first write that throws is reported against the diameter field and ends the copy. Fields
    // already written keep their new values, and the diaphragm maximum is not updated.
    try {
        for (const auto& [stem, catalogueField] : copies)
            uchTable.fieldByName(p + stem).setValue(pipes.fieldByName(catalogueField).value());
    } catch (const std::exception& error) {
        ReportFieldError(&uchTable.fieldByName(p + "NAIM_D"), error);
        return;
    }
    uchTable.fieldByName(p + "D_DIAF").setMaxValue(uchTable.fieldByName(p + "DIAM").asFloat());
}

void TfrmPassUCH::Button1Click(int pipe)
{
    // The local resistances card edits this record through a data set of its own. The
    // passport's pending changes go in first (a copy between the pipes may have changed the
    // counts), so that the card shows them and the passport's later post does not bring back
    // values the card replaced; a post that fails has been reported and opens no card. Then the
    // passport takes up what the card saved.
    if (!PostCardTable(uchTable))
        return;
    if (OpenLocalResistances)
        OpenLocalResistances(*this, kPipes[pipe]);
    uchTable.refresh();
}

void TfrmPassUCH::Button3Click()
{
    // Copies the supply pipe's fields onto the return pipe.
    CopyPipeSideFields(uchTable, "F_", "B_");
}

void TfrmPassUCH::Button4Click()
{
    CopyPipeSideFields(uchTable, "B_", "F_");
}

void TfrmPassUCH::dbeAddressClick()
{
    OpenAddressPicker(*this, *dbeAddress, uchTable);
}

bool TfrmPassUCH::FormCloseQuery()
{
    // When the post does not succeed, the close goes ahead only if the changes were abandoned.
    const CloseStep step = PostMainDataSet();
    if (step != CloseStep::Posted)
        return step == CloseStep::Abandoned;
    // saved_ stays true even when the page check below refuses the close, so the diameters are
    // passed on at a later close.
    saved_ = true;
    PageControl1->setCurrentWidget(tsPipes);
    // The close goes ahead only when CheckCardPages finds nothing on the pipe pages.
    return !CheckCardPages(*PageControl2, uchTable.table());
}

void TfrmPassUCH::copyDiametersToPlacedObjects()
{
    auto* section = dynamic_cast<model::DPolyline*>(Entity);
    storage::TableCache* cache = host().tableCache();
    // Only a polyline section with a shape and a table cache has placed objects to update.
    if (!section || !Shape || !cache)
        return;
    // The diameters go out as the record's stored text.
    const std::string supply = uchTable.fieldByName("F_DIAM").asString();
    const std::string ret = uchTable.fieldByName("B_DIAM").asString();
    for (model::DEntity* object : section->inLineObjects()) {
        if (!object)
            continue;
        const char* suffix = nullptr;
        // The subtype's absolute value picks the table: 8 for shut-off valves, 10 for drains, 11
        // for air vents; any other object is skipped.
        switch (std::abs(object->Subtype())) {
        case 8:
            suffix = kShutOffValveTableSuffix;
            break;
        case 10:
            suffix = kDrainTableSuffix;
            break;
        case 11:
            suffix = kAirVentTableSuffix;
            break;
        default:
            continue;
        }
        dbf::Table* table = cache->FindOpenTable(host().schemeDatabaseDir() + host().schemeName() + suffix);
        // An object whose record cannot be sought is skipped.
        if (!object->SeekRecord(*Shape, table))
            continue;
        // Both writes are collected, the table is unlocked, and any failure is reported once per
        // object.
        storage::FieldWrites writes;
        writes += storage::SetFieldText(*table, "F_Diam_Tr", supply);
        writes += storage::SetFieldText(*table, "B_Diam_Tr", ret);
        table->unlock();
        storage::ReportFieldWriteFailure(windowTitle().toStdString(), writes.failure());
    }
}

void TfrmPassUCH::done(int result)
{
    // Only diameters that were saved go on to the objects; a passport closed without its
    // changes leaves them as they were.
    if (saved_)
        copyDiametersToPlacedObjects();
    TfrmCard::done(result);
}

} // namespace tevra::cards
