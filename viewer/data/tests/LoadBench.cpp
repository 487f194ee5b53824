// Loading a calculated table set and searching its ways. Networks are
// written once per size (outside the timing) as plain points and sections
// with positive supply flows, fed from one heat source:
//  - an engine-sized network: the largest the engine's work pools accept
//    has 35 objects (the source, 17 chambers, 17 consumers) and 34
//    sections, so a feeder tree of 35 points and 34 sections;
//  - 2 000 points as a 40 x 50 meshed grid (loading only: its simple ways
//    are far too many to list);
//  - 2 000 points as a long feeder ending in a meshed w x w block, where
//    the way count, and the search time, grow exponentially with w.
#include "Data.h"
#include "viewer/network/Way.h"

#include "platform/bytes/TemporaryDirectory.h"
#include "tevra/dbf/table.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace viewer {
namespace {

namespace fs = std::filesystem;
using Links = std::vector<std::pair<int, int>>; // from, to

// A benchmark on a table set that was not written whole measures nothing: it stops here.
void Must(tevra::dbf::ErrorCode code)
{
    if (code == tevra::dbf::ErrorCode::Ok)
        return;
    std::fprintf(stderr, "table engine refused a write: %s\n", tevra::dbf::error_text(code));
    std::abort();
}

std::string Name(int i)
{
    return "N" + std::to_string(i);
}

void AppendRow(tevra::dbf::Table& table, const std::vector<std::pair<const char*, std::string>>& values)
{
    Must(table.append_blank());
    tevra::dbf::Record record = *table.read_record();
    for (const auto& [field, text] : values)
        Must(record.set_text(table.field_index(field), text));
    Must(table.write_record(record));
}

// Writes the table set once and returns its prefix.
std::string WriteNetwork(const std::string& label, int nodes, const Links& links)
{
    static const tevra::TemporaryDirectory benchFolder("viewer_load_bench_"); // this run's own
    const fs::path dir = benchFolder.path() / label;
    fs::create_directories(dir);
    using tevra::dbf::FieldSpec;
    const std::vector<FieldSpec> nodeFields = {
        {"NAIM", 'C', 10, 0},    {"PRIZN_F", 'N', 2, 0},  {"PRIZN_B", 'N', 2, 0},   {"GEO_OTM", 'N', 8, 2},
        {"PRESS_F", 'N', 8, 2},  {"PRESS_B", 'N', 8, 2},  {"TEMP_F", 'N', 6, 1},    {"TEMP_B", 'N', 6, 1},
        {"PR_NAS_F", 'N', 6, 1}, {"PR_NAS_B", 'N', 6, 1}, {"SUM_RASH", 'N', 10, 3}, {"PRIZN_IST", 'C', 6, 0}};
    auto pos = tevra::dbf::Table::create((dir / "benchpos.dbf").string(), nodeFields);
    AppendRow(*pos, {{"NAIM", Name(0)}, {"PRIZN_F", "0"}, {"PRIZN_B", "0"}, {"PRESS_F", "160"}});
    auto tk = tevra::dbf::Table::create((dir / "benchtk.dbf").string(), nodeFields);
    for (int i = 1; i < nodes; ++i) {
        AppendRow(*tk, {{"NAIM", Name(i)},
                        {"PRIZN_F", "0"},
                        {"PRIZN_B", "0"},
                        {"GEO_OTM", "100"},
                        {"PRESS_F", std::to_string(150 - i % 40)},
                        {"PRESS_B", "120"}});
    }
    const std::vector<FieldSpec> sectionFields = {
        {"NAIM1", 'C', 10, 0},   {"NAIM2", 'C', 10, 0},   {"F_NUM", 'N', 2, 0},   {"B_NUM", 'N', 2, 0},
        {"F_DLINA", 'N', 8, 1},  {"B_DLINA", 'N', 8, 1},  {"F_RASH", 'N', 10, 3}, {"B_RASH", 'N', 10, 3},
        {"F_SKOR", 'N', 6, 2},   {"B_SKOR", 'N', 6, 2},   {"F_DIAM", 'N', 6, 0},  {"B_DIAM", 'N', 6, 0},
        {"F_POT_UD", 'N', 8, 2}, {"B_POT_UD", 'N', 8, 2}, {"F_POT", 'N', 8, 2},   {"B_POT", 'N', 8, 2}};
    auto uch = tevra::dbf::Table::create((dir / "benchuch.dbf").string(), sectionFields);
    for (const auto& [from, to] : links) {
        AppendRow(*uch, {{"NAIM1", Name(to)},
                         {"NAIM2", Name(from)},
                         {"F_NUM", "1"},
                         {"B_NUM", "1"},
                         {"F_DLINA", "55.5"},
                         {"B_DLINA", "55.5"},
                         {"F_RASH", "12.5"},
                         {"B_RASH", "-12.5"},
                         {"F_SKOR", "1.2"},
                         {"F_DIAM", "150"},
                         {"F_POT_UD", "3.5"},
                         {"F_POT", "0.2"}});
    }
    return (dir / "BENCH").string();
}

Links Tree(int nodes, int fan, int rings)
{
    Links links;
    for (int i = 1; i < nodes; ++i)
        links.push_back({(i - 1) / fan, i});
    for (int r = 0; r < rings; ++r)
        links.push_back({5 + 7 * r, 9 + 7 * r}); // cross links close rings
    return links;
}

Links Grid(int rows, int columns)
{
    Links links;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int id = r * columns + c;
            if (c + 1 < columns)
                links.push_back({id, id + 1});
            if (r + 1 < rows)
                links.push_back({id, id + columns});
        }
    }
    return links;
}

