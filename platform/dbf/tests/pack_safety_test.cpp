// Pack against the two ways it can lose records: a kill half-way (every write may be the last
// one that reaches the disk) and another handle on the same file that still remembers record
// numbers (a second editor, here a second process).
#include "test_support.h"

#include "platform/dbf/testsupport/forwarding_storage.h"

#include "tevra/dbf/table.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <map>

namespace tevra::dbf::testing {
namespace {

// Files in memory that stop taking any change after `budget` changes, as a disk whose program
// was killed at that point: every write, truncation, sync, creation, rename and removal after it is
// lost.
class KilledStorage : public ForwardingStorage {
public:
    explicit KilledStorage(MemoryStorage& disk) : ForwardingStorage(disk) {}

    std::unique_ptr<FileIo> create(const std::string& path) override
    {
        if (!spend('c'))
            return nullptr;
        return ForwardingStorage::create(path);
    }
    std::unique_ptr<FileIo> create_new(const std::string& path) override
    {
        if (!spend('c'))
            return nullptr;
        return ForwardingStorage::create_new(path);
    }
    bool remove(const std::string& path) override { return spend('d') && ForwardingStorage::remove(path); }
    bool rename(const std::string& from, const std::string& to) override
    {
        return spend('r') && ForwardingStorage::rename(from, to);
    }
    bool sync_directory_of(const std::string& path) override
    {
        return spend('y') && ForwardingStorage::sync_directory_of(path);
    }

    long budget = -1; // changes still allowed; negative: no limit
    bool killed = false;
    // The change the kill fell on: c create, w write, t truncate, s sync, r rename, d remove,
    // y directory sync.
    char killedAt = 0;

private:
    bool spend(char kind)
    {
        if (budget == 0) {
            if (!killed)
                killedAt = kind;
            killed = true;
            return false;
        }
        if (budget > 0)
            --budget;
        return true;
    }

    class KilledFile : public ForwardingFile {
    public:
        KilledFile(std::unique_ptr<FileIo> file, KilledStorage& owner) : ForwardingFile(std::move(file)), owner_(owner)
        {}
        bool write_at(std::uint64_t offset, const void* data, std::size_t size) override
        {
            return owner_.spend('w') && ForwardingFile::write_at(offset, data, size);
        }
        bool truncate(std::uint64_t size) override { return owner_.spend('t') && ForwardingFile::truncate(size); }
        bool sync() override { return owner_.spend('s') && ForwardingFile::sync(); }

    private:
        KilledStorage& owner_;
    };

