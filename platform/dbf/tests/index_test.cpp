// The production index: tags with key, filter, unique and descending; upkeep
// on every write; tag order, seek and seek-next with prefix semantics checked
// against a brute-force scan of random data; reindex, check and damaged files.
#include "tevra/dbf/table.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

using namespace tevra::dbf;

namespace {

// A record passes filter F when it is not deleted and its Status is neither 2 nor 3. passes_f
// applies the same rule on the brute-force side.
const std::string kFilterF = "(.NOT. DELETED()) .AND. (.NOT. STATUS = 2) .AND. (.NOT. STATUS = 3)";

// The field indexes used by set_text, set_number and write_field follow this order: 1 is Status
// and 5 is Add1.
std::vector<FieldSpec> entity_fields()
{
    return {{"EntityID", 'C', 20, 0}, {"Status", 'N', 2, 0}, {"Entities", 'N', 2, 0},
            {"Subtype1", 'N', 2, 0},  {"Memory", 'N', 8, 0}, {"Add1", 'C', 10, 0}};
}

// Each tag is {name, key, filter, unique, descending}. The tags() checks below confirm NaimDown as
// descending and NaimOnce as unique.
std::vector<TagInfo> entity_tags()
{
    return {{"entityID", "EntityID", "", false, false},
            {"SearchNaim", "Add1", kFilterF, false, false},
            {"NaimByObj", "STR(Entities,2,0)+Add1",
             kFilterF + " .AND. ((Entities = 3) .Or. (Entities = 6) .Or. (Entities = 7))", false, false},
            {"ObjByNaim", "STR(Entities,2,0)+STR(Subtype1,2,0)+Add1", kFilterF, false, false},
            {"NaimDown", "Add1", "", false, true},
            {"NaimOnce", "Add1", "", true, false},
            {"ByMemory", "Memory", "", false, false}};
}

// pad truncates or space-pads to the field width, the way a C field stores text. For example,
// pad("TK1", 10) is "TK1" followed by seven spaces.
std::string pad(const std::string& text, std::size_t width)
{
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

// two right-aligns in two characters like STR(n,2,0): 3 gives " 3" and 12 gives "12". Numbers of
// three or more digits come back unchanged.
std::string two(int n)
{
    std::string s = std::to_string(n);
    return std::string(s.size() < 2 ? 2 - s.size() : 0, ' ') + s;
}

// What the test knows of every record, to compute the tags by brute force.
struct Row {
    std::string id;
    int status = 0, entities = 3, subtype = 0, memory = 0;
    std::string name;
    bool deleted = false;
};

// Each test gets a fresh /s/scheme with all seven tags in in-memory storage. append writes the
// table and rows_ together, so rows_[i] describes record i+1 as long as both stay in step.
class IndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorCode code;
        table_ = Table::create("/s/scheme", entity_fields(), entity_tags(), &code, storage_);
        ASSERT_TRUE(table_) << error_text(code);
    }