Links FeederWithBlock(int nodes, int width)
{
    Links links;
    const int corner = nodes - 1 - width * width;
    for (int i = 1; i <= corner; ++i)
        links.push_back({i - 1, i});
    for (int r = 0; r < width; ++r) {
        for (int c = 0; c < width; ++c) {
            const int id = corner + r * width + c;
            if (c + 1 < width)
                links.push_back({id, id + 1});
            if (r + 1 < width)
                links.push_back({id, id + width});
            if (r > 0 && c % 3 == 1)
                links.push_back({id, id - width});
        }
    }
    links.push_back({nodes - 2, nodes - 1});
    return links;
}

void LoadAndSearch(benchmark::State& state, const std::string& prefix, bool search)
{
    std::size_t ways = 0, nodes = 0;
    for (auto _ : state) {
        TStructure net;
        TData data(prefix);
        if (!data.LoadNetwork(net)) {
            state.SkipWithError("the table set did not load");
            return;
        }
        net.SortByName();
        net.UpdateNodes();
        nodes = net.Count();
        if (search) {
            TCross cross;
            FindWays(net, net.FindNode("N0"), "", cross);
            ways = cross.Count();
        }
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["ways"] = static_cast<double>(ways);
}

void BM_EngineSizedLoadAndSearch(benchmark::State& state)
{
    static const std::string prefix = WriteNetwork("engine", 35, Tree(35, 3, 0));
    LoadAndSearch(state, prefix, true);
}
BENCHMARK(BM_EngineSizedLoadAndSearch)->Unit(benchmark::kMillisecond);

void BM_Meshed2000Load(benchmark::State& state)
{
    static const std::string prefix = WriteNetwork("grid", 2000, Grid(40, 50));
    LoadAndSearch(state, prefix, false);
}
BENCHMARK(BM_Meshed2000Load)->Unit(benchmark::kMillisecond);

void BM_Meshed2000LoadAndSearch(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const std::string prefix = WriteNetwork("block" + std::to_string(width), 2000, FeederWithBlock(2000, width));
    LoadAndSearch(state, prefix, true);
}
BENCHMARK(BM_Meshed2000LoadAndSearch)->DenseRange(3, 7, 1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace viewer

BENCHMARK_MAIN();
