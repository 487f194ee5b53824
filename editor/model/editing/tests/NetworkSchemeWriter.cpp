// Builds a heat-network scheme through the model's API from the objects and sections of a
// calculated network's table set (the demo network): every object is placed as the objects tool
// places it and named as in the source, every section is drawn by mouse from object to object,
// and the model writes its records into a new table set. The data the engine calculates with
// (everything the model does not own: ground levels, loads, pipe lengths and diameters, ...) is
// then copied over from the source records, matched by object name and by section ends.
//
//   network_scheme_writer <source table prefix> <output directory> <HEAT.CML>
//
// writes <output directory>/NET*.dbf and NET.body (the scheme body).
#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/editing/FixedViewHost.h"

#include "editor/data/tables/RecordOperations.h"
#include "platform/bytes/AsciiCase.h"
#include "product/schemalib/schema.h"
#include "product/symbols/SymbolLibraryDecoder.h"
#include "product/tablewriter/schema_table.h"
#include "tevra/dbf/table.h"
#include "tools/testsupport/ReadWholeFile.h"

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

using namespace tevra;
using namespace tevra::model;
using namespace tevra::model::testing;

namespace {

// A refused field write leaves a scheme that is not the source network: the writer stops.
void requireWritten(bool written, const std::string& field)
{
    if (!written) {
        std::cerr << "the field " << field << " could not be written\n";
        std::exit(1);
    }
}

// The object tables of the engine with the symbol subtype of their objects.
const std::vector<std::pair<std::string, int>> kObjectTables = {{"pos", 0}, {"nas", 1}, {"ctp", 2}, {"krd", 3},
                                                                {"tk", 4},  {"zdv", 5}, {"obp", 6}, {"pot", 7}};
const std::vector<std::string> kAllTables = {"",    "pos", "nas", "ctp", "krd", "tk",  "zdv", "obp",
                                             "pot", "uch", "zad", "dre", "voz", "bui", "k-k"};
// The fields the model writes itself; every other field comes from the source record.
const std::set<std::string> kModelFields = {"ENTITYID", "SHAPEID", "STATUS", "TIP",   "TIP1", "TIP2",
                                            "NOMER1",   "NOMER2",  "NAIM",   "NAIM1", "NAIM2"};

std::string upper(const std::string& text)
{
    return tevra::asciiToUpper(text);
}

class SchemeWindow : public FixedViewHost {
public:
    SchemeWindow(std::string dir, storage::SymbolLibrary library)
        : FixedViewHost(1600, 1200), dir_(std::move(dir)), symbols_(std::move(library))
    {}
    std::string libraryName() const override { return "HEAT.CML"; }
    std::string schemeName() const override { return "NET"; }
    std::string schemeDir() const override { return dir_ + "/"; }
    std::string templateDir() const override { return dir_ + "/tpl-"; }
    const storage::SymbolLibrary* symbolLibrary() const override { return &symbols_; }
    std::string objectNamePrefix(int subtype) const override { return symbols_.objectNamePrefix(subtype); }
    dbf::Table* FindOpenTable(const std::string& fullName) override
    {
        auto found = tables_.find(fullName);
        return found == tables_.end() ? nullptr : found->second.get();
    }
    dbf::Table& create(const std::string& suffix)
    {
        const std::string name = schemeDir() + schemeName() + suffix;
        const schema::Table* layout = schema::Schema::builtin().find(suffix.empty() ? "entity" : suffix);
        if (layout == nullptr)
            throw std::runtime_error("no schema for " + suffix);
        tables_[name] = product::create_table(*layout, name);
        return *tables_[name];
    }
    dbf::Table& table(const std::string& suffix) { return *tables_.at(schemeDir() + schemeName() + suffix); }
    void closeAll() { tables_.clear(); }

private:
    std::string dir_;
    storage::SymbolLibrary symbols_;
    std::map<std::string, std::unique_ptr<dbf::Table>> tables_;
};

std::unique_ptr<dbf::Table> openSource(const std::string& prefix, const std::string& suffix)
{
    dbf::OpenOptions options;
    options.read_only = true;
    return dbf::Table::open(prefix + suffix, options);
}

// The current record's fields that the model does not write, copied from the source's current
// record.
void copyData(dbf::Table& source, dbf::Table& destination)
{
    for (int i = 0; i < destination.field_count(); ++i) {
        const std::string name = upper(destination.field(i).name);
        if (kModelFields.count(name))
            continue;
        const int from = source.field_index(name);
        if (from >= 0)
            requireWritten(destination.write_field(i, source.field_text(from)) == dbf::ErrorCode::Ok, name);
    }
    destination.unlock();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: network_scheme_writer <source table prefix> <output directory> <HEAT.CML>\n";
        return 2;
    }
    const std::string sourcePrefix = argv[1];
    const std::string libraryBytes = tevra::testing::readWholeFile(argv[3]);
    storage::SymbolLibraryFile libraryFile;
    if (!storage::DecodeSymbolLibrary(libraryBytes, libraryFile)) {
        std::cerr << "cannot read the symbol library " << argv[3] << "\n";
        return 1;
    }
    SchemeWindow window(argv[2], storage::SymbolLibrary(libraryFile, 1.0f));
    for (const std::string& suffix : kAllTables)
        window.create(suffix);
    auto shape = makeNetworkShape(window);
    // The view's world rectangle: objects go on a grid inside it so the tools find them.
    const WorldPoint topLeft = shape->ScreenToWorld({100, 100});
    const WorldPoint bottomRight = shape->ScreenToWorld({window.viewWidth() - 100, window.viewHeight() - 100});