    void append(const Row& row)
    {
        Record r = table_->blank_record();
        EXPECT_EQ(r.set_text(0, row.id), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(r.set_number(1, row.status), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(r.set_number(2, row.entities), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(r.set_number(3, row.subtype), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(r.set_number(4, row.memory), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(r.set_text(5, row.name), tevra::dbf::ErrorCode::Ok);
        r.set_deleted(row.deleted);
        ASSERT_EQ(table_->append(r), ErrorCode::Ok);
        rows_.push_back(row);
    }

    bool passes_f(const Row& r) const { return !r.deleted && r.status != 2 && r.status != 3; }

    // The (key, recno) entries a tag must hold, in ascending order.
    std::vector<std::pair<std::string, std::int64_t>> expected(const std::string& tag) const
    {
        // Keys are built as the tag expressions would build them. Any tag not named here,
        // including NAIMONCE, falls back to the plain padded name with no filter and no
        // uniqueness. Sorting pairs puts equal keys in record-number order, which the tags are
        // expected to keep.
        std::vector<std::pair<std::string, std::int64_t>> out;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const Row& r = rows_[i];
            std::string key;
            if (tag == "SEARCHNAIM") {
                if (!passes_f(r))
                    continue;
                key = pad(r.name, 10);
            } else if (tag == "NAIMBYOBJ") {
                if (!passes_f(r) || !(r.entities == 3 || r.entities == 6 || r.entities == 7))
                    continue;
                key = two(r.entities) + pad(r.name, 10);
            } else if (tag == "OBJBYNAIM") {
                if (!passes_f(r))
                    continue;
                key = two(r.entities) + two(r.subtype) + pad(r.name, 10);
            } else {
                key = pad(r.name, 10);
            }
            out.emplace_back(key, static_cast<std::int64_t>(i + 1));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Records found by seek + seek-next of a prefix (in `reader`, the table
    // itself by default), and by brute force.
    void expect_seek_matches_scan(const std::string& tag, const std::string& prefix, Table* reader = nullptr)
    {
        // The reader, when given, does the seeking. The brute-force side always reads this
        // fixture's rows_, so it checks what the other open sees against what this open wrote.
        Table& table = reader ? *reader : *table_;
        ASSERT_EQ(table.select_tag(tag), ErrorCode::Ok);
        std::vector<std::int64_t> found;
        // Collection stops at the first result other than Found. seek_next returns After once the
        // next key lacks the prefix, and Eof at the end.
        for (SeekResult r = table.seek(prefix); r == SeekResult::Found; r = table.seek_next())
            found.push_back(table.record_number());
        std::vector<std::int64_t> scan;
        // expected is sorted, so the prefix matches come out in tag order and compare element by
        // element with found.
        for (const auto& [key, recno] : expected(tag))
            if (key.compare(0, prefix.size(), prefix) == 0)
                scan.push_back(recno);
        EXPECT_EQ(found, scan) << tag << " prefix '" << prefix << "'";
    }

    std::vector<std::int64_t> walk(const std::string& tag, Table* reader = nullptr)
    {
        Table& table = reader ? *reader : *table_;
        EXPECT_EQ(table.select_tag(tag), ErrorCode::Ok);
        std::vector<std::int64_t> out;
        // The walk stops on an error from top or skip as well as at eof. A damaged or failing tag
        // therefore yields a short or empty list rather than looping.
        for (tevra::dbf::ErrorCode moved = table.top(); moved == tevra::dbf::ErrorCode::Ok && !table.eof();
             moved = table.skip())
            out.push_back(table.record_number());
        return out;
    }

    // Each name is 0 to 9 characters, each drawn from the literal's first six chars, so empty
    // names occur and keys collide often.
    std::string random_name(std::mt19937& rng)
    {
        std::string name;
        int length = std::uniform_int_distribution<int>(0, 9)(rng);
        for (int i = 0; i < length; ++i)
            name += "ABCDТК"[std::uniform_int_distribution<int>(0, 5)(rng)];
        return name;
    }

    MemoryStorage storage_;
    std::unique_ptr<Table> table_;
    std::vector<Row> rows_;
};

// Reduces the expected (key, recno) entries to record numbers so they compare with walk results.
std::vector<std::int64_t> recnos(const std::vector<std::pair<std::string, std::int64_t>>& entries)
{
    std::vector<std::int64_t> out;
    for (const auto& e : entries)
        out.push_back(e.second);
    return out;
}

// Tag names come back uppercased, and select_tag matches them in any case. An empty name selects
// no tag, and an unknown name leaves TagName.
TEST_F(IndexTest, CreateWritesTheTagsWithTheirDefinitions)
{
    std::vector<TagInfo> tags = table_->tags();
    ASSERT_EQ(tags.size(), 7u);
    EXPECT_EQ(tags[0].name, "ENTITYID");
    EXPECT_EQ(tags[2].key, "STR(Entities,2,0)+Add1");
    EXPECT_EQ(tags[1].filter, kFilterF);
    EXPECT_TRUE(tags[4].descending);
    EXPECT_TRUE(tags[5].unique);
    // Dropping the table closes it, so the reopen reads the tag definitions create wrote rather
    // than anything kept in memory.
    table_.reset();
    ErrorCode code;
    auto reopened = Table::open("/s/scheme", {}, &code, storage_);
    ASSERT_TRUE(reopened) << error_text(code);
    ASSERT_EQ(reopened->tags().size(), 7u);
    EXPECT_EQ(reopened->tags()[3].key, "STR(Entities,2,0)+STR(Subtype1,2,0)+Add1");
    EXPECT_TRUE(reopened->tags()[4].descending);
    EXPECT_EQ(reopened->check_index(), ErrorCode::Ok);
    EXPECT_EQ(reopened->select_tag("searchnaim"), ErrorCode::Ok);
    EXPECT_EQ(reopened->selected_tag(), "SEARCHNAIM");
    EXPECT_EQ(reopened->select_tag("nosuch"), ErrorCode::TagName);
    EXPECT_EQ(reopened->select_tag(""), ErrorCode::Ok);
    EXPECT_EQ(reopened->selected_tag(), "");
}

// Records 2 and 3 fail on Status and record 4 is deleted, so SearchNaim holds 1 and 5. NaimByObj
// also drops 5, whose Entities is 5.
TEST_F(IndexTest, FilterFHidesDeletedAndStatusTwoAndThree)
{
    append({"1", 0, 3, 4, 0, "A", false});
    append({"2", 2, 3, 4, 1, "B", false});
    append({"3", 3, 3, 4, 2, "C", false});
    append({"4", 0, 3, 4, 3, "D", true});
    append({"5", 1, 5, 4, 4, "E", false});
    EXPECT_EQ(walk("SearchNaim"), (std::vector<std::int64_t>{1, 5}));
    EXPECT_EQ(walk("NaimByObj"), (std::vector<std::int64_t>{1})) << "entities 5 is not an object";
    // Record 1 gets Status 3, record 2 gets Status 0 and record 5 is deleted. The index must
    // follow all three, leaving only record 2.
    EXPECT_EQ(table_->go(1), tevra::dbf::ErrorCode::Ok);
    ASSERT_EQ(table_->write_field(1, "3"), ErrorCode::Ok);
    EXPECT_EQ(table_->go(2), tevra::dbf::ErrorCode::Ok);
    ASSERT_EQ(table_->write_field(1, "0"), ErrorCode::Ok);
    EXPECT_EQ(table_->go(5), tevra::dbf::ErrorCode::Ok);
    ASSERT_EQ(table_->set_deleted(true), ErrorCode::Ok);
    EXPECT_EQ(walk("SearchNaim"), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(table_->check_index(), ErrorCode::Ok);
}

// SearchNaim order is NS1(4), TK1(1), TK1(5), TK10(2), TK2(3), with equal keys in record order.
TEST_F(IndexTest, SeekHasPrefixSemantics)
{
    for (const char* name : {"TK1", "TK10", "TK2", "NS1", "TK1"})
        append({"", 0, 3, 4, 0, name, false});
    ASSERT_EQ(table_->select_tag("SearchNaim"), ErrorCode::Ok);
    EXPECT_EQ(table_->seek("TK1"), SeekResult::Found);
    EXPECT_EQ(table_->record_number(), 1);
    EXPECT_EQ(table_->seek_next(), SeekResult::Found);
    EXPECT_EQ(table_->record_number(), 5);
    EXPECT_EQ(table_->seek_next(), SeekResult::Found);
    EXPECT_EQ(table_->record_number(), 2) << "TK10 begins with TK1";
    EXPECT_EQ(table_->seek_next(), SeekResult::After) << "TK2 does not";
    EXPECT_EQ(table_->record_number(), 3);
    EXPECT_EQ(table_->seek("TK1       "), SeekResult::Found) << "a name padded to 10 finds exactly";
    EXPECT_EQ(table_->seek_next(), SeekResult::Found);
    EXPECT_EQ(table_->seek_next(), SeekResult::After);
    // NS1 < P < TK1, so "P" lands After on record 1. "ZZ" sorts past every key, giving Eof.
    EXPECT_EQ(table_->seek("P"), SeekResult::After);
    EXPECT_EQ(table_->record_number(), 1) << "positioned on the next greater key";
    EXPECT_EQ(table_->seek("ZZ"), SeekResult::Eof);
    EXPECT_TRUE(table_->eof());
    EXPECT_EQ(table_->seek(""), SeekResult::Found) << "an empty key finds the first record";
    EXPECT_EQ(table_->record_number(), 4);
    // NaimDown runs TK2(3), TK10(2), TK1(5), TK1(1), with equal keys now highest record first.
    ASSERT_EQ(table_->select_tag("NaimDown"), ErrorCode::Ok);
    EXPECT_EQ(table_->seek("TK1"), SeekResult::Found);
    EXPECT_EQ(table_->record_number(), 2) << "descending: TK10 comes before TK1";
    EXPECT_EQ(table_->seek_next(), SeekResult::Found);
    EXPECT_EQ(table_->record_number(), 5);
    // In descending order TK15 falls between TK2 and TK10, so the next key in tag order is TK10.
    EXPECT_EQ(table_->seek("TK15"), SeekResult::After);
    EXPECT_EQ(table_->record_number(), 2) << "descending: the next key in tag order is TK10";
}

// The Memory key compares by value, not by text. Appends are records 1 to 6 with 10, -3, 250, 0,
// -40, 7, giving -40(5), -3(2), 0(4), 7(6), 10(1), 250(3).
TEST_F(IndexTest, NumericKeysSortByValue)
{
    for (int memory : {10, -3, 250, 0, -40, 7})
        append({"", 0, 3, 4, memory, "X", false});
    EXPECT_EQ(walk("ByMemory"), (std::vector<std::int64_t>{5, 2, 4, 6, 1, 3}));
    ASSERT_EQ(table_->select_tag("ByMemory"), ErrorCode::Ok);
    EXPECT_EQ(table_->seek("250"), SeekResult::Found);
    EXPECT_EQ(table_->record_number(), 3);
    // 8 lies between 7 and 10, so the seek stops After on record 1, which holds 10.
    EXPECT_EQ(table_->seek("8"), SeekResult::After);
    EXPECT_EQ(table_->record_number(), 1);
}

// Draws 3000 random rows with Status 0 to 3, so about half fail filter F. Entities is 3 to 8, so
// only some enter NaimByObj.
TEST_F(IndexTest, TagOrderSeekAndUpkeepMatchABruteForceScanOnRandomData)
{
    std::mt19937 rng(12345);
    // This lambda shadows the member random_name and draws from this test's rng.
    auto random_name = [&]() {
        std::string name;
        int length = std::uniform_int_distribution<int>(0, 9)(rng);
        for (int i = 0; i < length; ++i)
            name += "ABCDТК"[std::uniform_int_distribution<int>(0, 5)(rng)];
        return name;
    };
    auto random_row = [&]() {
        Row r;
        r.id = std::to_string(std::uniform_int_distribution<long long>(1, 1000000000000LL)(rng));
        r.status = std::uniform_int_distribution<int>(0, 3)(rng);
        r.entities = std::uniform_int_distribution<int>(3, 8)(rng);
        r.subtype = std::uniform_int_distribution<int>(0, 11)(rng);
        r.name = random_name();
        return r;
    };
    for (int i = 0; i < 3000; ++i)
        append(random_row());
    // Each phase runs check_index and compares every filtered tag's full walk with brute force. It
    // then runs 80 prefix seeks over SEARCHNAIM and OBJBYNAIM, plus one on NAIMBYOBJ.
    auto check_all = [&](const char* phase) {
        SCOPED_TRACE(phase);
        EXPECT_EQ(table_->check_index(), ErrorCode::Ok);
        for (const char* tag : {"SEARCHNAIM", "NAIMBYOBJ", "OBJBYNAIM"})
            EXPECT_EQ(walk(tag), recnos(expected(tag)));
        std::vector<std::int64_t> down = recnos(expected("NAIMDOWN"));
        // Reversing the ascending list gives the descending tag's order, with equal keys highest
        // record first.
        std::vector<std::pair<std::string, std::int64_t>> all = expected("NAIMDOWN");
        std::reverse(all.begin(), all.end());
        EXPECT_EQ(walk("NaimDown"), recnos(all));
        for (int k = 0; k < 40; ++k) {
            std::string prefix = random_name().substr(0, 3);
            expect_seek_matches_scan("SEARCHNAIM", prefix);
            // The prefix starts with a two-digit Entities value, so the seek spans the first key
            // part and part of the name.
            expect_seek_matches_scan("OBJBYNAIM", two(std::uniform_int_distribution<int>(3, 8)(rng)) + prefix);
        }
        // " 3" is STR(3,2,0), so this finds every record of Entities 3 that passes F.
        expect_seek_matches_scan("NAIMBYOBJ", " 3");
    };
    check_all("after appends");
    // Random field writes, deletion marks and recalls.
    for (int i = 0; i < 1500; ++i) {
        // Four kinds of change take turns by i % 4: a name, a Status, a deletion flip, or a whole
        // record. Each is mirrored in rows_ before the next check.
        std::int64_t recno =
            std::uniform_int_distribution<std::int64_t>(1, static_cast<std::int64_t>(rows_.size()))(rng);
        Row& row = rows_[static_cast<std::size_t>(recno - 1)];
        ASSERT_EQ(table_->go(recno), ErrorCode::Ok);
        switch (i % 4) {
        case 0:
            row.name = random_name();
            ASSERT_EQ(table_->write_field(5, row.name), ErrorCode::Ok);
            break;
        case 1:
            row.status = std::uniform_int_distribution<int>(0, 3)(rng);
            ASSERT_EQ(table_->write_number(1, row.status), ErrorCode::Ok);
            break;
        case 2:
            row.deleted = !row.deleted;
            ASSERT_EQ(table_->set_deleted(row.deleted), ErrorCode::Ok);
            break;
        // This case rewrites the whole record from its current bytes. Memory keeps its stored
        // value; no filtered tag's key uses it. The record is undeleted on both sides, since
        // random_row leaves deleted false.
        default: {
            row = random_row();
            Record r = *table_->read_record();
            EXPECT_EQ(r.set_text(0, row.id), tevra::dbf::ErrorCode::Ok);
            EXPECT_EQ(r.set_number(1, row.status), tevra::dbf::ErrorCode::Ok);
            EXPECT_EQ(r.set_number(2, row.entities), tevra::dbf::ErrorCode::Ok);
            EXPECT_EQ(r.set_number(3, row.subtype), tevra::dbf::ErrorCode::Ok);
            EXPECT_EQ(r.set_text(5, row.name), tevra::dbf::ErrorCode::Ok);
            r.set_deleted(false);
            ASSERT_EQ(table_->write_record(r), ErrorCode::Ok);
        }
        }
        // Setting DEBUG_INDEX checks the index after every change, so a failure names the first
        // step that broke it.
        if (getenv("DEBUG_INDEX")) {
            ASSERT_EQ(table_->check_index(), ErrorCode::Ok) << i;
        }
    }
    check_all("after writes");
    ASSERT_EQ(table_->pack(), ErrorCode::Ok);
    // Dropping deleted rows keeps rows_[i] aligned with record i+1. The later check holds only if
    // pack keeps surviving records in their order.
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.deleted; }), rows_.end());
    check_all("after pack");
}

// A second open of the same files (another program, as far as the engine
// can tell) keeps the index nodes it has read between its seeks. Every change
// the first open makes — keys moved by field writes, deletion marks, appends,
// a pack and a reindex, which rewrite the whole file — shows in its very next
// seek and walk.
TEST_F(IndexTest, ASecondOpenSeesEveryChangeAtItsNextSeek)
{
    // random_row uses the member random_name with this test's rng.
    std::mt19937 rng(777);
    auto random_row = [&]() {
        Row r;
        r.id = std::to_string(std::uniform_int_distribution<long long>(1, 1000000000000LL)(rng));
        r.status = std::uniform_int_distribution<int>(0, 3)(rng);
        r.entities = std::uniform_int_distribution<int>(3, 8)(rng);
        r.subtype = std::uniform_int_distribution<int>(0, 11)(rng);
        r.name = random_name(rng);
        return r;
    };
    for (int i = 0; i < 800; ++i)
        append(random_row());
    // The read-only reader opens after the 800 appends. Its later seeks must not rely on the nodes
    // and record count it read then.
    OpenOptions read_only;
    read_only.read_only = true;
    ErrorCode code;
    auto reader = Table::open("/s/scheme", read_only, &code, storage_);
    ASSERT_TRUE(reader) << error_text(code);
    // Each call makes six prefix seeks through the reader: two-character name prefixes on
    // SEARCHNAIM, and Entities plus name on OBJBYNAIM. All are judged against rows_, which only
    // the writer changed.
    auto reader_agrees = [&](const std::string& phase) {
        SCOPED_TRACE(phase);
        for (int k = 0; k < 3; ++k) {
            const std::string prefix = random_name(rng).substr(0, 2);
            expect_seek_matches_scan("SEARCHNAIM", prefix, reader.get());
            expect_seek_matches_scan("OBJBYNAIM", two(std::uniform_int_distribution<int>(3, 8)(rng)) + prefix,
                                     reader.get());
        }
    };
    reader_agrees("before any change");
    EXPECT_EQ(walk("SEARCHNAIM", reader.get()), recnos(expected("SEARCHNAIM")));
    for (int i = 0; i < 300; ++i) {
        const std::int64_t recno =
            std::uniform_int_distribution<std::int64_t>(1, static_cast<std::int64_t>(rows_.size()))(rng);
        Row& row = rows_[static_cast<std::size_t>(recno - 1)];
        ASSERT_EQ(table_->go(recno), ErrorCode::Ok);
        switch (i % 4) {
        case 0:
            row.name = random_name(rng);
            ASSERT_EQ(table_->write_field(5, row.name), ErrorCode::Ok);
            break;
        case 1:
            row.status = std::uniform_int_distribution<int>(0, 3)(rng);
            ASSERT_EQ(table_->write_number(1, row.status), ErrorCode::Ok);
            break;
        case 2:
            row.deleted = !row.deleted;
            ASSERT_EQ(table_->set_deleted(row.deleted), ErrorCode::Ok);
            break;
        default:
            // This append leaves the table longer than when the reader last looked.
            append(random_row()); // a record beyond the count the reader last read
        }
        reader_agrees("after change " + std::to_string(i));
    }
    EXPECT_EQ(walk("SEARCHNAIM", reader.get()), recnos(expected("SEARCHNAIM")));
    ASSERT_EQ(table_->pack(), ErrorCode::Ok);
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.deleted; }), rows_.end());
    // A pack replaces the files: a reader open across it keeps the table it opened, and a reader
    // opened afterwards sees the packed one.
    reader = Table::open("/s/scheme", read_only, &code, storage_);
    // The reader is replaced after the pack, so checks from here run on the packed files.
    ASSERT_TRUE(reader) << error_text(code);
    reader_agrees("after pack");
    EXPECT_EQ(walk("OBJBYNAIM", reader.get()), recnos(expected("OBJBYNAIM")));
    // A name written around the index, then the whole index rebuilt.
    ASSERT_EQ(table_->go(1), ErrorCode::Ok);
    // set_text changes only this copy of record 1. The replace then puts its bytes at
    // header_length, the start of record 1, without the index learning of it.
    Record first = *table_->read_record();
    EXPECT_EQ(first.set_text(5, "ZZZ"), tevra::dbf::ErrorCode::Ok);
    rows_[0].name = "ZZZ";
    const Structure& s = table_->structure();
    storage_.bytes("/s/scheme.dbf")
        .replace(static_cast<std::size_t>(s.header_length), first.bytes().size(), first.bytes());
    // reindex rebuilds every tag from the file, picking up the name written around the index.
    ASSERT_EQ(table_->reindex(), ErrorCode::Ok);
    reader_agrees("after reindex");
    // Z is not among the letters random_name draws, so only record 1 holds ZZZ. The unique tag's
    // single entry then equals the brute-force list.
    expect_seek_matches_scan("NAIMONCE", "ZZZ", reader.get());
}

// The change stamp of the index file (bytes 8-11, left to the program by the
// compact index format): even and new after every update and every rebuild,
// so a reader that kept nodes under an older stamp drops them.
TEST_F(IndexTest, EveryChangeOfTheIndexLeavesANewEvenStamp)
{
    // read_u32 reads the four bytes at offset 8 of the index file in storage.
    auto stamp = [&] {
        const std::string& bytes = storage_.bytes("/s/scheme.cdx");
        return read_u32(bytes.data() + 8);
    };
    // seen keeps every stamp so far. Each new one must be even and must differ from all of them,
    // not just the last.
    std::vector<std::uint32_t> seen{stamp()};
    auto expect_new_even = [&](const char* what) {
        const std::uint32_t now = stamp();
        EXPECT_EQ(now % 2, 0u) << what;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), now), 0) << what << ": stamp " << now << " seen before";
        seen.push_back(now);
    };
    append({"1", 0, 3, 4, 0, "A", false});
    expect_new_even("append");
    ASSERT_EQ(table_->write_field(5, "B"), ErrorCode::Ok);
    expect_new_even("key change");
    // Status is already 0 after the append, so this write changes no key and must leave the stamp
    // as it was.
    const std::uint32_t before = stamp();
    ASSERT_EQ(table_->write_number(1, 0), ErrorCode::Ok);
    EXPECT_EQ(stamp(), before) << "a write that moves no key leaves the index alone";
    ASSERT_EQ(table_->reindex(), ErrorCode::Ok);
    expect_new_even("reindex");
    ASSERT_EQ(table_->pack(), ErrorCode::Ok);
    expect_new_even("pack");
    // create_index writes a fresh index over the existing file. Its stamp must still be one not
    // used before.
    ASSERT_EQ(table_->create_index(entity_tags()), ErrorCode::Ok);
    expect_new_even("a new index over the old file");
}

