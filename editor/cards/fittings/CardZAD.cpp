// The shut-off valve card: the valve's own rows, the lists filtered by the pipe's diameter, the
// bypass rule and the type check at close.
#include "editor/cards/fittings/CardZAD.h"

#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/fittings/SectionValves.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/data/tables/TableCache.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "editor/model/polylines/Polyline.h"

#include <QGroupBox>

namespace tevra::cards {

namespace {

// Index 0 is the supply pipe and index 1 the return pipe; each field of a pipe is its prefix plus
// a stem, so the supply's diameter is F_DIAM and the return's is B_DIAM.
constexpr const char* kPipes[] = {"F_", "B_"};

// Each pipe's type list has its own catalogue name over the same table typ_zapr. The filter
// LoadFitting sets for one pipe's diameter therefore stays apart from the other pipe's list.
std::string typeList(int pipe)
{
    return pipe == 0 ? "typ_zapr_F" : "typ_zapr_B";
}
// The diameter lists are split per pipe in the same way, over the table diam.
std::string diameterList(int pipe)
{
    return pipe == 0 ? "diam_F" : "diam_B";
}

} // namespace

// The type is trimmed and lower-cased first, so "  Задвижка " matches. From 50 to 200 mm, both
// ends included, any type passes. At 250 mm "кран проходной" fails with "Допустимый тип -
// задвижка". At 40 mm "задвижка" fails with "Допустимый тип - вентиль или кран". At exactly 50 or
// 200 mm nothing is shown and false comes back. The message is shown here, so callers only decide
// where to move the focus.
bool CheckValveType(const std::string& typeUtf8, double pipeDiameter)
{
    // QString::toLower folds Cyrillic case too, so "ВЕНТИЛЬ С ВЕРТ. ШПИНДЕЛЕМ" compares equal to
    // the lower-case literal.
    const QString type = QString::fromStdString(typeUtf8).trimmed().toLower();
    if (pipeDiameter >= 50) {
        if (pipeDiameter > 200 && type != Utf8("задвижка")) {
            currentUiServices().showError(kValveTypeCaption, "Допустимый тип - задвижка");
            return true;
        }
        return false;
    }
    if (type != Utf8("вентиль с верт. шпинделем") && type != Utf8("вентиль с косым шпинделем") &&
        type != Utf8("кран проходной")) {
        currentUiServices().showError(kValveTypeCaption, "Допустимый тип - вентиль или кран");
        return true;
    }
    return false;
}

// Rows are added per pipe in the order they appear on the page. Rows tagged with PageTag follow
// the pipe's presence switch. The bypass rows are tagged with BypassTag and follow the bypass
// switch through cmbOBVOD_FChange.
TfrmCardZAD::TfrmCardZAD(CardHost& host, QWidget* owner)
    : TfrmCardFitting(host, owner, "Запорная арматура: ", kShutOffValveTableSuffix)
{
    // Both pipes share priv_zdv and diametrs unfiltered. Only the type and diameter lists get a
    // per-pipe catalogue.
    Catalogue("priv_zdv", "priv_zdv");
    Catalogue("diametrs", "diametrs");
    for (int pipe = 0; pipe < 2; ++pipe) {
        const std::string p = kPipes[pipe];
        const int tag = PageTag(pipe);
        const int bypass = BypassTag(pipe);
        Catalogue(typeList(pipe), "typ_zapr");
        Catalogue(diameterList(pipe), "diam");
        // The type list is made by the base card; here it is only pointed at this pipe's own
        // catalogue. This keeps the LoadFitting filter in effect for this pipe alone.
        typeLists[pipe]->setListField("TYP;SYNONIM");
        typeLists[pipe]->setListSource(&CatalogueSource(typeList(pipe)));
        diameterLists[pipe] =
            NewLookup(pages[pipe], p + "DIAM", CatalogueSource(diameterList(pipe)), "DIAMETR", "DIAMETR", 80);
        AddRow(pipe, "Диаметр, мм", diameterLists[pipe], tag);
        actuatorLists[pipe] =
            NewLookup(pages[pipe], p + "PRIVOD", CatalogueSource("priv_zdv"), "PRIVOD", "PRIVOD", 120);
        AddRow(pipe, "Привод", actuatorLists[pipe], tag);
        auto* heading = new QLabel(Utf8("Обводная линия"), pages[pipe]);
        // The heading carries the page tag, so it is enabled and disabled with the rest of the
        // pipe's rows.
        heading->setProperty("Tag", tag);
        // The heading takes a row of its own across both grid columns, and the row counter moves
        // past it.
        grids_[pipe]->addWidget(heading, rows_[pipe]++, 0, 1, 2);
        bypassSwitches[pipe] = NewList(pages[pipe], p + "OBVOD", {Utf8("Да"), Utf8("Нет")});
        AddRow(pipe, "наличие", bypassSwitches[pipe], bypass);
        // The pipe index is captured by value, so each switch drives the bypass rows of its own
        // page only.
        connect(bypassSwitches[pipe], &QComboBox::currentIndexChanged, this, [this, pipe] { cmbOBVOD_FChange(pipe); });
        bypassDiameters[pipe] =
            NewLookup(pages[pipe], p + "D_OBVOD", CatalogueSource("diametrs"), "DIAMETR", "DIAMETR", 80);
        AddRow(pipe, "диаметр, мм", bypassDiameters[pipe], bypass);
        bypassCounts[pipe] = NewEdit(pages[pipe], p + "KOL_Z_OB", 50);
        AddRow(pipe, "кол-во задвижек", bypassCounts[pipe], bypass);
        bypassStates[pipe] = NewList(pages[pipe], p + "P_OBVOD", {Utf8("Открыта"), Utf8("Закрыта")});
        AddRow(pipe, "состояние", bypassStates[pipe], bypass);
    }
    // This runs after both pages are filled, so the sizing sees every row.
    FitToPages();
}

// This uses the same per-pipe name as the constructor, so the base card gets the filtered
// catalogue of that pipe.
TableDataSet& TfrmCardZAD::TypeCatalogue(int pipe)
{
    return Catalogue(typeList(pipe), "typ_zapr");
}

// These are the field stems the copy button carries from one pipe to the other. The presence field
// NAL is not among them, so copying never turns on the other pipe's fitting.
std::vector<std::string> TfrmCardZAD::CopyList() const
{
    return {"_Type",  "_Naim_Obj", "_Polog",    "_Diam",    "_Privod",  "_Naim",
            "_Obvod", "_D_Obvod",  "_Kol_Z_Ob", "_P_Obvod", "_Material"};
}

// The filters depend on the pipe diameter DIAM_TR read from the record. An error while opening the
// catalogues is shown, but the field setup still runs and true is returned, so the card opens
// anyway. For example, a 273 mm pipe keeps only "Задвижка" in its type list, and a 159 mm pipe
// keeps every type.
bool TfrmCardZAD::LoadFitting()
{
    try {
        Catalogue("priv_zdv", "priv_zdv").open();
        for (int pipe = 0; pipe < 2; ++pipe) {
            const double diameter = fittingTable.fieldByName(std::string(kPipes[pipe]) + "DIAM_TR").asFloat();
            TableDataSet& diameters = Catalogue(diameterList(pipe), "diam");
            TableDataSet& types = Catalogue(typeList(pipe), "typ_zapr");
            diameters.open();
            types.open();
            // The lists offer what suits the pipe.
            if (diameter < 50 || diameter > 200) {
                // Below 50 mm the filters are diam_ven and ".not. use_typ"; above 200 mm they are
                // diam_zad and use_typ. The two cases use opposite use_typ filters.
                diameters.setFilter(diameter < 50 ? "diam_ven" : "diam_zad");
                types.setFilter(diameter < 50 ? ".not. use_typ" : "use_typ");
                diameters.setFiltered(true);
                types.setFiltered(true);
            }
        }
        Catalogue("diametrs", "diametrs").open();
        TableDataSet& materials = Catalogue("material", "material");
        materials.open();
        // selectTag picks the index order of the material list.
        materials.selectTag("ZAPOR_ARM");
    } catch (const std::exception& error) {
        currentUiServices().showError(windowTitle().toStdString(), error.what());
    }
    for (const char* p : kPipes) {
        const std::string pipe = p;
        auto field = [&](const char* stem) -> Field& { return fittingTable.fieldByName(pipe + stem); };
        field("DIAM").Tag = -2;
        field("D_OBVOD").Tag = -2;
        // The bypass valve count is held between 1 and 5.
        field("KOL_Z_OB").setMinValue(1);
        field("KOL_Z_OB").setMaxValue(5);
        // These labels also serve as captions of the close-time messages. A bypass without a
        // diameter, for example, reports under "Диаметр обводной линии".
        field("NAL").setDisplayLabel("Наличие задвижки");
        field("NAIM").setDisplayLabel("Наименование объекта");
        field("TYPE").setDisplayLabel("Тип запорной арматуры");
        field("NAIM_OBJ").setDisplayLabel("Место установки");
        field("POLOG").setDisplayLabel("Положение  запорной арматуры");
        field("DIAM").setDisplayLabel("Диаметр запорной арматуры");
        field("MATERIAL").setDisplayLabel("Материал");
        field("KOL_Z_OB").setDisplayLabel("Количество задвижек");
        field("PRIVOD").setDisplayLabel("Привод запорной арматуры");
        field("OBVOD").setDisplayLabel("Наличие обводной линии");
        field("D_OBVOD").setDisplayLabel("Диаметр обводной линии");
        field("P_OBVOD").setDisplayLabel("Положение задвижек на обводной линии");
    }
    return true;
}

// The base card enables or disables the pipe's rows. When the fitting is switched back on (index
// 0), the bypass rule is applied again. This keeps the bypass rows disabled while the bypass
// switch still reads "Нет".
void TfrmCardZAD::PresenceChange(int pipe)
{
    TfrmCardFitting::PresenceChange(pipe);
    if (presenceSwitches[pipe]->currentIndex() == 0)
        cmbOBVOD_FChange(pipe);
}

void TfrmCardZAD::cmbOBVOD_FChange(int pipe)
{
    // The arrays start null, so a call made before the constructor has built this pipe's switch
    // does nothing.
    if (!bypassSwitches[pipe])
        return;
    // Only the exact text "Да" enables the bypass rows; any other text, including an empty one,
    // disables them.
    const bool on = bypassSwitches[pipe]->currentText() == Utf8("Да");
    EnableGroup([](int tag, int switchTag) { return tag == switchTag; }, BypassTag(pipe), bypassSwitches[pipe], on);
}

bool TfrmCardZAD::CheckPage(int pipe)
{
    // A disabled type list means this pipe has no fitting, so there is nothing to check.
    if (!typeLists[pipe]->isEnabled())
        return true;
    const std::string p = kPipes[pipe];
    // The stored type is converted from OEM text before the check.
    const std::string type = OemToQString(fittingTable.fieldByName(p + "TYPE").asString()).toStdString();
    if (!CheckValveType(type, fittingTable.fieldByName(p + "DIAM_TR").asFloat()))
        return true;
    // On a failed check the card shows the failing pipe's page and focuses its type list;
    // returning false keeps the card open.
    PageControl1->setCurrentIndex(pipe);
    typeLists[pipe]->setFocus();
    return false;
}

bool TfrmCardZAD::FormCloseQuery()
{
    // The base card's checks run first and can refuse the close on their own.
    if (!TfrmCardFitting::FormCloseQuery())
        return false;
    // The section takes the valves' state only from a card that changed its valve; an
    // untouched card writes no table.
    saved_ = fittingTable.state() != DataSetState::Edit && fittingTable.wroteChanges();
    return true;
}

// This runs before the base close. The section's record is written first, then the valve takes its
// look from its own record, then the section is repainted. Closing the supply valve, for example,
// gives the section's record F_POLOG "Закрыта" and turns the valve to ValveStateColour(1).
void TfrmCardZAD::done(int result)
{
    auto* valve = dynamic_cast<model::DInLineObject*>(Entity);
    storage::TableCache* cache = host().tableCache();
    // Nothing is written unless the record was saved and the entity is an in-line object with an
    // owning section, and a shape and a table cache are present.
    if (saved_ && valve && Shape && cache && valve->owner()) {
        // Table files are found by the scheme's directory and name followed by a table suffix.
        const std::string prefix = host().schemeDatabaseDir() + host().schemeName();
        WriteSectionValveState(*Shape, *valve->owner(), cache->FindOpenTable(prefix + kShutOffValveTableSuffix),
                               cache->FindOpenTable(prefix + kPipeSectionTableSuffix));
        valve->SyncFromRecord(*Shape);
        if (model::Canvas* canvas = Shape->host().paintCanvas())
            valve->owner()->paint(*Shape, *canvas);
    }
    TfrmCardFitting::done(result);
}

} // namespace tevra::cards
