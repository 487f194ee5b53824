// A "save as" over another scheme's table set killed with SIGKILL at many of its file operations
// (a child process counts them and kills itself at the chosen one, so every point is the same on
// any machine). After the recovery the next open runs, the target directory holds either the old
// set or the complete new one, every record of every table compared raw with the set before the
// save and with the set an uninterrupted save leaves, and no staging file is left in either
// directory. The same for a fragment saved over another fragment.
#include "SessionFixture.h"

#include "editor/data/journal/SaveJournal.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/Layer.h"
#include "tools/testsupport/KillChild.h"
#include "tools/testsupport/RawDbf.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <csignal>
#include <cstdio>
#include <sstream>

namespace tevra::exchange::testing {
namespace {

// Every table of a directory by name with its raw records, and the scheme files whole.
using SetContents = std::map<std::string, std::vector<std::string>>;
SetContents setContents(const fs::path& directory)
{
    SetContents contents;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        const std::string bytes = tevra::testing::readWholeFile(entry.path());
        if (name.ends_with(".dbf"))
            contents[name] = tevra::testing::rawDbfRecords(bytes);
        else if (name.ends_with(".wgrf"))
            contents[name] = {bytes};
    }
    return contents;
}

// Names a save stages or journals under: "~..." and "....tmp".
std::vector<std::string> stagingFiles(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("~") || name.ends_with(".tmp") || name.ends_with(".sav"))
            names.push_back(name);
    }
    return names;
}

class SaveKillTest : public SessionTestBase {
protected:
    // Scheme A (net in a/): five objects and two sections. Scheme B (plan in b/): 18 objects of
    // another scheme. Both saved and closed.
    void makeSchemes()
    {
        {
            auto a = scheme(in("a", "net.wgrf"));
            a->createNew();
            auto& source = a->place(0, {-100000, 0}, "Котельная");
            auto& chamber = a->place(4, {0, 0}, "ТК-1");
            auto& consumer = a->place(7, {100000, 50000}, "Дом-1");
            a->place(1, {0, 80000}, "НС-1");
            a->place(3, {-50000, -60000}, "Узел-1");
            EXPECT_NE(model::testing::drawSection(*a->shape, source, {}, chamber), nullptr);
            EXPECT_NE(model::testing::drawSection(*a->shape, chamber, {}, consumer), nullptr);
            ASSERT_EQ(a->session.SaveScheme(in("a", "net.wgrf"), a->window), SaveOutcome::Saved);
        }
        {
            auto b = scheme(in("b", "plan.wgrf"));
            b->createNew();
            for (int i = 0; i < 18; ++i)
                b->place(i % 2 == 0 ? 7 : 4, {i * 20000, -i * 10000},
                         (i % 2 == 0 ? "Дом-" : "ТК-") + std::to_string(i + 10));
            ASSERT_EQ(b->session.SaveScheme(in("b", "plan.wgrf"), b->window), SaveOutcome::Saved);
        }
        ASSERT_TRUE(cache_.Entries().empty());
    }

    // A fresh copy of the two scheme directories under `name`.
    fs::path copyOfSchemes(const std::string& name)
    {
        const fs::path root = dir_.path() / name;
        fs::create_directories(root);
        fs::copy(dir_.path() / "a", root / "a", fs::copy_options::recursive);
        fs::copy(dir_.path() / "b", root / "b", fs::copy_options::recursive);
        return root;
    }

    std::vector<std::string> childArguments(const fs::path& root, long killAt) const
    {
        return {programDir(), (root / "a" / "net.wgrf").string(), (root / "b" / "plan.wgrf").string(),
                std::to_string(killAt)};
    }

    // The saves one after another, each in a process of its own forked by one start of the child.
    std::vector<tevra::testing::KillChildRun> runChildren(const std::vector<std::vector<std::string>>& runs)
    {
        return tevra::testing::runKillChildren(std::string(TEVRA_BINARY_DIR) + "/tests/save_kill_child", runs,
                                               dir_.path());
    }