// Names B, A, B, C, A. The unique tag keeps the first record of each key: A is record 2, B is 1, C
// is 4.
TEST_F(IndexTest, UniqueTagKeepsTheFirstRecordOfAKey)
{
    for (const char* name : {"B", "A", "B", "C", "A"})
        append({"", 0, 3, 4, 0, name, false});
    EXPECT_EQ(walk("NaimOnce"), (std::vector<std::int64_t>{2, 1, 4}));
    EXPECT_EQ(table_->check_index(), ErrorCode::Ok);
    ASSERT_EQ(table_->reindex(), ErrorCode::Ok);
    EXPECT_EQ(walk("NaimOnce"), (std::vector<std::int64_t>{2, 1, 4}));
    // When the record of a key changes, another record with that key takes its place.
    EXPECT_EQ(table_->select_tag(""), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table_->go(2), tevra::dbf::ErrorCode::Ok);
    ASSERT_EQ(table_->write_field(5, "D"), ErrorCode::Ok);
    // Record 2 leaves A for D, so record 5 takes over A, and D is added last: 5, 1, 4, 2.
    EXPECT_EQ(walk("NaimOnce"), (std::vector<std::int64_t>{5, 1, 4, 2}));
    EXPECT_EQ(table_->check_index(), ErrorCode::Ok);
}

