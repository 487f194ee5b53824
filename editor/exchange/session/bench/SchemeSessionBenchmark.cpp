// Saving and reopening a heat-network scheme of 20 000 entities with its tables: 10 000 chambers
// joined in a ring by 10 000 sections, with their records in the chamber, section and entity
// tables (30 000 records). Save: the scheme over its own file with the status rules;
// reopen: head and body read, the table set opened with its structure check, the captions set
// up, the tables released again.
#include "editor/exchange/session/bench/ChamberSchemes.h"

#include "editor/data/journal/SaveTransaction.h"
#include "editor/data/tables/StatusRules.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace tevra;
using namespace tevra::model;
using namespace tevra::exchange::testing;

namespace {

namespace fs = std::filesystem;

constexpr int kChambers = 10000;

// The scheme of kChambers chambers joined in a ring, in folder s.
struct Fixture : ProgramFolder {
    Fixture()
    {
        fs::create_directories(dir.path() / "s");
        path = (dir.path() / "s" / "big.wgrf").string();
        entities = writeChamberScheme(path, kChambers, 100, "TK-", ChamberSections::Ring);
    }
    std::string path;
    int32_t entities = 0;
};

Fixture& fixture()
{
    static Fixture made;
    return made;
}

void BM_SaveScheme(benchmark::State& state)
{
    Fixture& f = fixture();
    OpenedScheme scheme(f, f.path);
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
    OpenedScheme scheme(f, f.path);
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
    OpenedScheme scheme(f, f.path);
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

// The parts of a save: the file alone (its bytes, staged, pushed into place by the save's
// transaction as the save does it), and the record status pass over the tables (the entities'
// records marked saved, the status rules).
void BM_SaveFileOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    OpenedScheme scheme(f, f.path);
    exchange::DEdMainSvParams head;
    head.libraryName = "HEAT.CML";
    for (auto _ : state) {
        std::unique_ptr<storage::SaveTransaction> save = storage::SaveTransaction::Begin(dbf::disk_storage(), f.path);
        const std::string staged =
            save == nullptr ? "" : save->StageFile(f.path, exchange::SchemeFileBytes(head, *scheme.shape));
        if (staged.empty() || !save->Push({{staged, f.path}}))
            state.SkipWithError("the file was not saved");
    }
}
BENCHMARK(BM_SaveFileOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveRecordStatus(benchmark::State& state)
{
    Fixture& f = fixture();
    OpenedScheme scheme(f, f.path);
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
    OpenedScheme scheme(f, f.path);
    for (auto _ : state)
        scheme.shape->SetRecordsStatus({kLayerPipes, kLayerObjects, kLayerConstructions}, 0);
}
BENCHMARK(BM_SaveEntityStatus)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveStatusRules(benchmark::State& state)
{
    Fixture& f = fixture();
    OpenedScheme scheme(f, f.path);
    for (auto _ : state)
        storage::ApplyStatusRules(f.cache, std::to_string(scheme.shape->GetShapeID()), scheme.session.GetSchemeDir(),
                                  scheme.session.Tables().SchemeTableNames, storage::kSaveStatusRules);
}
BENCHMARK(BM_SaveStatusRules)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReopenScheme(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        OpenedScheme scheme(f, f.path);
        benchmark::DoNotOptimize(scheme.shape->entityCount());
    }
    state.counters["entities"] = f.entities;
}
BENCHMARK(BM_ReopenScheme)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