    // After each kill at `points` (run `killed`, in the same order, in the folder `prefix` + its
    // point), the recovery the next open of `b/subject` runs first, then: directory b holds the old
    // set or the new one whole, and neither directory keeps a staging file. Both outcomes must occur.
    void expectTheOldOrTheNewAfterEachKill(const std::vector<long>& points,
                                           const std::vector<tevra::testing::KillChildRun>& killed,
                                           const std::string& kinds, const std::string& prefix,
                                           const std::string& subject, const SetContents& oldSet,
                                           const SetContents& newSet)
    {
        ASSERT_EQ(killed.size(), points.size()) << (killed.empty() ? "" : killed.back().output);
        // The kills cut the files' data too, not only the renames between them: the save's writes
        // and syncs of the staged files and of the journal (it truncates none: each is written new).
        const std::map<char, long> byKind = tevra::testing::killPointsByKind(kinds, points);
        for (const char kind : std::string("ws"))
            EXPECT_GT(byKind.contains(kind) ? byKind.at(kind) : 0L, 0L)
                << "no kill at an operation of kind " << kind
                << "; kills by kind: " << tevra::testing::killPointsByKindText(byKind);
        int keptOld = 0;
        int gotNew = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const long k = points[i];
            SCOPED_TRACE("killed at operation " + std::to_string(k) + " (" + kinds[static_cast<size_t>(k - 1)] + ")");
            const fs::path root = dir_.path() / (prefix + std::to_string(k));
            ASSERT_TRUE(killed[i].killed) << killed[i].output;
            storage::RecoverInterruptedSaves(dbf::disk_storage(), (root / "b" / subject).string());
            const SetContents after = setContents(root / "b");
            const bool isOld = after == oldSet;
            const bool isNew = after == newSet;
            EXPECT_TRUE(isOld || isNew) << "a mixed set";
            keptOld += isOld ? 1 : 0;
            gotNew += isNew ? 1 : 0;
            EXPECT_EQ(stagingFiles(root / "b"), std::vector<std::string>());
            EXPECT_EQ(stagingFiles(root / "a"), std::vector<std::string>());
            fs::remove_all(root);
        }
        EXPECT_GT(keptOld, 0);
        EXPECT_GT(gotNew, 0);
    }
};

TEST_F(SaveKillTest, ASaveKilledAtAnyOperationLeavesTheOldSetOrTheNewOne)
{
    makeSchemes();
    const SetContents oldSet = setContents(dir_.path() / "b");

    // The save uninterrupted: the new set, and the operations it takes.
    const fs::path whole = copyOfSchemes("whole");
    const std::vector<tevra::testing::KillChildRun> uninterrupted = runChildren({childArguments(whole, 0)});
    ASSERT_EQ(uninterrupted.size(), 1u);
    const tevra::testing::KillChildRun& full = uninterrupted[0];
    ASSERT_EQ(full.exitCode, 0) << full.output;
    const tevra::testing::KillChildOperations counted = tevra::testing::parseKillChildOperations(full.output);
    const long operations = counted.operations;
    const std::string& kinds = counted.kinds;
    ASSERT_GT(operations, counted.opening) << full.output;
    ASSERT_EQ(kinds.size(), static_cast<size_t>(operations)) << full.output;
    const SetContents newSet = setContents(whole / "b");
    ASSERT_NE(newSet, oldSet);
    EXPECT_TRUE(stagingFiles(whole / "b").empty());
    // The new set holds the saved scheme's objects in its entity table beside the other scheme's.
    ASSERT_EQ(newSet.at("plan.dbf").size(), 18u + 5u);

    // Kill points: every rename, removal, directory sync and truncation (where the order of the
    // commit lies), every twentieth of the other operations (creations, writes, syncs of staged
    // files and of the journal), and the first and the last of each kind.
    const std::vector<long> points = tevra::testing::killPoints(counted, 20);
    std::vector<std::vector<std::string>> runs;
    for (long k : points)
        runs.push_back(childArguments(copyOfSchemes("kill" + std::to_string(k)), k));
    expectTheOldOrTheNewAfterEachKill(points, runChildren(runs), kinds, "kill", "plan.wgrf", oldSet, newSet);
}

