// Writes the product's demo network as a real scheme the editor opens: "Project/DEMO/DEMO.wgrf"
// in the product directory with its 19 tables. The scheme is made the way the editor makes one: a
// new scheme's tables prepared from the product's templates, every object placed with the
// library's symbol as the objects tool places it and named as in the demo, every section drawn
// by mouse from object to object with the plain pipe line type, captions from the built-in
// expressions, saved with the scheme session. The data the engine calculates with (ground
// levels, loads, pipe lengths and diameters, the common data) is copied from the demo's tables.
//
//   demoscheme <demo table prefix> <product directory>
#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/fragments/StandardEntityFactory.h"

#include "editor/data/library/ReadSymbolLibrary.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/exchange/session/SchemeSession.h"
#include "editor/exchange/session/SessionHost.h"
#include "platform/bytes/AsciiCase.h"
#include "platform/bytes/NumberText.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"
#include "tevra/dbf/table.h"
#include "platform/process/FileSizeSignal.h"
#include "platform/process/StandardOutput.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

using namespace tevra;
using namespace tevra::model;

namespace {

// A demo that lacks a value it was given is no demo: a refused write or move ends the generator.
void require(const storage::FieldWriteResult& written)
{
    if (written.ok())
        return;
    std::cerr << storage::FieldWriteFailureText(written) << "\n";
    std::exit(1);
}

void require(const dbf::Table& table, dbf::ErrorCode code)
{
    require(storage::EngineWriteResult(table.file_name(), "", code));
}

// The object tables of the engine with the symbol subtype of their objects.
const std::vector<std::pair<std::string, int>> kObjectTables = [] {
    // The object symbols 0..7 and their tables, the calculated objects of the demo.
    std::vector<std::pair<std::string, int>> tables;
    for (int symbol = 0; symbol < 8; ++symbol)
        tables.emplace_back(kObjectSymbolTableSuffixes[static_cast<size_t>(symbol)], symbol);
    return tables;
}();
// The fields the editor writes itself; every other field comes from the demo's record.
const std::set<std::string> kEditorFields = {"ENTITYID", "SHAPEID", "STATUS", "TIP",   "TIP1", "TIP2",
                                             "NOMER1",   "NOMER2",  "NAIM",   "NAIM1", "NAIM2"};
// The view's margin in pixels that the layout keeps free.
constexpr int32_t kViewMargin = 70;
// The last column's captions stand right of their objects.
constexpr int32_t kRightMargin = 200;
// The extents of a new scheme and a view that shows them whole at a new scheme's scale.
constexpr DShapeExtents kExtents{400000, -400000, 300000, -300000};
constexpr int32_t kViewWidth = 1600;
constexpr int32_t kViewHeight = 1200;
constexpr double kPixelsPerMm = 4.0;

// Messages of the steps are printed; a question is answered No (nothing here should ask).
class ConsoleUi : public UiServices {
public:
    MessageAnswer showMessage(MessageKind kind, std::string_view caption, std::string_view text,
                              MessageButtons buttons) override
    {
        std::cerr << caption << ": " << text << "\n";
        failed = failed || kind == MessageKind::Error || buttons != MessageButtons::Ok;
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    }
    // Nothing here asks for a text either; one that did is a failure, answered as cancelled.
    std::optional<std::string> askText(std::string_view caption, std::string_view prompt, std::string_view) override
    {
        std::cerr << caption << ": " << prompt << "\n";
        failed = true;
        return std::nullopt;
    }
    bool failed = false;
};

std::unique_ptr<dbf::Table> openDemo(const std::string& prefix, const std::string& suffix)
{
    dbf::OpenOptions options;
    options.read_only = true;
    return dbf::Table::open(prefix + suffix, options);
}

// The current record's fields the editor does not write, copied from the demo's current record.
void copyData(dbf::Table& demo, dbf::Table& scheme)
{
    for (int i = 0; i < scheme.field_count(); ++i) {
        const std::string name = asciiToUpper(scheme.field(i).name);
        if (kEditorFields.count(name))
            continue;
        const int from = demo.field_index(name);
        if (from >= 0)
            require(storage::SetFieldText(scheme, scheme.field(i).name, demo.field_text(from)));
    }
    scheme.unlock();
}

// The catalogue record whose field holds the text (OEM bytes, blanks trimmed); false when none.
bool findCatalogueRecord(dbf::Table& catalogue, const std::string& field, const std::string& text)
{
    for (require(catalogue, catalogue.top()); !catalogue.eof(); require(catalogue, catalogue.skip()))
        if (!catalogue.deleted() && storage::TrimmedField(catalogue, field) == text)
            return true;
    return false;
}

std::string oem(const char* utf8)
{
    return fromUtf8(CodePage::Oem866, utf8);
}

// What the consumer card asks of a consumer and the engine does not read, filled as an engineer
// fills the card: the heating system's chart (the demo's design supply of 95 degrees) with the
// chart's temperatures as the chart form copies them, no flow regulator, radiators, the
// building type's hot-water norm, and for an elevator connection the elevator and its nozzle.
void fillConsumerCardFields(dbf::Table& consumer, dbf::Table* charts, dbf::Table* buildingTypes)
{
    static const std::pair<const char*, const char*> kChartCopies[] = {
        {"NO_T_N_A", "T_NACH_OT"}, {"NO_T_P_A", "T_POD_NACH"}, {"NO_T_O_A", "T_OBR_NACH"},
        {"IG_T_N_A", "T_IZL_GR"},  {"IG_T_P_A", "T_POD_IZL"},  {"IG_T_O_A", "T_OBR_IZL"},
        {"KT_T_N_A", "T_RAS_OT"},  {"KT_T_P_AR", "T_POD_RAS"}, {"KT_T_O_A", "T_OBR_RAS"}};
    if (charts != nullptr && findCatalogueRecord(*charts, "NAIM_GR", "95-70")) {
        require(storage::SetFieldText(consumer, "GRFNAIM_A", "95-70"));
        for (const auto& [field, chartField] : kChartCopies)
            require(storage::SetFieldText(consumer, field, storage::TrimmedField(*charts, chartField)));
    }
    require(storage::SetFieldText(consumer, "MODE_RR", oem("Не устан.")));
    require(storage::SetFieldText(consumer, "TYP_PR_OT", oem("радиаторы")));
    require(storage::SetFieldText(consumer, "Q_PRIBOR", "0")); // the output of heating pipes; radiators have none
    if (buildingTypes != nullptr &&
        findCatalogueRecord(*buildingTypes, "TYP", storage::TrimmedField(consumer, "NAIM_ABON")))
        require(storage::SetFieldText(consumer, "G_NORM", storage::TrimmedField(*buildingTypes, "G_NORM")));
    // The hot-water load by aggregated indicators needs the number of residents, which the demo
    // does not give: the card computes 0.
    if (storage::TrimmedField(consumer, "N").empty())
        require(storage::SetFieldText(consumer, "Q_GVS_R", "0"));
    if (storage::TrimmedField(consumer, "SHEMA_OTOP") == oem("Элеватор.")) {
        require(storage::SetFieldText(consumer, "NOM_ELEV_F", "3"));
        require(storage::SetFieldText(consumer, "DIAM_SOP_F", "10"));
    }
    consumer.unlock();
}

// A number field's text read with its '.'; -1 when it holds none.
double numberOf(const std::string& text)
{
    double value = -1;
    if (!parseDecimalNumber(text, DecimalSeparator::Dot, value))
        return -1;
    return value;
}

// A section's pipes as the passport picks them from the pipe catalogue: the catalogue pipe of the
// pipe's outer diameter and wall, with its maker, materials and roughness.
void fillSectionPipes(dbf::Table& section, dbf::Table& pipes)
{
    static const std::pair<const char*, const char*> kPipeCopies[] = {
        {"NAIM_D", "NAIM"}, {"ZAVOD", "ZAVOD"}, {"MAT_TR", "MATERIAL"}, {"MAT_OBOL", "OBOLOCHKA"}, {"SHER", "SHER"}};
    for (const std::string side : {"F_", "B_"}) {
        const std::string diameter = storage::TrimmedField(section, side + "DIAM");
        const double wall = numberOf(storage::TrimmedField(section, side + "STENKA"));
        for (require(pipes, pipes.top()); !pipes.eof(); require(pipes, pipes.skip())) {
            if (pipes.deleted() || storage::TrimmedField(pipes, "DIAMETR") != diameter ||
                numberOf(storage::TrimmedField(pipes, "STENKA")) != wall)
                continue;
            for (const auto& [field, catalogueField] : kPipeCopies)
                require(storage::SetFieldText(section, side + field, storage::TrimmedField(pipes, catalogueField)));
            break;
        }
    }
    section.unlock();
}

struct DemoObject {
    std::string suffix;
    int subtype = 0;
    int64_t record = 0;
    DObject* placed = nullptr;
};

struct DemoSection {
    std::string from;
    std::string to;
    int64_t record = 0;
};

// A tree read from left to right: each object one column right of the object feeding it; the
// first branch goes on in its feeder's row, every further branch starts a new row below all rows
// used so far. Gives each object its column and row.
void placeBranch(const std::string& name, int column, int row,
                 const std::map<std::string, std::vector<std::string>>& next,
                 std::map<std::string, std::pair<int, int>>& at, int& lastRow)
{
    at[name] = {column, row};
    lastRow = std::max(lastRow, row);
    const auto children = next.find(name);
    if (children == next.end())
        return;
    bool first = true;
    for (const std::string& child : children->second) {
        if (at.count(child))
            continue;
        placeBranch(child, column + 1, first ? row : lastRow + 1, next, at, lastRow);
        first = false;
    }
}

std::map<std::string, std::pair<int, int>> layOut(const std::map<std::string, DemoObject>& objects,
                                                  const std::vector<DemoSection>& sections)
{
    std::map<std::string, std::vector<std::string>> next;
    for (const DemoSection& section : sections)
        next[section.from].push_back(section.to);
    std::map<std::string, std::pair<int, int>> at;
    int lastRow = -1;
    for (const auto& [name, object] : objects)
        if (object.suffix == kSourceTableSuffix)
            placeBranch(name, 0, lastRow + 1, next, at, lastRow);
    // Whatever the sections do not reach goes in rows of its own below.
    for (const auto& [name, object] : objects)
        if (!at.count(name))
            at[name] = {0, ++lastRow};
    return at;
}

// The world points of the grid cells inside the view, so that the tools find every object.
std::map<std::string, WorldPoint> worldPlaces(const DShape& shape, const exchange::SessionHost& host,
                                              const std::map<std::string, std::pair<int, int>>& cells)
{
    int columns = 1;
    int rows = 1;
    for (const auto& [name, cell] : cells) {
        columns = std::max(columns, cell.first + 1);
        rows = std::max(rows, cell.second + 1);
    }
    const WorldPoint topLeft = shape.ScreenToWorld({kViewMargin, kViewMargin});
    const WorldPoint bottomRight =
        shape.ScreenToWorld({host.viewWidth() - kRightMargin, host.viewHeight() - kViewMargin});
    std::map<std::string, WorldPoint> places;
    for (const auto& [name, cell] : cells) {
        const int64_t dx = static_cast<int64_t>(bottomRight.x - topLeft.x) * cell.first / std::max(1, columns - 1);
        const int64_t dy = static_cast<int64_t>(bottomRight.y - topLeft.y) * cell.second / std::max(1, rows - 1);
        places[name] = {static_cast<int32_t>(topLeft.x + dx), static_cast<int32_t>(topLeft.y + dy)};
    }
    return places;
}

} // namespace

