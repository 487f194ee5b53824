// "Save as" over another scheme's table set of about 1000 objects: scheme A (1000 chambers joined
// in a chain by 999 sections, their records in the chamber, section and entity tables) saved as
// scheme B of another directory (1000 chambers of its own), answering Yes to the overwrite
// question. Each save starts from a fresh copy of B's set and A freshly opened, outside the
// measured time; what is measured is the save alone: the journal, the tables staged (copied and
// merged, the entity table brought up to date, the status rules), the renames, and what follows
// them.
#include "editor/model/testsupport/NetworkDrawing.h"

#include "editor/data/library/ReadSymbolLibrary.h"
#include "editor/data/tables/RecordOperations.h"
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

constexpr int kObjects = 1000;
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
        storage::ReadSymbolLibraryFile(dir.path() / "HEAT.CML", 1.0f, library, ui);
        for (const char* sub : {"a", "b"})
            fs::create_directories(dir.path() / sub);
        from = (dir.path() / "a" / "net.wgrf").string();
        makeScheme(from, "TK-", true);
        makeScheme((dir.path() / "b" / "plan.wgrf").string(), "K-", false);
        fs::copy(dir.path() / "b", dir.path() / "pristine");
    }

    // A scheme of kObjects chambers named prefix + number, with sections between them when asked.
    void makeScheme(const std::string& path, const std::string& prefix, bool sections)
    {
        exchange::SchemeSession session(cache, programDir(), programDir());
        exchange::SessionHost host(session, 1600, 1200);
        session.FileName = path;
        session.LibraryName = "HEAT.CML";
        session.AttachLibrary(&library);
        auto shape = model::testing::makeNetworkShape(host);
        session.AttachShape(shape.get());
        session.PrepareNewTables();
        std::vector<DObject*> chambers;
        for (int i = 0; i < kObjects; ++i) {
            auto chamber = std::make_unique<DObject>();
            chamber->setSymbol(kChamberSubtype, 0.0f);
            chamber->create(*shape,
                            model::testing::makeParams(kKindObject, {{(i % 40) * 20000, (i / 40) * 20000}}, 0x80));
            chambers.push_back(chamber.get());
            shape->addEntity(std::move(chamber));
        }
        for (int i = 0; sections && i + 1 < kObjects; ++i) {
            auto pipe = std::make_unique<DPipe>();
            pipe->setEnds(chambers[static_cast<size_t>(i)], chambers[static_cast<size_t>(i + 1)]);
            DEntityParams params =
                model::testing::makeParams(kKindPipe,
                                           {chambers[static_cast<size_t>(i)]->vertices().front(),
                                            chambers[static_cast<size_t>(i + 1)]->vertices().front()},
                                           0xFF);
            params.EntityID = shape->generateId();
            pipe->createFromParams(*shape, params);
            shape->addEntity(std::move(pipe));
        }
        shape->RebuildIndexes();
        const std::string shapeId = std::to_string(shape->GetShapeID());
        int index = 0;
        for (DEntity* entity : shape->layer(kLayerObjects).entities()) {
            const std::string id = std::to_string(entity->entityId());
            const std::string name = prefix + std::to_string(index);
            appendRecord(*session.SchemeTable("tk"),
                         {{"ShapeID", shapeId}, {"EntityID", id}, {"Status", "1"}, {"Naim", name}, {"Tip", "33"}});
            appendRecord(*session.SchemeTable(""), {{"EntityID", id},
                                                    {"Status", "1"},
                                                    {"Entities", "3"},
                                                    {"Subtype1", "4"},
                                                    {"LNumber", "6"},
                                                    {"Memory", std::to_string(index)},
                                                    {"Add1", name}});
            ++index;
        }
        for (DEntity* entity : shape->layer(kLayerPipes).entities())
            appendRecord(*session.SchemeTable("uch"),
                         {{"ShapeID", shapeId}, {"EntityID", std::to_string(entity->entityId())}, {"Status", "1"}});
        exchange::SchemeWindowSteps window;
        if (session.SaveScheme(path, window) != exchange::SaveOutcome::Saved)
            throw std::runtime_error("the scheme " + path + " did not save");
        session.ReleaseTables();
        session.AttachShape(nullptr);
    }
    std::string programDir() const { return dir.path().string() + "/"; }

    TemporaryDirectory dir{"tevra-bench-"};
    ScriptedUiServices ui;
    ScopedUiServices scopedUi{ui};
    storage::TableCache cache;
    storage::SymbolLibrary library;
    std::string from;
};

// Scheme A opened as the editor opens it.
struct Opened {
    Opened(Fixture& f, const std::string& path)
        : session(f.cache, f.programDir(), f.programDir()), host(session, 1600, 1200)
    {
        session.FileName = path;
        session.AttachLibrary(&f.library);
        const exchange::SchemeFileRead file = exchange::ReadSchemeFileHead(path);
        session.LibraryName = file.head.libraryName;
        shape = exchange::ReadSchemeFileBody(file, path, host, model::testing::testScreen(), builtInShapeColors(0));
        session.AttachShape(shape.get());
        session.BuildTableDescriptions();
        session.OpenSchemeDatabase(false);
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

void BM_SaveAsOverAnotherSchemesSet(benchmark::State& state)
{
    static Fixture f;
    const fs::path target = f.dir.path() / "b";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(target);
        fs::copy(f.dir.path() / "pristine", target);
        {
            Opened scheme(f, f.from);
            f.ui.answerNext(MessageAnswer::Yes);
            state.ResumeTiming();
            if (scheme.session.SaveScheme((target / "plan.wgrf").string(), scheme.window) !=
                exchange::SaveOutcome::Saved)
                state.SkipWithError("the save failed");
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_SaveAsOverAnotherSchemesSet)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
