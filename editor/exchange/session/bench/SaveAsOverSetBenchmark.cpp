// "Save as" over another scheme's table set of about 1000 objects: scheme A (1000 chambers joined
// in a chain by 999 sections, their records in the chamber, section and entity tables) saved as
// scheme B of another directory (1000 chambers of its own), answering Yes to the overwrite
// question. Each save starts from a fresh copy of B's set and A freshly opened, outside the
// measured time; what is measured is the save alone: the journal, the tables staged (copied and
// merged, the entity table brought up to date, the status rules), the renames, and what follows
// them.
#include "editor/exchange/session/bench/ChamberSchemes.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace tevra;
using namespace tevra::exchange::testing;

namespace {

namespace fs = std::filesystem;

constexpr int kObjects = 1000;

// Scheme A of chambers joined in a chain in folder a, scheme B of chambers alone in folder b, and
// a pristine copy of b to put back before each save.
struct Fixture : ProgramFolder {
    Fixture()
    {
        for (const char* sub : {"a", "b"})
            fs::create_directories(dir.path() / sub);
        from = (dir.path() / "a" / "net.wgrf").string();
        writeChamberScheme(from, kObjects, 40, "TK-", ChamberSections::Chain);
        writeChamberScheme((dir.path() / "b" / "plan.wgrf").string(), kObjects, 40, "K-", ChamberSections::None);
        fs::copy(dir.path() / "b", dir.path() / "pristine");
    }
    std::string from;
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
            OpenedScheme scheme(f, f.from);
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