// Writes the demo scheme and prints what it holds; the exit status.
static int writeDemoScheme(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: demoscheme <demo table prefix> <product directory>\n";
        return 2;
    }
    const std::string demoPrefix = argv[1];
    const std::string productDir = std::filesystem::absolute(argv[2]).string() + "/";
    const std::string schemeDir = productDir + "Project/DEMO/";
    std::filesystem::remove_all(schemeDir);
    std::filesystem::create_directories(schemeDir);
    ConsoleUi ui;
    ScopedUiServices scopedUi(ui);

    storage::SymbolLibrary library;
    if (!storage::ReadSymbolLibraryFile(productDir + "HEAT.CML", 1.0f, library, ui))
        return 1;
    storage::TableCache cache;
    exchange::SchemeSession session(cache, productDir, productDir);
    session.FileName = schemeDir + "DEMO.wgrf";
    session.LibraryName = "HEAT.CML";
    session.AttachLibrary(&library);
    // A screen whose view at the scale of a new scheme shows the scheme's whole extents, centred:
    // the network fills the extents and opens in the middle of the editor's view.
    const ScreenMetrics screen{kViewWidth, kViewHeight, kViewWidth / kPixelsPerMm, kViewHeight / kPixelsPerMm};
    exchange::SessionHost host(session, screen.widthPixels, screen.heightPixels);
    exchange::SchemeWindowSteps window;
    testing::registerObjectClasses();
    RegisterPipeClass(StandardEntityFactory());
    RegisterConstructionClasses(StandardEntityFactory());
    std::unique_ptr<DShape> shape = DShape::Create(host, screen, kExtents, builtInShapeColors(0));
    NullCanvas layOutGrid; // painting once lays out the grid the tools snap to
    shape->Paint(layOutGrid);
    session.AttachShape(shape.get());
    session.PrepareNewTables();
    session.InitResTextDescriptions(window);

    // The demo's objects and sections.
    std::map<std::string, DemoObject> objects;
    for (const auto& [suffix, subtype] : kObjectTables) {
        auto demo = openDemo(demoPrefix, suffix);
        if (!demo)
            continue;
        for (require(*demo, demo->top()); !demo->eof(); require(*demo, demo->skip()))
            if (!demo->deleted())
                objects[storage::TrimmedField(*demo, "NAIM")] = {suffix, subtype, demo->record_number(), nullptr};
    }
    auto demoSections = openDemo(demoPrefix, kPipeSectionTableSuffix);
    if (!demoSections || objects.empty()) {
        std::cerr << "no demo network at " << demoPrefix << "\n";
        return 1;
    }
    std::vector<DemoSection> sections;
    for (require(*demoSections, demoSections->top()); !demoSections->eof();
         require(*demoSections, demoSections->skip()))
        if (!demoSections->deleted())
            sections.push_back({storage::TrimmedField(*demoSections, "NAIM1"),
                                storage::TrimmedField(*demoSections, "NAIM2"), demoSections->record_number()});

    // Objects placed and named.
    const std::map<std::string, WorldPoint> at = worldPlaces(*shape, host, layOut(objects, sections));
    for (auto& [name, object] : objects) {
        object.placed = &testing::placeObject(*shape, static_cast<int8_t>(object.subtype), at.at(name));
        dbf::Table* own = session.SchemeTable(object.suffix);
        if (own != nullptr && object.placed->SeekRecord(*shape, own)) {
            require(storage::SetFieldText(*own, "Naim", name));
            own->unlock();
        }
        object.placed->SetName(*shape, name, true);
    }
    // Sections drawn by mouse, with a bend where the ends stand on different rows.
    std::vector<std::pair<DPipe*, int64_t>> drawn;
    for (const DemoSection& section : sections) {
        if (!objects.count(section.from) || !objects.count(section.to)) {
            std::cerr << "a section joins an unknown object\n";
            return 1;
        }
        const WorldPoint from = at.at(section.from);
        const WorldPoint to = at.at(section.to);
        // Down from the feeder, then across to the object fed.
        std::vector<WorldPoint> through;
        if (from.y != to.y)
            through.push_back({from.x, to.y});
        DPipe* pipe = testing::drawSection(*shape, *objects[section.from].placed, through, *objects[section.to].placed,
                                           library.lineType(0));
        if (pipe == nullptr) {
            std::cerr << "the section " << section.from << " - " << section.to << " could not be drawn\n";
            return 1;
        }
        drawn.push_back({pipe, section.record});
    }
    shape->WriteAllRecords(true);

    // The engine's data from the demo's records; what the cards ask beyond it from the catalogues.
    auto charts = openDemo(productDir, "graphic_");
    auto buildingTypes = openDemo(productDir, "typ_buil");
    auto pipeCatalogue = openDemo(productDir, "diametrs");
    for (const auto& [name, object] : objects) {
        auto demo = openDemo(demoPrefix, object.suffix);
        dbf::Table* own = session.SchemeTable(object.suffix);
        if (demo && own != nullptr && demo->go(object.record) == dbf::ErrorCode::Ok &&
            object.placed->SeekRecord(*shape, own)) {
            copyData(*demo, *own);
            if (object.suffix == kConsumerTableSuffix)
                fillConsumerCardFields(*own, charts.get(), buildingTypes.get());
        }
    }
    dbf::Table* ownSections = session.SchemeTable(kPipeSectionTableSuffix);
    for (const auto& [pipe, record] : drawn)
        if (ownSections != nullptr && demoSections->go(record) == dbf::ErrorCode::Ok &&
            pipe->SeekRecord(*shape, ownSections)) {
            copyData(*demoSections, *ownSections);
            if (pipeCatalogue)
                fillSectionPipes(*ownSections, *pipeCatalogue);
        }

    // The first save makes the scheme's common-data record; the demo's common data goes into it.
    shape->UpdateCaptions();
    if (session.SaveScheme(session.FileName, window) != exchange::SaveOutcome::Saved)
        return 1;
    auto demoCommon = openDemo(demoPrefix, kSchemeLevelTableSuffix);
    dbf::Table* common = session.SchemeTable(kSchemeLevelTableSuffix);
    if (demoCommon && common != nullptr && demoCommon->top() == dbf::ErrorCode::Ok &&
        common->top() == dbf::ErrorCode::Ok)
        copyData(*demoCommon, *common);
    session.ReleaseTables();
    session.AttachShape(nullptr);
    std::cout << objects.size() << " objects and " << drawn.size() << " sections in " << session.FileName << "\n";
    return ui.failed ? 1 : 0;
}

int main(int argc, char** argv)
{
    // A write past the file size limit fails and is reported instead of ending the process.
    tevra::IgnoreFileSizeSignal();
    // A line lost on the way out (a full disk, a file size limit) is said, and the run failed.
    return tevra::FinishStandardOutput("demoscheme", writeDemoScheme(argc, argv));
}