// A walk in tag order goes on from the record gone to by number, or from the record current when
// the tag was selected: each step lands on the neighbour the brute-force order names.
TEST_F(IndexTest, StepsFromARecordGoneToByNumberOrCurrentWhenTheTagWasSelected)
{
    // SearchNaim order is A(2), A(4), B(3), C(1), D(5). Each record is tried with the tag selected
    // before go and after go. A step of 1 or -1 must land on the brute-force neighbour, or on eof
    // or bof at the ends.
    for (const char* name : {"C", "A", "B", "A", "D"})
        append({"", 0, 3, 4, 0, name, false});
    std::vector<std::int64_t> order;
    for (const auto& entry : expected("SEARCHNAIM"))
        order.push_back(entry.second);
    for (std::size_t at = 0; at < order.size(); ++at) {
        for (const bool selectAfterGo : {false, true}) {
            if (!selectAfterGo)
                ASSERT_EQ(table_->select_tag("SearchNaim"), ErrorCode::Ok);
            else
                ASSERT_EQ(table_->select_tag(""), ErrorCode::Ok);
            ASSERT_EQ(table_->go(order[at]), ErrorCode::Ok);
            if (selectAfterGo) {
                ASSERT_EQ(table_->select_tag("SearchNaim"), ErrorCode::Ok);
            }
            ASSERT_EQ(table_->skip(1), ErrorCode::Ok);
            if (at + 1 < order.size())
                EXPECT_EQ(table_->record_number(), order[at + 1]) << at << " " << selectAfterGo;
            else
                EXPECT_TRUE(table_->eof()) << at << " " << selectAfterGo;
            ASSERT_EQ(table_->go(order[at]), ErrorCode::Ok);
            ASSERT_EQ(table_->skip(-1), ErrorCode::Ok);
            if (at > 0)
                EXPECT_EQ(table_->record_number(), order[at - 1]) << at << " " << selectAfterGo;
            else
                EXPECT_TRUE(table_->bof()) << at << " " << selectAfterGo;
        }
    }
}