    std::unique_ptr<FileIo> wrap(std::unique_ptr<FileIo> file, const std::string& /*path*/) override
    {
        return std::make_unique<KilledFile>(std::move(file), *this);
    }
};

const std::vector<FieldSpec> kFields = {{"ENTITYID", 'C', 20, 0}, {"NAIM", 'C', 30, 0}};
const std::vector<TagInfo> kTags = {{"ENTITYID", "ENTITYID", "", false, false},
                                    {"NAIM", "UPPER(NAIM)", "", false, false}};

// A table of `count` records with identifiers 1..count, every third one marked deleted.
void makeTable(Storage& storage, const std::string& name, int count)
{
    auto table = Table::create(name, kFields, kTags, nullptr, storage);
    ASSERT_NE(table, nullptr);
    for (int i = 1; i <= count; ++i) {
        ASSERT_EQ(table->append_blank(), ErrorCode::Ok);
        EXPECT_EQ(table->write_field(0, std::to_string(i)), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(table->write_field(1, "object " + std::to_string(i)), tevra::dbf::ErrorCode::Ok);
        if (i % 3 == 0) {
            EXPECT_EQ(table->set_deleted(true), tevra::dbf::ErrorCode::Ok);
        }
    }
}

// How often each identifier is held by a record that is not marked deleted.
std::map<std::string, int> keptIdentifiers(Table& table)
{
    std::map<std::string, int> seen;
    std::vector<Record> records;
    EXPECT_EQ(table.read_all_records(records), ErrorCode::Ok);
    for (const Record& record : records)
        if (!record.deleted()) {
            std::string id(record.field(0));
            id.erase(id.find_last_not_of(' ') + 1);
            ++seen[id];
        }
    return seen;
}

// How many kills fell on each kind of change (KilledStorage::killedAt).
using KillsByKind = std::map<char, int>;

// The kills fell inside the files' data too, not only on creations and renames: on every kind of
// change in `kinds`, the ones the operation under test makes (a storage that stopped counting the
// files' writes, truncations or syncs would leave those moments untried).
void expectKillsFellOn(const KillsByKind& kills, const std::string& kinds)
{
    std::string counts;
    for (const auto& [kind, count] : kills)
        counts += (counts.empty() ? "" : ", ") + std::string(1, kind) + " " + std::to_string(count);
    for (const char kind : kinds) {
        const auto found = kills.find(kind);
        EXPECT_GT(found == kills.end() ? 0 : found->second, 0)
            << "no kill fell on a change of kind " << kind << "; kills by kind: " << counts;
    }
}

// A pack killed after each of its changes in turn: opened again, the table checks clean and holds
// every kept record exactly once (the deleted ones either still marked or gone), and its index
// matches the records or is rebuilt from them as opening the scheme does.
TEST(PackSafety, APackKilledAtAnyWriteKeepsEveryRecordOnce)
{
    constexpr int kCount = 300;
    std::map<std::string, int> expected;
    for (int i = 1; i <= kCount; ++i)
        if (i % 3 != 0)
            expected[std::to_string(i)] = 1;

    bool completed = false;
    KillsByKind kills;
    for (long budget = 0; !completed && budget < 200; ++budget) {
        SCOPED_TRACE("killed after change " + std::to_string(budget));
        MemoryStorage disk;
        makeTable(disk, "/s/netpos", kCount);
        KilledStorage dying(disk);
        {
            auto table = Table::open("/s/netpos", {}, nullptr, dying);
            ASSERT_NE(table, nullptr);
            dying.budget = budget;
            const ErrorCode code = table->pack();
            completed = !dying.killed;
            if (dying.killed)
                ++kills[dying.killedAt];
            if (completed) {
                EXPECT_EQ(code, ErrorCode::Ok);
            }
        }
        ErrorCode error = ErrorCode::Ok;
        auto reopened = Table::open("/s/netpos", {}, &error, disk);
        ASSERT_NE(reopened, nullptr) << error_text(error);
        EXPECT_EQ(reopened->check_file(), ErrorCode::Ok);
        EXPECT_EQ(keptIdentifiers(*reopened), expected);
        ASSERT_TRUE(reopened->has_index());
        if (reopened->check_index() != ErrorCode::Ok) {
            EXPECT_FALSE(completed);
            EXPECT_EQ(reopened->reindex(), ErrorCode::Ok);
        }
        EXPECT_EQ(reopened->check_index(), ErrorCode::Ok);
        if (completed) {
            EXPECT_EQ(reopened->record_count(), static_cast<std::int64_t>(expected.size()));
        }
    }
    EXPECT_TRUE(completed);
    expectKillsFellOn(kills, "wts");
}

// A zap of a middle range killed after each of its changes in turn: opened again, the table
// checks clean and holds either every record it held (the zap never happened) or exactly those
// outside the range, each once; never a record twice.
TEST(PackSafety, AZapKilledAtAnyWriteLeavesTheTableWholeOrZapped)
{
    constexpr int kCount = 120;
    constexpr int kFirst = 31;
    constexpr int kRemoved = 50;
    std::map<std::string, int> before;
    std::map<std::string, int> after;
    for (int i = 1; i <= kCount; ++i) {
        if (i % 3 == 0)
            continue; // marked deleted by makeTable
        before[std::to_string(i)] = 1;
        if (i < kFirst || i >= kFirst + kRemoved)
            after[std::to_string(i)] = 1;
    }

    bool completed = false;
    KillsByKind kills;
    for (long budget = 0; !completed && budget < 200; ++budget) {
        SCOPED_TRACE("killed after change " + std::to_string(budget));
        MemoryStorage disk;
        makeTable(disk, "/s/zad", kCount);
        KilledStorage dying(disk);
        {
            auto table = Table::open("/s/zad", {}, nullptr, dying);
            ASSERT_NE(table, nullptr);
            dying.budget = budget;
            const ErrorCode code = table->zap(kFirst, kRemoved);
            completed = !dying.killed;
            if (dying.killed)
                ++kills[dying.killedAt];
            if (completed) {
                EXPECT_EQ(code, ErrorCode::Ok);
            }
        }
        ErrorCode error = ErrorCode::Ok;
        auto reopened = Table::open("/s/zad", {}, &error, disk);
        ASSERT_NE(reopened, nullptr) << error_text(error);
        EXPECT_EQ(reopened->check_file(), ErrorCode::Ok);
        const std::map<std::string, int> kept = keptIdentifiers(*reopened);
        EXPECT_TRUE(kept == before || kept == after) << kept.size() << " identifiers kept";
        if (reopened->check_index() != ErrorCode::Ok) {
            EXPECT_FALSE(completed);
            EXPECT_EQ(reopened->reindex(), ErrorCode::Ok);
        }
        EXPECT_EQ(reopened->check_index(), ErrorCode::Ok);
        if (completed) {
            EXPECT_EQ(kept, after);
            EXPECT_EQ(reopened->record_count(), kCount - kRemoved);
        }
    }
    EXPECT_TRUE(completed);
    expectKillsFellOn(kills, "wts");
}

// Waits for one byte from the pipe; false when the other side is gone.
bool waitFor(int fd)
{
    char byte = 0;
    return ::read(fd, &byte, 1) == 1;
}

void signal(int fd)
{
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(fd, &byte, 1);
}

// Editor A (a child process) stands on record 3 and renames it; editor B deletes record 1 and
// packs meanwhile. A's write must land on the record it stood on: B's pack leaves the file alone
// while A has it open, and packs once A has closed it.
TEST(PackSafety, APackNeverMovesRecordsUnderAnotherHandle)
{
    ScratchDir dir;
    const std::string name = dir.file("demotk");
    makeTable(disk_storage(), name, 9);

    int toChild[2];
    int toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = 1;
        {
            auto table = Table::open(name);
            if (table && table->go(4) == ErrorCode::Ok) { // the record of identifier 4
                signal(toParent[1]);
                waitFor(toChild[0]); // the other editor packs now
                if (table->write_field(1, "renamed by A") == ErrorCode::Ok)
                    status = 0;
            }
        }
        signal(toParent[1]);
        ::_exit(status);
    }
    ASSERT_TRUE(waitFor(toParent[0]));
    {
        auto table = Table::open(name);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->go(1), ErrorCode::Ok);
        ASSERT_EQ(table->set_deleted(true), ErrorCode::Ok);
        EXPECT_EQ(table->pack(), ErrorCode::InUse); // A still has the table open
        EXPECT_EQ(table->zap(2, 1), ErrorCode::InUse);
        signal(toChild[1]);
        ASSERT_TRUE(waitFor(toParent[0]));
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(table->pack(), ErrorCode::Ok); // alone now
        EXPECT_EQ(table->check_file(), ErrorCode::Ok);
        EXPECT_EQ(table->check_index(), ErrorCode::Ok);
        std::map<std::string, std::string> names;
        for (tevra::dbf::ErrorCode moved = table->top(); moved == tevra::dbf::ErrorCode::Ok && !table->eof();
             moved = table->skip()) {
            std::string id = table->field_text(0);
            std::string naim = table->field_text(1);
            id.erase(id.find_last_not_of(' ') + 1);
            naim.erase(naim.find_last_not_of(' ') + 1);
            names[id] = naim;
        }
        EXPECT_EQ(names.count("1"), 0u);
        EXPECT_EQ(names["4"], "renamed by A");
        EXPECT_EQ(names["5"], "object 5");
        EXPECT_EQ(names["2"], "object 2");
    }
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
        ::close(fd);
}

} // namespace
} // namespace tevra::dbf::testing
