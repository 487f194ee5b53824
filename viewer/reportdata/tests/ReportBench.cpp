// Building every report of an engine-capacity network: the largest scheme
// the engine's work pools accept has about 17 chambers, 17 consumers and 34
// sections. The network here has those plus a booster, a mixing station, a
// regulator and a jumper point, every consumer with heating, ventilation,
// hot water and heaters, and orifices on every consumer's section. One
// iteration builds the nine reports along the longest way and the nine
// scheme-wide reports (the target is under 100 ms for all of them).
#include "ReportBuilder.h"
#include "WayList.h"

#include "platform/bytes/TemporaryDirectory.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/fixtures/network_description.h"
#include "tools/fixtures/network_writer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace viewer {
namespace {

namespace fs = std::filesystem;

// Builds the network text: the common settings, the chart, and the source, booster, mixing,
// regulator and jumper lines, then 17 chambers, each with one consumer and two sections.
std::string Description()
{
    std::string d = "common REZIM=Расчетный SPOS_RAS=Нет T_NV=-10 R_T_NV=-26 ABS_SHER=0.5 GOD_RAC=2026\n"
                    "chart 150-70  8 70 35   2 70 41.7   -14 117.1 58.9   -26 150 70\n"
                    "source Котельная GEO_OTM=100 PRIZN_F=0 PRIZN_B=0 PRIZN_IST=Основ. SP_INF=Детал. PRESS_F=160 "
                    "PRESS_B=120 SUM_RASH=90 RASH_WATER=2 X1_KOL_R=2 SUM_RASH_1=90 FACT_NAP_1=40 chart=150-70\n"
                    "booster НС-1 PRIZN_F=0 PRIZN_B=0 X1_KOL_R=1 SUM_RASH_1=30 FACT_NAP_1=10 NAIM_F=ТК-9\n"
                    "mixing СН-1 PRIZN_F=0 PRIZN_B=0 X1_KOL_R=1 SUM_RASH_1=5 FACT_NAP_1=7\n"
                    "regulator РД-1 PRIZN_F=0 PRIZN_B=0 NAIM_F=ТК-5 MODE_R_F=Установ. PRESS_R_F=60 PRESS_KT_F=150\n"
                    "jumper ПМ-1 PRIZN_F=0 PRIZN_B=0 POLOG_ZADV=Открыта DLINA=10 DIAMETR=100 RASH_WATER=2\n";
    // Every consumer shares this attribute tail; it starts with a space because it follows
    // "consumer Дом-i".
    const std::string consumer =
        " PRIZN_F=0 PRIZN_B=0 chart=150-70 POLOG_ZADV=Открыта GEO_OTM=101 PRESS_F=150 PRESS_B=125 T_VN=20 "
        "NAGR_OTOPL=0.5 SHEMA_OTOP=Независ. TEPL_N_VEN=0.1 MAX_N_GVS=0.2 KOEF_NERAV=2 SHEMA_GVS=Смешан. "
        "KOL_D_OT=1 KOL_D_VEN=1 TYP_VVP0=кожухотруб. TYP_VVP1=кожухотруб. TYP_VVP2=кожухотруб. Q_0=0.3 Q_1=0.1 "
        "Q_2=0.1 SUM_RASH=5\n";
    // Each chamber is fed from the previous one, so the sections form one trunk from the source
    // through ТК-1 to ТК-17, with each house branching off its chamber.
    std::string previous = "Котельная";
    for (int i = 1; i <= 17; ++i) {
        const std::string chamber = "ТК-" + std::to_string(i);
        const std::string home = "Дом-" + std::to_string(i);
        // Supply pressure falls and return pressure rises along the trunk: i=1 gives 157 and 122,
        // i=17 gives 141 and 138.
        d += "node " + chamber + " PRIZN_F=0 PRIZN_B=0 GEO_OTM=100 PRESS_F=" + std::to_string(158 - i) +
             " PRESS_B=" + std::to_string(121 + i) + "\n";
        d += "consumer " + home + consumer;
        // Trunk flow drops by 5 at each chamber, one house's share: i=1 gives F_RASH=-85 and
        // B_RASH=85, i=17 gives -5 and 5.
        d += "section " + previous + " " + chamber + " NUM=1 DLINA=100 pipe=219x6 F_RASH=-" +
             std::to_string(90 - 5 * i) + " B_RASH=" + std::to_string(90 - 5 * i) +
             " F_SPOSOB=Канальный B_SPOSOB=Канальный\n";
        // Each house's section carries 5 and has orifice fields on both lines.
        d += "section " + chamber + " " + home +
             " NUM=1 DLINA=40 pipe=89x4 F_RASH=-5 B_RASH=5 F_POT_DIAF=3 B_POT_DIAF=2 B_D_DIAF=12\n";
        previous = chamber;
    }
    return d;
}

// Writes the description into a temporary directory, turns it into tables under the prefix "B" and
// loads them into net_. loaded_ tells whether the load succeeded.
class Scheme {
public:
    Scheme()
    {
        const fs::path description = dir_.path() / "bench.net";
        std::ofstream(description) << Description();
        prefix_ = (dir_.path() / "B").string();
        tevra::fixtures::write_network(tevra::fixtures::read_network_file(description.string()), prefix_);
        loaded_ = TData(prefix_).LoadNetwork(net_);
        // Sorted by name after loading, before any report reads it.
        net_.SortByName();
    }

    bool loaded_ = false;
    TStructure net_;
    std::string prefix_;
    tevra::TemporaryDirectory dir_{"viewer_report_bench_"};
};

void BM_AllReports(benchmark::State& state)
{
    Scheme scheme;
    if (!scheme.loaded_) {
        state.SkipWithError("the network did not load");
        return;
    }
    tevra::ScriptedUiServices ui;
    tevra::ScopedUiServices scope(ui);
    const ReportLayouts layouts = DefaultReportLayouts();
    TCross cross;
    // The source is found by its name converted to code page 1251; with the empty third argument
    // all ways from it are collected in cross.
    FindWays(scheme.net_, scheme.net_.FindNode(tevra::fromUtf8(tevra::CodePage::Ansi1251, "Котельная")), "", cross);
    // The way-list reports all run along this longest way.
    const TWay& way = *cross.At(static_cast<std::size_t>(LongestWayIndex(cross.Items())));
    int built = 0;
    for (auto _ : state) {
        // Kinds 0 to 8 are built as way-list reports; every kind except 7 and 8 is built
        // scheme-wide. That gives 9 + 9 = 18 builds per iteration.
        for (int kind = 0; kind <= 10; ++kind) {
            ReportRequest r;
            r.scheme = &scheme.net_;
            r.prefix = scheme.prefix_;
            r.kind = kind;
            r.layout = layouts[ReportLayoutKind(kind)];
            if (kind <= 8) {
                r.owner = ReportOwner::WayList;
                r.nodes = way.Items();
                // Adds 1 for each build that returned a report.
                built += BuildReport(r).has_value();
            }
            if (kind != 7 && kind != 8) {
                r.owner = ReportOwner::SchemeWide;
                r.nodes = SchemeWideNodes(scheme.net_, kind);
                built += BuildReport(r).has_value();
            }
        }
    }
    // "reports" is the average number of reports built in one iteration; "nodes" gives the network
    // size.
    state.counters["reports"] = static_cast<double>(built) / static_cast<double>(state.iterations());
    state.counters["nodes"] = static_cast<double>(scheme.net_.Count());
}
BENCHMARK(BM_AllReports)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace viewer

BENCHMARK_MAIN();