// Order is A(2), B(3), C(1). bottom lands on record 1 and a step back reaches 3.
TEST_F(IndexTest, SkipsBackwardsAndStopsAtBothEnds)
{
    for (const char* name : {"C", "A", "B"})
        append({"", 0, 3, 4, 0, name, false});
    ASSERT_EQ(table_->select_tag("SearchNaim"), ErrorCode::Ok);
    EXPECT_EQ(table_->bottom(), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table_->record_number(), 1);
    EXPECT_EQ(table_->skip(-1), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table_->record_number(), 3);
    // Stepping past the top sets bof and leaves the table on the first record in tag order, record
    // 2.
    EXPECT_EQ(table_->skip(-5), tevra::dbf::ErrorCode::Ok);
    EXPECT_TRUE(table_->bof());
    EXPECT_EQ(table_->record_number(), 2);
    EXPECT_EQ(table_->skip(5), tevra::dbf::ErrorCode::Ok);
    EXPECT_TRUE(table_->eof());
    // A step back from eof lands on the last record in tag order.
    EXPECT_EQ(table_->skip(-1), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table_->record_number(), 1);
}

// Records 1 to 3 hold C, A, B.
TEST_F(IndexTest, CheckReportsAStaleIndexAndReindexMendsIt)
{
    for (const char* name : {"C", "A", "B"})
        append({"", 0, 3, 4, 0, name, false});
    // Another program writes a name into the file without the index.
    std::string& bytes = storage_.bytes("/s/scheme.dbf");
    const Structure& s = table_->structure();
    // header_length + record_length starts record 2. Adding Add1's offset reaches the first byte
    // of its name, so A becomes Z with no index update.
    bytes.replace(static_cast<std::size_t>(s.header_length + s.record_length + s.fields[5].offset), 1, "Z");
    EXPECT_EQ(table_->check_index(), ErrorCode::IndexStale);
    ASSERT_EQ(table_->reindex(), ErrorCode::Ok);
    EXPECT_EQ(table_->check_index(), ErrorCode::Ok);
    // After reindex the names are C, Z, B, giving B(3), C(1), Z(2).
    EXPECT_EQ(walk("SearchNaim"), (std::vector<std::int64_t>{3, 1, 2}));
}