// A fragment saved over an existing fragment (its file and its tables) killed at many of its file
// operations: after the recovery the next open or save runs, the fragment's directory holds the old
// fragment or the complete new one, every record of every table compared raw with both, and no
// staging file is left. The child's identifiers come from a clock that stands still, so that every
// run makes the same new fragment.
TEST_F(SaveKillTest, AFragmentSaveKilledAtAnyOperationLeavesTheOldFragmentOrTheNewOne)
{
    makeSchemes();
    {
        // The old fragment: the first section of scheme A (the second section comes in the new one).
        auto a = scheme(in("a", "net.wgrf"));
        a->open();
        a->shape->RebuildIndexes();
        model::DEntity* first = a->shape->layer(model::kLayerPipes).GetEntity(0);
        ASSERT_NE(first, nullptr);
        first->SetSelected(*a->shape, true);
        ASSERT_EQ(a->session.SaveFragment(in("b", "frag.wgrf"), a->window), FragmentSaveOutcome::Saved);
    }
    const SetContents oldFragment = setContents(dir_.path() / "b");
    const auto fragmentRuns = [&](const std::vector<long>& killAt) {
        std::vector<std::vector<std::string>> runs;
        for (long k : killAt) {
            const fs::path root = copyOfSchemes("fragment" + std::to_string(k));
            runs.push_back({programDir(), (root / "a" / "net.wgrf").string(), (root / "b" / "frag.wgrf").string(),
                            std::to_string(k)});
        }
        return tevra::testing::runKillChildren(std::string(TEVRA_BINARY_DIR) + "/tests/fragment_kill_child", runs,
                                               dir_.path());
    };

    const std::vector<tevra::testing::KillChildRun> uninterrupted = fragmentRuns({0});
    ASSERT_EQ(uninterrupted.size(), 1u);
    ASSERT_EQ(uninterrupted[0].exitCode, 0) << uninterrupted[0].output;
    const tevra::testing::KillChildOperations counted =
        tevra::testing::parseKillChildOperations(uninterrupted[0].output);
    ASSERT_GT(counted.operations, counted.opening) << uninterrupted[0].output;
    const SetContents newFragment = setContents(dir_.path() / "fragment0" / "b");
    ASSERT_NE(newFragment, oldFragment);
    EXPECT_TRUE(stagingFiles(dir_.path() / "fragment0" / "b").empty());
    // The new fragment's tables hold the old fragment's records and the new one's after them.
    ASSERT_EQ(oldFragment.at("fraguch.dbf").size(), 1u);
    ASSERT_EQ(newFragment.at("fraguch.dbf").size(), 3u);
    EXPECT_EQ(newFragment.at("fraguch.dbf")[0], oldFragment.at("fraguch.dbf")[0]);

    // Kill points as for the scheme's save, but of the renames after the commit (two for each of the
    // fragment's twenty tables, all alike) only the first, the last and every eighth: each run
    // costs an open of the scheme under the sanitizers.
    std::vector<long> points;
    const long firstRename = static_cast<long>(counted.kinds.find('r')) + 1;
    const long lastRename = static_cast<long>(counted.kinds.rfind('r')) + 1;
    for (long k : tevra::testing::killPoints(counted, 20))
        if (counted.kinds[static_cast<size_t>(k - 1)] != 'r' || k == firstRename || k == lastRename ||
            (k - firstRename) % 8 == 0)
            points.push_back(k);
    expectTheOldOrTheNewAfterEachKill(points, fragmentRuns(points), counted.kinds, "fragment", "frag.wgrf", oldFragment,
                                      newFragment);
}

