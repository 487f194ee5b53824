// The subscheme loop's control flow on a small network read from its tables
// as a run reads them: which sources make subschemes, how many passes run,
// when the resistance step and the flow correction run, and what is written.
#include "engine/run/driver.h"
#include "engine/table_io/tests/fixture_table_set.h"
#include "engine/tables/engine_messages.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace netcalc {
namespace {

// What the network description leaves open.
struct NetworkChoice {
    const char* mode = "Расчетный";           // REZIM
    const char* correction = "Нет";           // SPOS_RAS
    const char* sourceKind = "Основ.";        // PRIZN_IST
    const char* sourceDescription = "Упрощ."; // SP_INF: "Детал." with no pump given has no working pump
    const char* valves = "Открыта";           // F_POLOG and B_POLOG of the section
};

// One source, one consumer and the section between them: the source's pump
// branch, the two pipes, the consumer branch and the closure branch. The
// consumer is an elevator-fed heating load given no resistance of its own,
// so an operation pass settles its resistance step at once; its flow may
// not be raised (KOEF_PR_G 1), so a design flow correction settles at once.
std::string onePipeNetwork(const NetworkChoice& choice)
{
    return std::string("common REZIM=") + choice.mode + " SPOS_RAS=" + choice.correction + R"( \
       PODBOR_EL=Оптимальный T_NV=-26 R_T_NV=-26 R_S_T_NV=3.8 RAZN_T_W_G=5 R_S_T_G=5 R_T_GVS=60 \
       R_T_HV=5 R_T_W_A_P=90 R_T_W_A_O=50 D_MIN_SOP=3 D_MIN_DIAF=3 ABS_SHER=0.5 GOD_RAC=2026 PROC_NORM=160
chart 150-70  8 70 35   2 70 41.7   -14 117.1 58.9   -26 150 70
source Котельная GEO_OTM=120 PRESS_OUT=65 PRESS_IN=25 T_WATER=5 chart=150-70 \
       PRIZN_IST=)" +
           choice.sourceKind + " SP_INF=" + choice.sourceDescription + R"(
consumer Дом GEO_OTM=122 POLOG_ZADV=Открыта chart=150-70 T_VN=20 VYSOTA=15 NAGR_OTOPL=0.45 \
       SHEMA_OTOP=Элеватор. KOEF_SMES=2.2 KT_T_P_AR=95 KOEF_PR_G=1 SOPR_AB=Нет
section Котельная Дом NAL=Нет SPOSOB=Канальный P_SHER=0.01 P_TEPLO=1 GODZAKL=1995 SUMSOPR=3 \
       DLINA=100 pipe=108x4 POLOG=)" +
           choice.valves + "\n";
}

// Writes the network's tables, reads them as a run does and runs the
// subscheme loop over them; what the loop logged, or nothing when the tables
// could not be written or read.
std::optional<std::string> runLoop(RunContext& c, const std::string& description)
{
    tevra::testing::TempDir dir;
    const auto prefix = dir.path() / "D";
    if (!test::writeTableSetFromText(description, prefix) || readNetwork(c, prefix.string()) != 0)
        return std::nullopt;
    const size_t before = c.log().written().size();
    EXPECT_EQ(runSubschemes(c), 0);
    return c.log().written().substr(before);
}

size_t occurrences(const std::string& text, const std::string& line)
{
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

std::string moduleLineText(const char* name)
{
    return " " + std::string(text::kModule.view()) + name + "\n";
}

struct FlowCase {
    NetworkChoice choice;
    size_t resistanceSteps; // CHECK_SOPR1 calls over the three passes
    size_t corrections;     // G_correct calls
};

TEST(DriverFlow, ThreePassesWithTheStepsTheModeAsksFor)
{
    const FlowCase cases[] = {
        {{"Расчетный", "Нет"}, 0, 0},
        {{"Расчетный", "Да"}, 0, 1},   // correction after pass 2; settled at once
        {{"Эксплуатац.", "Да"}, 3, 0}, // correction only in the design mode
        {{"Наладочный", "Нет"}, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.choice.mode + ", correction " + c.choice.correction);
        RunContext context;
        const std::optional<std::string> written = runLoop(context, onePipeNetwork(c.choice));
        ASSERT_TRUE(written);
        const std::string& log = *written;
        EXPECT_EQ(occurrences(log, moduleLineText("ZADVIG")), 1u);
        EXPECT_EQ(occurrences(log, moduleLineText("rash_ab")), 3u);
        EXPECT_EQ(occurrences(log, moduleLineText("RASKRU")), 3u);
        EXPECT_EQ(occurrences(log, moduleLineText("INFO_AB_ALL")), 3u);
        EXPECT_EQ(occurrences(log, moduleLineText("CHECK_SOPR1")), c.resistanceSteps);
        EXPECT_EQ(occurrences(log, std::string(text::kFlowCorrection.view())), c.corrections);
        EXPECT_EQ(occurrences(log, std::string(text::kWritingTable.view()) + "POS.DBF"), 1u);
        EXPECT_EQ(occurrences(log, std::string(text::kWritingTable.view()) + "UCH.DBF"), 1u);
        EXPECT_EQ(context.IERR(), 0);
    }
}

TEST(DriverFlow, AdditionalSourcesMakeNoSubscheme)
{
    RunContext context;
    EXPECT_EQ(runLoop(context, onePipeNetwork({.sourceKind = "Допол."})), "");
}

TEST(DriverFlow, ASubschemeLeftWithTheClosureBranchOnlyIsDropped)
{
    RunContext context;
    // The source's pumps are all off and both valves of its section closed:
    // once the valves cut the network, only the closure branch is left.
    const std::optional<std::string> written =
        runLoop(context, onePipeNetwork({.sourceDescription = "Детал.", .valves = "Закрыта"}));
    ASSERT_TRUE(written);
    const std::string& log = *written;
    EXPECT_EQ(occurrences(log, moduleLineText("TUPIC")), 1u);
    EXPECT_EQ(occurrences(log, moduleLineText("INDZER")), 0u);
    EXPECT_EQ(occurrences(log, std::string(text::kWritingTable.view())), 0u);
}

} // namespace
} // namespace netcalc