// Field bytes written into the file behind the index's back, each as another program would; the
// check must find every one stale, and a file left as the index knows it sound.
TEST_F(IndexTest, CheckFindsEveryWriteTheIndexMissed)
{
    // Each case starts from records named C, A, C. The check must pass only when every tag entry
    // still matches its record.
    struct Case {
        const char* what;
        std::vector<std::pair<std::int64_t, std::string>> names; // record, new name
        std::int64_t statusTwoRecord;                            // 0: none
        ErrorCode expected;
    };
    // Swapping names leaves the same keys on other records, which must still be seen as stale.
    // Status 2 on record 2 takes it out of the filtered tags.
    const std::vector<Case> cases = {
        {"nothing written", {}, 0, ErrorCode::Ok},
        {"a name rewritten alike", {{2, "A"}}, 0, ErrorCode::Ok},
        {"a new key", {{1, "B"}}, 0, ErrorCode::IndexStale},
        {"two names swapped: the same keys on other records", {{1, "A"}, {2, "C"}}, 0, ErrorCode::IndexStale},
        {"a record takes another's key", {{1, "A"}}, 0, ErrorCode::IndexStale},
        {"a record the filters now leave out", {}, 2, ErrorCode::IndexStale},
    };
    for (const Case& c : cases) {
        // Drops the table and rows, and SetUp creates a new table at the same path in the same
        // storage.
        table_.reset();
        rows_.clear();
        SetUp(); // a fresh table in place of the last case's
        for (const char* name : {"C", "A", "C"})
            append({"", 0, 3, 4, 0, name, false});
        std::string& bytes = storage_.bytes("/s/scheme.dbf");
        const Structure& s = table_->structure();
        // fieldAt gives the file offset of a field in a 1-based record. Record 2, field 5 is
        // header_length + record_length + Add1's offset.
        const auto fieldAt = [&s](std::int64_t record, int field) {
            return static_cast<std::size_t>(s.header_length + (record - 1) * s.record_length + s.fields[field].offset);
        };
        for (const auto& [record, name] : c.names)
            bytes.replace(fieldAt(record, 5), 10, pad(name, 10));
        if (c.statusTwoRecord > 0)
            bytes.replace(fieldAt(c.statusTwoRecord, 1), 2, " 2");
        EXPECT_EQ(table_->check_index(), c.expected) << c.what;
    }
}

// A unique tag's entry may name a later record of its key (the first one had the key taken away
// and given back): the index is sound all the same.
TEST_F(IndexTest, CheckTakesAUniqueKeyHeldByALaterRecord)
{
    // Records 1 and 3 both hold C, so the unique tag's C entry starts on record 1.
    append({"1", 0, 3, 4, 0, "C", false});
    append({"2", 0, 3, 4, 0, "A", false});
    append({"3", 0, 3, 4, 0, "C", false});
    ASSERT_EQ(table_->go(1), ErrorCode::Ok);
    ASSERT_EQ(table_->write_field(5, "D"), ErrorCode::Ok);
    // When record 1 left C, record 3 took the entry. Getting C back does not reclaim it, as the
    // seek shows.
    ASSERT_EQ(table_->write_field(5, "C"), ErrorCode::Ok);
    ASSERT_EQ(table_->select_tag("NaimOnce"), ErrorCode::Ok);
    ASSERT_EQ(table_->seek("C"), SeekResult::Found);
    ASSERT_EQ(table_->record_number(), 3);
    EXPECT_EQ(table_->check_index(), ErrorCode::Ok);
}

