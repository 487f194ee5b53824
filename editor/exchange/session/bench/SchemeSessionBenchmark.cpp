// Saving and reopening a heat-network scheme of 20 000 entities with its tables: 10 000 chambers
// joined in a ring by 10 000 sections, with their records in the chamber, section and entity
// tables (30 000 records). Save: the scheme over its own file with the status rules;
// reopen: head and body read, the table set opened with its structure check, the captions set
// up, the tables released again.
#include "editor/model/testsupport/NetworkDrawing.h"

#include "editor/data/library/ReadSymbolLibrary.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/StatusRules.h"
#include "editor/model/core/LayerTable.h"
#include "editor/exchange/schemefile/SchemeFile.h"
#include "editor/exchange/session/SchemeSession.h"
#include "editor/exchange/session/SessionHost.h"
#include "platform/bytes/TemporaryDirectory.h"
#include "platform/ui/ScriptedUiServices.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

using namespace tevra;
using namespace tevra::model;

namespace {

namespace fs = std::filesystem;

constexpr int kChambers = 10000;
constexpr int kChamberSubtype = 4;

void appendRecord(dbf::Table& table, const std::vector<std::pair<const char*, std::string>>& fields)
{
    if (table.append_blank() != dbf::ErrorCode::Ok)
        throw std::runtime_error("append refused: " + table.file_name());
    for (const auto& [name, value] : fields)
        if (const storage::FieldWriteResult written = storage::SetFieldText(table, name, value); !written.ok())
            throw std::runtime_error(storage::FieldWriteFailureText(written));
    table.unlock();
}

struct Fixture {
    Fixture()
    {
        const fs::path product = fs::path(TEVRA_BINARY_DIR) / "product";
        fs::copy_file(product / "HEAT.CML", dir.path() / "HEAT.CML");
        fs::copy(product / "PROJECT", dir.path() / "PROJECT");
        fs::copy_file(product / "config.dbf", dir.path() / "config.dbf");
        fs::create_directories(dir.path() / "s");
        storage::ReadSymbolLibraryFile(dir.path() / "HEAT.CML", 1.0f, library, ui);
        path = (dir.path() / "s" / "big.wgrf").string();

        exchange::SchemeSession session(cache, programDir(), programDir());
        exchange::SessionHost host(session, 1600, 1200);
        session.FileName = path;
        session.LibraryName = "HEAT.CML";
        session.AttachLibrary(&library);
        auto shape = model::testing::makeNetworkShape(host);
        session.AttachShape(shape.get());
        session.PrepareNewTables();
        std::vector<DObject*> chambers;
        for (int i = 0; i < kChambers; ++i) {
            auto chamber = std::make_unique<DObject>();
            chamber->setSymbol(kChamberSubtype, 0.0f);
            chamber->create(*shape,
                            model::testing::makeParams(kKindObject, {{(i % 100) * 20000, (i / 100) * 20000}}, 0x80));
            chambers.push_back(chamber.get());
            shape->addEntity(std::move(chamber));
        }
        for (int i = 0; i < kChambers; ++i) {
            DObject* from = chambers[static_cast<size_t>(i)];
            DObject* to = chambers[static_cast<size_t>((i + 1) % kChambers)];
            auto pipe = std::make_unique<DPipe>();
            pipe->setEnds(from, to);
            DEntityParams params =
                model::testing::makeParams(kKindPipe, {from->vertices().front(), to->vertices().front()}, 0xFF);
            params.EntityID = shape->generateId();
            pipe->createFromParams(*shape, params);
            shape->addEntity(std::move(pipe));
        }
        shape->RebuildIndexes();
        // The records are appended straight into the tables: the model's record filling makes
        // each chamber's name unique by a search over all the names before it, which would make
        // setting up 10 000 chambers take far longer than what is measured here.
        const std::string shapeId = std::to_string(shape->GetShapeID());
        dbf::Table* chamberTable = session.SchemeTable("tk");
        dbf::Table* sectionTable = session.SchemeTable("uch");
        dbf::Table* entityTable = session.SchemeTable("");
        int index = 0;
        for (DEntity* entity : shape->layer(kLayerObjects).entities()) {
            const std::string id = std::to_string(entity->entityId());
            appendRecord(*chamberTable, {{"ShapeID", shapeId},
                                         {"EntityID", id},
                                         {"Status", "1"},
                                         {"Naim", "TK-" + std::to_string(index)},
                                         {"Tip", "33"}});
            appendRecord(*entityTable, {{"EntityID", id},
                                        {"Status", "1"},
                                        {"Entities", "3"},
                                        {"Subtype1", "4"},
                                        {"LNumber", "6"},
                                        {"Memory", std::to_string(index)},
                                        {"Add1", "TK-" + std::to_string(index)}});
            ++index;
        }
        for (DEntity* entity : shape->layer(kLayerPipes).entities())
            appendRecord(*sectionTable,
                         {{"ShapeID", shapeId}, {"EntityID", std::to_string(entity->entityId())}, {"Status", "1"}});
        exchange::SchemeWindowSteps window;
        session.SaveScheme(path, window);
        entities = shape->entityCount();
        session.ReleaseTables();
        session.AttachShape(nullptr);
    }
    std::string programDir() const { return dir.path().string() + "/"; }