// A journal cut at any byte (a kill while it was written) reads as what was written in full up to
// there: a head cut short is known for one (the save had made nothing yet), each file entry counts
// only when whole.
TEST_F(SaveKillTest, AJournalCutAtAnyByteReadsAsTheEntriesWrittenInFull)
{
    const std::string scheme = in("b", "plan.wgrf");
    auto journal = storage::SaveJournal::Begin(dbf::disk_storage(), scheme);
    ASSERT_NE(journal, nullptr);
    const std::string head = tevra::testing::readWholeFile(journal->Path());
    const std::vector<std::string> made = {"~1_0.dbf", "~1_0.cdx", "2.tmp"};
    std::vector<size_t> ends; // the journal's size after each entry
    for (const std::string& name : made) {
        ASSERT_TRUE(journal->NoteMade(in("b", name)));
        ends.push_back(fs::file_size(journal->Path()));
    }
    const std::string bytes = tevra::testing::readWholeFile(journal->Path());
    for (size_t length = 0; length <= bytes.size(); ++length) {
        SCOPED_TRACE("cut at byte " + std::to_string(length));
        const storage::SaveJournalContents read = storage::ParseSaveJournal(bytes.substr(0, length));
        EXPECT_FALSE(read.committed);
        if (length < head.size()) {
            EXPECT_TRUE(read.headCutShort);
            EXPECT_FALSE(read.valid);
            continue;
        }
        EXPECT_TRUE(read.valid);
        EXPECT_EQ(read.subject, "plan.wgrf");
        const size_t whole =
            static_cast<size_t>(std::count_if(ends.begin(), ends.end(), [&](size_t end) { return end <= length; }));
        EXPECT_EQ(read.made, std::vector<std::string>(made.begin(), made.begin() + static_cast<long>(whole)));
    }
    // Text that is no journal, or one of another program, is none.
    for (const std::string text : {"Tevraed save journal\nX\n", "another file", "Tevraed save\n"})
        EXPECT_FALSE(storage::ParseSaveJournal(text).valid || storage::ParseSaveJournal(text).headCutShort) << text;
    journal->Abandon();
    EXPECT_FALSE(fs::exists(journal->Path()));
}

// The recovery leaves alone a journal a running save holds, and one of another scheme file in the
// same directory; the journal of the scheme, abandoned by a save that died, goes with its files.
TEST_F(SaveKillTest, TheRecoveryActsOnlyOnTheSchemesJournalsThatNoSaveHolds)
{
    auto write = [&](const std::string& name) { std::ofstream(in("b", name)) << "staged"; };
    auto running = storage::SaveJournal::Begin(dbf::disk_storage(), in("b", "plan.wgrf"));
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE(running->NoteMade(in("b", "~1_0.dbf")));
    write("~1_0.dbf");
    {
        auto other = storage::SaveJournal::Begin(dbf::disk_storage(), in("b", "other.wgrf"));
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(other->NoteMade(in("b", "~2_0.dbf")));
        write("~2_0.dbf");
        auto died = storage::SaveJournal::Begin(dbf::disk_storage(), in("b", "PLAN.wgrf"));
        ASSERT_NE(died, nullptr);
        ASSERT_TRUE(died->NoteMade(in("b", "~3_0.dbf")));
        write("~3_0.dbf");
        // Both are let go without finishing, as a killed save lets go of its journal.
    }
    storage::RecoverInterruptedSaves(dbf::disk_storage(), in("b", "plan.wgrf"));
    std::set<std::string> left;
    for (const auto& item : fs::directory_iterator(dir_.path() / "b"))
        left.insert(item.path().filename().string());
    EXPECT_EQ(left.size(), 4u) << ::testing::PrintToString(left);
    EXPECT_TRUE(left.count("~1_0.dbf")) << "the running save's";
    EXPECT_TRUE(left.count(fs::path(running->Path()).filename().string()));
    EXPECT_TRUE(left.count("~2_0.dbf")) << "another scheme's";
    EXPECT_FALSE(left.count("~3_0.dbf")) << "the dead save's";
    running->Abandon();
}

} // namespace
} // namespace tevra::exchange::testing
