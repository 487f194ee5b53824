// The drain and air-vent cards: the type list of typ_voz, the catalogue diameters of the
// section's pipes, and the object's look renewed at close.
#include "editor/cards/fittings/CardDRE.h"

#include "editor/cards/dataaware/FieldText.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/data/tables/TableCache.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "editor/model/polylines/Polyline.h"
#include "tevra/dbf/ordered_scan.h"

namespace tevra::cards {

namespace {

// Field-name prefixes indexed by pipe number: 0 is the supply pipe (F_), 1 the return pipe (B_).
constexpr const char* kPipes[] = {"F_", "B_"};

// Strips only spaces, not tabs, from both ends. For example, "  57 " gives "57", and empty or
// all-space text gives an empty string.
std::string trimmed(const std::string& text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // The search from the end cannot return npos here, because the search from the start already
    // found a non-space character.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string FindCatalogueValue(dbf::Table& catalogue, const std::string& diameter, const std::string& column)
{
    // A negative index means the table has no such column. Either missing column ends the search
    // with an empty result.
    const int key = catalogue.field_index("DIAMETR");
    const int wanted = catalogue.field_index(column);
    if (key < 0 || wanted < 0)
        return {};
    // In the catalogue's order, its records read a block at a time; the first match wins.
    for (dbf::OrderedScan scan(catalogue); scan.record(); scan.next())
        if (trimmed(std::string(scan.record()->field(key))) == diameter)
            return std::string(scan.record()->field(wanted));
    // An empty result also comes back when the matching record's wanted column is empty, so
    // callers cannot tell that case from no match.
    return {};
}

TfrmCardTwinFitting::TfrmCardTwinFitting(CardHost& host, QWidget* owner, const char* caption, const char* suffix,
                                         const char* column, std::array<const char*, 3> labels)
    : TfrmCardFitting(host, owner, caption, suffix), column_(column), labels_(labels)
{
    // The catalogue must be registered before CatalogueSource is called, because that call looks
    // the key up with at() and throws for an unknown key.
    Catalogue("typ_voz", "typ_voz");
    for (int pipe = 0; pipe < 2; ++pipe) {
        typeLists[pipe]->setListSource(&CatalogueSource("typ_voz"));
        // Each label keeps this placeholder text until LookupCatalogueDiameters finds a value for
        // its pipe.
        catalogueDiameters[pipe] = new QLabel(Utf8(kNoCatalogueDiameterText), pages[pipe]);
        // The row gets the page tag (11 or 22), so the pipe's presence switch enables and disables
        // it along with the base rows.
        AddRow(pipe, "Диаметр, мм", catalogueDiameters[pipe], PageTag(pipe));
    }
    // This runs after the extra rows are added, so the form's size includes them.
    FitToPages();
}

TfrmCardDRE::TfrmCardDRE(CardHost& host, QWidget* owner)
    : TfrmCardTwinFitting(host, owner, "Дренаж: ", kDrainTableSuffix, "DIAM_DRE",
                          {"Тип дренажа", "Положение дренажа", "Диаметр дренажа"})
{}

TfrmCardVOZ::TfrmCardVOZ(CardHost& host, QWidget* owner)
    : TfrmCardTwinFitting(host, owner, "Воздушник: ", kAirVentTableSuffix, "DIAM_VOZ",
                          {"Тип воздушника", "Положение воздушника", "Диаметр воздушника"})
{}

TableDataSet& TfrmCardTwinFitting::TypeCatalogue(int)
{
    // Both pipes share the one typ_voz catalogue, so the pipe argument is ignored.
    return Catalogue("typ_voz", "typ_voz");
}

std::vector<std::string> TfrmCardTwinFitting::CopyList() const
{
    // CopyButtonClick drops the leading underscore and adds the pipe prefix, so "_Type" becomes
    // F_Type or B_Type. Presence and material are not in the list, so they are not copied.
    return {"_Type", "_Naim_Obj", "_Polog", "_Diam", "_Naim"};
}

bool TfrmCardTwinFitting::LoadFitting()
{
    // Runs before the catalogues are opened. It works on its own "diam" table through the table
    // cache and only changes the two labels.
    LookupCatalogueDiameters();
    try {
        Catalogue("typ_voz", "typ_voz").open();
        TableDataSet& materials = Catalogue("material", "material");
        materials.open();
        materials.selectTag("ZAPOR_ARM");
    } catch (const std::exception& error) {
        // An open error is shown but does not stop loading; this method returns true in every
        // case.
        currentUiServices().showError(windowTitle().toStdString(), error.what());
    }
    for (const char* p : kPipes) {
        const std::string pipe = p;
        // Builds the field name from the prefix and a stem, for example "F_" + "DIAM" gives
        // "F_DIAM".
        auto field = [&](const char* stem) -> Field& { return fittingTable.fieldByName(pipe + stem); };
        field("DIAM").Tag = -2;
        field("NAL").setDisplayLabel("Наличие задвижки");
        field("NAIM").setDisplayLabel("Наименование объекта");
        field("TYPE").setDisplayLabel(labels_[0]);
        field("NAIM_OBJ").setDisplayLabel("Место установки");
        field("POLOG").setDisplayLabel(labels_[1]);
        field("DIAM").setDisplayLabel(labels_[2]);
        field("MATERIAL").setDisplayLabel("Материал");
    }
    return true;
}

void TfrmCardTwinFitting::LookupCatalogueDiameters()
{
    storage::TableCache* cache = host().tableCache();
    auto* object = dynamic_cast<model::DInLineObject*>(Entity);
    // Without a cache, an in-line object or a shape, the labels keep their placeholder text.
    if (!cache || !object || !Shape)
        return;
    cache->OpenSchemeTables(host().productDatabaseDir(), {{"diam"}}, false, true);
    dbf::Table* sections =
        cache->FindOpenTable(host().schemeDatabaseDir() + host().schemeName() + kPipeSectionTableSuffix);
    dbf::Table* catalogue = cache->FindOpenTable(host().productDatabaseDir() + "diam");
    if (sections && catalogue && object->owner()) {
        for (int pipe = 0; pipe < 2; ++pipe) {
            // The pipe's diameter is read from the section's record and trimmed before matching,
            // because FindCatalogueValue compares against the trimmed DIAMETR text.
            const std::string diameter =
                trimmed(object->owner()->ReadField(*Shape, pipe == 0, sections, std::string(kPipes[pipe]) + "DIAM"));
            const std::string value = FindCatalogueValue(*catalogue, diameter, column_);
            // When there is no catalogue value, the label keeps its placeholder text and default
            // colour.
            if (value.empty())
                continue;
            catalogueDiameters[pipe]->setText(OemToQString(value));
            catalogueDiameters[pipe]->setStyleSheet("color: blue");
        }
        // The sections table is unlocked only on this path, after both pipes have been read.
        sections->unlock();
    }
    // The diam table is closed whenever it was found open, even if the section or owner was
    // missing; the sections table is left open.
    if (catalogue)
        cache->CloseSchemeTables(host().productDatabaseDir(), {"diam"});
}

void TfrmCardTwinFitting::done(int result)
{
    // The object's look follows its record, and its section is drawn again.
    if (Entity && Shape) {
        // The entity is synced to its record before the base close runs. The repaint only happens
        // when the object has an owner and the host has a paint canvas.
        Entity->SyncFromRecord(*Shape);
        auto* object = dynamic_cast<model::DInLineObject*>(Entity);
        model::Canvas* canvas = Shape->host().paintCanvas();
        if (object && object->owner() && canvas)
            object->owner()->paint(*Shape, *canvas);
    }
    TfrmCardFitting::done(result);
}

} // namespace tevra::cards
