// Benchmark of the table engine on a scheme-sized table: 30 fields, 3 tags.
// Open, build (create + index), a dump of every record, 20 000 seeks, 2 000
// keyed field writes with index upkeep, and pack, at several record counts to
// show how they grow; and the parse of a table's and a caption's expressions.
// tools/benchmark/dbf_benchmark.py sets TEVRA_DBF_DUMP_FILE to time the dump
// on the file it also gives python3-dbfread.
#include "tevra/dbf/expression.h"
#include "tevra/dbf/record_scan.h"
#include "tevra/dbf/table.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

using namespace tevra::dbf;

namespace {

const std::string kFilterF = "(.NOT. DELETED()) .AND. (.NOT. STATUS = 2) .AND. (.NOT. STATUS = 3)";

std::string scratch_dir()
{
    static std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tevra_dbf_bench_XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    return dir;
}

std::vector<FieldSpec> fields()
{
    std::vector<FieldSpec> out = {
        {"ENTITYID", 'C', 20, 0}, {"SHAPEID", 'C', 20, 0}, {"STATUS", 'N', 2, 0}, {"NAIM", 'C', 10, 0}};
    for (int i = 0; out.size() < 30; ++i)
        out.push_back({"VALUE" + std::to_string(i), 'N', 10, 3});
    return out;
}

std::vector<TagInfo> tags()
{
    return {{"entityID", "EntityID", "", false, false},
            {"shapeID", "ShapeID", "", false, false},
            {"SearchNaim", "Naim", kFilterF, false, false}};
}

// A benchmark of operations that fail measures nothing: the run stops at the first refusal.
void must(ErrorCode code)
{
    if (code == ErrorCode::Ok)
        return;
    std::fprintf(stderr, "table engine refused an operation: %s\n", error_text(code));
    std::abort();
}

std::string entity_id(std::int64_t i)
{
    return std::to_string(20260000000000LL + i * 7919 % 1000003);
}

// Writes a table of n records (without index) and returns its name.
std::string make_table(std::int64_t n, bool with_index)
{
    std::string name = scratch_dir() + "/t" + std::to_string(n) + (with_index ? "i" : "");
    ErrorCode code;
    auto table = Table::create(name, fields(), {}, &code);
    Record r = table->blank_record();
    must(table->lock_file());
    for (std::int64_t i = 0; i < n; ++i) {
        must(r.set_text(0, entity_id(i)));
        must(r.set_text(1, "1"));
        must(r.set_number(2, static_cast<double>(i % 4)));
        must(r.set_text(3, "N" + std::to_string(i % 5000)));
        for (int f = 4; f < 30; ++f)
            must(r.set_number(f, i * 0.001 * f));
        must(table->append(r));
    }
    if (with_index)
        must(table->create_index(tags()));
    return name;
}

void BM_OpenTable(benchmark::State& state)
{
    std::string name = make_table(state.range(0), true);
    for (auto _ : state) {
        auto table = Table::open(name);
        benchmark::DoNotOptimize(table->record_count());
    }
}
BENCHMARK(BM_OpenTable)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A dump as a reader makes one: every record in natural order, read a block of
// records at a time (RecordScan, the path every visit of a whole table takes),
// each of its fields copied out as raw bytes (what python3-dbfread's raw
// iteration does).
void BM_DumpRecords(benchmark::State& state)
{
    const char* given = std::getenv("TEVRA_DBF_DUMP_FILE");
    std::string name = given && *given ? std::string(given) : make_table(state.range(0), false);
    OpenOptions options;
    options.read_only = true;
    auto table = Table::open(name, options);
    if (!table) {
        state.SkipWithError("the table does not open");
        return;
    }
    std::int64_t records = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        records = 0;
        RecordScan scan(*table);
        for (; scan.record(); scan.next()) {
            ++records;
            for (int f = 0; f < table->field_count(); ++f) {
                std::string value(scan.record()->field(f));
                bytes += value.size();
                benchmark::DoNotOptimize(value);
            }
        }
        if (scan.failed())
            must(ErrorCode::ReadFailed);
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["fields"] = table->field_count();
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_DumpRecords)->Arg(20000)->Unit(benchmark::kMillisecond);

// Indexing grows about linearly: time per record stays flat.
void BM_CreateIndex(benchmark::State& state)
{
    std::string name = make_table(state.range(0), false);
    auto table = Table::open(name);
    for (auto _ : state)
        must(table->create_index(tags()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateIndex)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// 20 000 seeks per iteration; the time per seek grows with the tree's depth only.
void BM_Seek20000(benchmark::State& state)
{
    std::int64_t n = state.range(0);
    std::string name = make_table(n, true);
    auto table = Table::open(name);
    must(table->select_tag("entityID"));
    std::mt19937 rng(1);
    std::int64_t found = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20000; ++i)
            found +=
                table->seek(entity_id(std::uniform_int_distribution<std::int64_t>(0, n - 1)(rng))) == SeekResult::Found;
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["us_per_seek"] =
        benchmark::Counter(20000.0 * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_Seek20000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// 2 000 writes of an indexed field (its tag is updated each time).
void BM_FieldWrites2000(benchmark::State& state)
{
    std::int64_t n = state.range(0);
    std::string name = make_table(n, true);
    auto table = Table::open(name);
    std::mt19937 rng(2);
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i) {
            must(table->go(std::uniform_int_distribution<std::int64_t>(1, n)(rng)));
            must(table->write_field(3, "W" + std::to_string((i * 31 + round) % 7000)));
        }
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FieldWrites2000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Pack of a table with every tenth record deleted, index rebuilt.
void BM_Pack(benchmark::State& state)
{
    std::int64_t n = state.range(0);
    std::string name = make_table(n, true);
    std::string copy = name + "p";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(name + ".dbf", copy + ".dbf", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(name + ".cdx", copy + ".cdx", std::filesystem::copy_options::overwrite_existing);
        auto table = Table::open(copy);
        for (std::int64_t r = 1; r <= n; r += 10) {
            must(table->go(r));
            must(table->set_deleted(true));
        }
        state.ResumeTiming();
        must(table->pack());
    }
}
BENCHMARK(BM_Pack)->Arg(20000)->Unit(benchmark::kMillisecond);

// Parsing the expressions a scheme table is opened with (its tags' keys and filter) and a
// caption's: the editor parses them for every table and caption description it opens.
void BM_ParseExpressions(benchmark::State& state)
{
    const auto structure = std::make_shared<const Structure>(structure_from_specs(fields()));
    const std::vector<std::string> texts = {
        "EntityID", "ShapeID", "UPPER(NAIM)", kFilterF,
        "IIF(STATUS = 1, 'H=' + STR(VALUE1, 6, 1), SPACE(8)) + TRIM(NAIM) + STR(VALUE2 * 2 - VALUE3, 10, 3)"};
    for (auto _ : state)
        for (const std::string& text : texts) {
            auto expression = Expression::parse(structure, text);
            if (!expression)
                std::abort();
            benchmark::DoNotOptimize(expression);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_ParseExpressions)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(scratch_dir());
    return 0;
}