    // Objects, named as in the source; remembered by name with their source table.
    struct Placed {
        DObject* object;
        std::string suffix;
        int64_t sourceRecord;
    };
    std::map<std::string, Placed> byName;
    std::vector<std::pair<std::string, int64_t>> sourceRecords;
    int count = 0;
    for (const auto& [suffix, subtype] : kObjectTables) {
        auto source = openSource(sourcePrefix, suffix);
        if (!source)
            continue;
        for (tevra::dbf::ErrorCode moved = source->top(); moved == tevra::dbf::ErrorCode::Ok && !source->eof();
             moved = source->skip()) {
            if (source->deleted())
                continue;
            const std::string name = storage::TrimmedField(*source, "NAIM");
            const int column = count % 6;
            const int row = count / 6;
            ++count;
            const WorldPoint at{topLeft.x + (bottomRight.x - topLeft.x) * column / 5,
                                topLeft.y + (bottomRight.y - topLeft.y) * row / 4};
            DObject& object = placeObject(*shape, static_cast<int8_t>(subtype), at);
            dbf::Table& own = window.table(suffix);
            if (object.SeekRecord(*shape, &own)) {
                requireWritten(storage::SetFieldText(own, "Naim", name).ok(), "Naim");
                own.unlock();
            }
            object.SetName(*shape, name, true);
            byName[name] = {&object, suffix, source->record_number()};
        }
    }

    // Sections, drawn from object to object.
    auto sections = openSource(sourcePrefix, "uch");
    if (!sections) {
        std::cerr << "no section table at " << sourcePrefix << "\n";
        return 1;
    }
    std::vector<std::pair<DPipe*, int64_t>> drawn;
    for (tevra::dbf::ErrorCode moved = sections->top(); moved == tevra::dbf::ErrorCode::Ok && !sections->eof();
         moved = sections->skip()) {
        if (sections->deleted())
            continue;
        const std::string from = storage::TrimmedField(*sections, "NAIM1");
        const std::string to = storage::TrimmedField(*sections, "NAIM2");
        if (!byName.count(from) || !byName.count(to)) {
            std::cerr << "a section joins an unknown object\n";
            return 1;
        }
        DPipe* pipe = drawSection(*shape, *byName[from].object, {}, *byName[to].object);
        if (pipe == nullptr) {
            std::cerr << "the section could not be completed on its end object\n";
            return 1;
        }
        drawn.push_back({pipe, sections->record_number()});
    }
    shape->WriteAllRecords(true);

    // The engine's data from the source records.
    for (const auto& [name, placed] : byName) {
        auto source = openSource(sourcePrefix, placed.suffix);
        dbf::Table& own = window.table(placed.suffix);
        if (source && source->go(placed.sourceRecord) == dbf::ErrorCode::Ok && placed.object->SeekRecord(*shape, &own))
            copyData(*source, own);
    }
    for (const auto& [pipe, record] : drawn) {
        dbf::Table& own = window.table("uch");
        if (sections->go(record) == dbf::ErrorCode::Ok && pipe->SeekRecord(*shape, &own))
            copyData(*sections, own);
    }
    std::ofstream(std::string(argv[2]) + "/NET.body", std::ios::binary) << bodyOf(*shape);
    shape.reset();
    window.closeAll();
    std::cout << byName.size() << " objects and " << drawn.size() << " sections written\n";
    return 0;
}