// A tag name with a space leaves TagName, as does a second tag differing only in case. An unknown
// field leaves Expression, as does a non-logical filter.
TEST_F(IndexTest, CreateIndexReplacesTheTagsAndBadTagsAreRefused)
{
    append({"7", 0, 3, 4, 0, "A", false});
    EXPECT_EQ(table_->create_index({{"bad name", "Add1", "", false, false}}), ErrorCode::TagName);
    EXPECT_EQ(table_->create_index({{"T", "NoField", "", false, false}}), ErrorCode::Expression);
    EXPECT_EQ(table_->create_index({{"T", "Add1", "Add1", false, false}}), ErrorCode::Expression)
        << "filter not logical";
    EXPECT_EQ(table_->create_index({{"T", "Add1", "", false, false}, {"t", "Add1", "", false, false}}),
              ErrorCode::TagName);
    // The single new tag replaces all seven.
    ASSERT_EQ(table_->create_index({{"shapeID", "EntityID", "", false, false}}), ErrorCode::Ok);
    ASSERT_EQ(table_->tags().size(), 1u);
    ASSERT_EQ(table_->select_tag("shapeid"), ErrorCode::Ok);
    EXPECT_EQ(table_->seek("7"), SeekResult::Found);
}

// On disk a new index is written over the old file, which a reader has open:
// its next seek must find the keys of the new file, not the nodes it kept.
TEST(IndexFile, AReaderSeesAnIndexWrittenAnewOverItsFile)
{
    // The table lives in real files in a scratch directory: 400 records with EntityID 1000 to 1399
    // and names N0 to N399. Record 8 therefore holds 1007.
    tevra::dbf::testing::ScratchDir dir;
    ErrorCode code;
    auto writer = Table::create(dir.file("s1tk"), entity_fields(), entity_tags(), &code);
    ASSERT_TRUE(writer) << error_text(code);
    for (int i = 0; i < 400; ++i) {
        Record r = writer->blank_record();
        EXPECT_EQ(r.set_text(0, std::to_string(1000 + i)), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(r.set_text(5, "N" + std::to_string(i)), tevra::dbf::ErrorCode::Ok);
        ASSERT_EQ(writer->append(r), ErrorCode::Ok);
    }
    OpenOptions read_only;
    read_only.read_only = true;
    auto reader = Table::open(dir.file("s1tk"), read_only, &code);
    ASSERT_TRUE(reader) << error_text(code);
    ASSERT_EQ(reader->select_tag("entityID"), ErrorCode::Ok);
    // This seek makes the reader read index nodes before the index is rewritten.
    ASSERT_EQ(reader->seek("1007"), SeekResult::Found);
    // Another open, without the index, renames record 8; the index is then made anew.
    OpenOptions no_index;
    no_index.open_index = false;
    // This open skips the index, so its write to record 8 reaches only the table file.
    auto plain = Table::open(dir.file("s1tk"), no_index, &code);
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->go(8), ErrorCode::Ok);
    ASSERT_EQ(plain->write_field(0, "9999"), ErrorCode::Ok);
    ASSERT_EQ(writer->create_index(entity_tags()), ErrorCode::Ok);
    // 1007 is gone from the rebuilt index, and 9999 sorts past every other id, both as text and as
    // a number.
    EXPECT_EQ(reader->seek("1007"), SeekResult::After);
    EXPECT_EQ(reader->seek("9999"), SeekResult::Found);
    EXPECT_EQ(reader->record_number(), 8);
}

// Creating with no tags writes no index. Tag operations leave IndexMissing, and a seek gives Eof.
TEST(IndexFile, TableWithoutIndexHasNoTags)
{
    MemoryStorage storage;
    ErrorCode code;
    auto table = Table::create("/s/plain", entity_fields(), {}, &code, storage);
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->has_index());
    EXPECT_EQ(table->select_tag("entityID"), ErrorCode::IndexMissing);
    EXPECT_EQ(table->seek("1"), SeekResult::Eof);
    EXPECT_EQ(table->check_index(), ErrorCode::IndexMissing);
    EXPECT_EQ(table->open_index(), ErrorCode::IndexMissing);
}

TEST(IndexFile, DamagedIndexFilesAreRefusedWithoutCrashing)
{
    MemoryStorage storage;
    ErrorCode code;
    auto table = Table::create("/s/t", entity_fields(), entity_tags(), &code, storage);
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(table->append_blank(), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(table->write_field(5, "N" + std::to_string(i * 7919 % 1000)), tevra::dbf::ErrorCode::Ok);
    }
    table.reset();
    // Each case patches a copy of the good index file. Opening must fail with IndexDamaged rather
    // than crash or succeed.
    const std::string good = storage.bytes("/s/t.cdx");
    auto patched = [&](std::size_t at, const std::string& patch) {
        std::string bytes = good;
        bytes.replace(at, patch.size(), patch);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut inside the header", good.substr(0, 700)},
        {"directory root outside the file", patched(0, std::string("\x00\xff\xff\x00", 4))},
        {"tag directory key length", patched(12, "\x05")},
        {"tag directory count beyond its node", patched(1024 + 2, "\xff\x00")},
        {"tag header offset not on a page", patched(1024 + 24, "\x01")},
        {"key expression unknown", patched(1536 + 512, std::string("NOFIELD\0", 8))},
    };
    for (const Case& c : cases) {
        storage.bytes("/s/t.cdx") = c.bytes;
        auto damaged = Table::open("/s/t", {}, &code, storage);
        EXPECT_FALSE(damaged) << c.what;
        EXPECT_EQ(code, ErrorCode::IndexDamaged) << c.what;
    }
    // Damage inside the nodes shows at the first walk and in the check.
    std::string bytes = good;
    for (std::size_t page = 1536; page + 512 <= bytes.size(); page += 512)
        if (bytes[page] == 2 || bytes[page] == 3)
            bytes[page + 2] = '\x7f'; // leaf entry counts
    storage.bytes("/s/t.cdx") = bytes;
    // This damage is not read at open. It shows in check_index, and in top, which leaves
    // IndexDamaged and eof. create_index then replaces the file.
    auto opened = Table::open("/s/t", {}, &code, storage);
    ASSERT_TRUE(opened) << error_text(code);
    EXPECT_EQ(opened->check_index(), ErrorCode::IndexDamaged);
    ASSERT_EQ(opened->select_tag("SearchNaim"), ErrorCode::Ok);
    EXPECT_EQ(opened->seek("N1"), SeekResult::Eof);
    EXPECT_EQ(opened->top(), ErrorCode::IndexDamaged) << "the walk tells of the damage";
    EXPECT_TRUE(opened->eof());
    ASSERT_EQ(opened->create_index(entity_tags()), ErrorCode::Ok) << "recreating mends it";
    EXPECT_EQ(opened->check_index(), ErrorCode::Ok);
}