    TemporaryDirectory dir{"tevra-bench-"};
    ScriptedUiServices ui;
    ScopedUiServices scopedUi{ui};
    storage::TableCache cache;
    storage::SymbolLibrary library;
    std::string path;
    int32_t entities = 0;
};

Fixture& fixture()
{
    static Fixture made;
    return made;
}

// The scheme opened as the editor opens it.
struct Opened {
    explicit Opened(Fixture& f) : session(f.cache, f.programDir(), f.programDir()), host(session, 1600, 1200)
    {
        session.FileName = f.path;
        session.AttachLibrary(&f.library);
        const exchange::SchemeFileRead file = exchange::ReadSchemeFileHead(f.path);
        session.LibraryName = file.head.libraryName;
        shape = exchange::ReadSchemeFileBody(file, f.path, host, model::testing::testScreen(), builtInShapeColors(0));
        session.AttachShape(shape.get());
        session.BuildTableDescriptions();
        session.OpenSchemeDatabase(false);
        session.InitResTextDescriptions(window);
    }
    ~Opened()
    {
        session.ReleaseTables();
        session.AttachShape(nullptr);
    }
    exchange::SchemeSession session;
    exchange::SessionHost host;
    exchange::SchemeWindowSteps window;
    std::unique_ptr<DShape> shape;
};

void BM_SaveScheme(benchmark::State& state)
{
    Fixture& f = fixture();
    Opened scheme(f);
    for (auto _ : state) {
        scheme.session.Changed = true;
        if (scheme.session.SaveScheme(f.path, scheme.window) != exchange::SaveOutcome::Saved)
            state.SkipWithError("the save failed");
    }
    state.counters["entities"] = f.entities;
}
BENCHMARK(BM_SaveScheme)->Unit(benchmark::kMillisecond)->Iterations(5);

// A save after every entity was added since the last one (a scheme drawn or imported anew): every
// record's Status goes from 1 to 0, each write updating the tags of its table. The records are
// marked added again before each save, outside the measured time.
void BM_SaveAfterEveryRecordAdded(benchmark::State& state)
{
    Fixture& f = fixture();
    Opened scheme(f);
    for (auto _ : state) {
        state.PauseTiming();
        scheme.shape->SetRecordsStatus({kLayerPipes, kLayerObjects, kLayerConstructions}, 1);
        scheme.session.Changed = true;
        state.ResumeTiming();
        if (scheme.session.SaveScheme(f.path, scheme.window) != exchange::SaveOutcome::Saved)
            state.SkipWithError("the save failed");
    }
    state.counters["entities"] = f.entities;
}
BENCHMARK(BM_SaveAfterEveryRecordAdded)->Unit(benchmark::kMillisecond)->Iterations(3);

// A save after 100 objects were deleted: their records (Status 3) go, and the tables holding them
// are packed. The records are put back before each save, outside the measured time.
void BM_SaveAfterDeletions(benchmark::State& state)
{
    Fixture& f = fixture();
    Opened scheme(f);
    const std::string shapeId = std::to_string(scheme.shape->GetShapeID());
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* suffix : {"tk", ""}) {
            dbf::Table* table = scheme.session.SchemeTable(suffix);
            for (int i = 0; i < 100; ++i)
                appendRecord(*table,
                             {{"ShapeID", shapeId}, {"EntityID", std::to_string(900000000 + i)}, {"Status", "3"}});
        }
        scheme.session.Changed = true;
        state.ResumeTiming();
        if (scheme.session.SaveScheme(f.path, scheme.window) != exchange::SaveOutcome::Saved)
            state.SkipWithError("the save failed");
    }
    state.counters["entities"] = f.entities;
}
BENCHMARK(BM_SaveAfterDeletions)->Unit(benchmark::kMillisecond)->Iterations(3);

// The parts of a save: the file alone (bytes and the write through a temporary file), and the
// record status pass over the tables (the entities' records marked saved, the status rules).
void BM_SaveFileOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    Opened scheme(f);
    exchange::DEdMainSvParams head;
    head.libraryName = "HEAT.CML";
    for (auto _ : state)
        exchange::WriteSchemeFile(f.path, exchange::SchemeFileBytes(head, *scheme.shape));
}
BENCHMARK(BM_SaveFileOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveRecordStatus(benchmark::State& state)
{
    Fixture& f = fixture();
    Opened scheme(f);
    for (auto _ : state) {
        scheme.shape->SetRecordsStatus({kLayerPipes, kLayerObjects, kLayerConstructions}, 0);
        storage::ApplyStatusRules(f.cache, std::to_string(scheme.shape->GetShapeID()), scheme.session.GetSchemeDir(),
                                  scheme.session.Tables().SchemeTableNames, storage::kSaveStatusRules);
    }
}
BENCHMARK(BM_SaveRecordStatus)->Unit(benchmark::kMillisecond)->Iterations(5);

// The two halves of the record status pass: every entity's own records marked saved (one index
// seek per entity and table), and the status rules with the pack (one pass over each table).
void BM_SaveEntityStatus(benchmark::State& state)
{
    Fixture& f = fixture();
    Opened scheme(f);
    for (auto _ : state)
        scheme.shape->SetRecordsStatus({kLayerPipes, kLayerObjects, kLayerConstructions}, 0);
}
BENCHMARK(BM_SaveEntityStatus)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveStatusRules(benchmark::State& state)
{
    Fixture& f = fixture();
    Opened scheme(f);
    for (auto _ : state)
        storage::ApplyStatusRules(f.cache, std::to_string(scheme.shape->GetShapeID()), scheme.session.GetSchemeDir(),
                                  scheme.session.Tables().SchemeTableNames, storage::kSaveStatusRules);
}
BENCHMARK(BM_SaveStatusRules)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReopenScheme(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        Opened scheme(f);
        benchmark::DoNotOptimize(scheme.shape->entityCount());
    }
    state.counters["entities"] = f.entities;
}
BENCHMARK(BM_ReopenScheme)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