// sorted_record_numbers orders and filters records by expression without writing the table or
// creating an index file.
TEST(SortedView, OrdersAndFiltersSectionsLikeATemporaryIndex)
{
    MemoryStorage storage;
    ErrorCode code;
    auto uch = Table::create("/s/uch",
                             {{"NAIM1", 'C', 10, 0},
                              {"NAIM2", 'C', 10, 0},
                              {"F_RASH", 'N', 10, 3},
                              {"F_NUM", 'N', 2, 0},
                              {"B_NUM", 'N', 2, 0}},
                             {}, &code, storage);
    struct Row {
        const char *naim1, *naim2, *rash, *f_num, *b_num;
    } rows[] = {
        {"B", "A", "-1", "1", "0"}, {"A", "C", "2", "0", "1"}, {"A", "B", "3", "0", "0"}, {"C", "A", "-4", "1", "1"}};
    for (const Row& r : rows) {
        Record record = uch->blank_record();
        EXPECT_EQ(record.set_text(0, r.naim1), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(record.set_text(1, r.naim2), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(record.set_text(2, r.rash), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(record.set_text(3, r.f_num), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(record.set_text(4, r.b_num), tevra::dbf::ErrorCode::Ok);
        ASSERT_EQ(uch->append(record), ErrorCode::Ok);
    }
    const std::string before = storage.bytes("/s/uch.dbf");
    std::vector<std::int64_t> order;
    // The filter keeps records 1, 2 and 4. Keys "A…C"(2), "B…A"(1) and "C…A"(4) give 2, 1, 4.
    ASSERT_EQ(uch->sorted_record_numbers("Naim1+Naim2", "F_Num=1.or.B_Num=1", order), ErrorCode::Ok);
    EXPECT_EQ(order, (std::vector<std::int64_t>{2, 1, 4}));
    // Records 1 and 4 have negative F_RASH and keep Naim1+Naim2, while 2 and 3 swap. The keys are
    // B A, C A, B A and C A, so 1, 3, 2, 4.
    ASSERT_EQ(uch->sorted_record_numbers("IIf(f_rash<0.0,Naim1+Naim2, Naim2+Naim1)", "", order), ErrorCode::Ok);
    EXPECT_EQ(order, (std::vector<std::int64_t>{1, 3, 2, 4})) << "equal keys keep record order";
    // -4(4), -1(1), 2(2), 3(3).
    ASSERT_EQ(uch->sorted_record_numbers("F_RASH", "", order), ErrorCode::Ok);
    EXPECT_EQ(order, (std::vector<std::int64_t>{4, 1, 2, 3})) << "numeric keys sort by value";
    EXPECT_EQ(uch->sorted_record_numbers("NOFIELD", "", order), ErrorCode::Expression);
    // A filter that is not logical is refused like an unknown field.
    EXPECT_EQ(uch->sorted_record_numbers("NAIM1", "NAIM1", order), ErrorCode::Expression);
    EXPECT_EQ(storage.bytes("/s/uch.dbf"), before);
    EXPECT_FALSE(storage.contains("/s/uch.cdx"));
}

// A write that moves no tag's entry (Status 0 to 1 passes filter F both
// times) leaves the index file alone: it needs no update lock, so it goes
// through while another program updates the index, and the file keeps its
// bytes.
TEST(IndexFile, AWriteThatMovesNoKeyLeavesTheIndexAlone)
{
    using tevra::dbf::testing::read_file;
    // Uses real files, since the test needs a lock held through a second disk handle on the index.
    tevra::dbf::testing::ScratchDir dir;
    ErrorCode code;
    auto table = Table::create(dir.file("scheme"), entity_fields(), entity_tags(), &code);
    ASSERT_TRUE(table) << error_text(code);
    Record r = table->blank_record();
    EXPECT_EQ(r.set_text(0, "1"), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(r.set_text(5, "A"), tevra::dbf::ErrorCode::Ok);
    ASSERT_EQ(table->append(r), ErrorCode::Ok);
    const std::string index_before = read_file(dir.file("scheme.cdx"));
    // The second handle holds a lock on the index file. The write below must not wait on it.
    auto updater = disk_storage().open(dir.file("scheme.cdx"), true);
    ASSERT_TRUE(updater);
    ASSERT_TRUE(updater->lock(0x40000000ULL, 1, true)) << "another program's index update";
    ASSERT_EQ(table->go(1), ErrorCode::Ok);
    // Status goes from 0 to 1, and filter F passes both values, so no tag entry moves.
    EXPECT_EQ(table->write_number(1, 1), ErrorCode::Ok);
    EXPECT_EQ(table->field_text(1), " 1");
    updater->unlock(0x40000000ULL, 1);
    // The index bytes match those read before the write, and the index still checks and seeks
    // correctly.
    EXPECT_EQ(read_file(dir.file("scheme.cdx")), index_before);
    EXPECT_EQ(table->check_index(), ErrorCode::Ok);
    ASSERT_EQ(table->select_tag("SearchNaim"), ErrorCode::Ok);
    EXPECT_EQ(table->seek("A"), SeekResult::Found);
}

} // namespace
