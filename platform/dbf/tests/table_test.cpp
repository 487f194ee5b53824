// Tables without index: file layout, structure, navigation, field reads and
// writes, append, deletion, pack, zap, damaged files, access modes and locks.
#include "tevra/dbf/table.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tevra::dbf;
using tevra::dbf::testing::read_file;
using tevra::dbf::testing::ScratchDir;
using tevra::dbf::testing::write_file;

namespace {

// Six fields whose record length, with the one-byte deletion mark, is 1+20+10+2+8+1+8 = 50 bytes;
// the indexes used below are 1 Naim, 2 Status, 3 Press_F, 4 Nal, 5 Dat.
std::vector<FieldSpec> node_fields()
{
    return {{"ShapeID", 'C', 20, 0}, {"Naim", 'C', 10, 0}, {"Status", 'N', 2, 0},
            {"Press_F", 'N', 8, 2},  {"Nal", 'L', 1, 0},   {"Dat", 'D', 8, 0}};
}

// Given "/s/t", the bytes land under "/s/t.dbf", which the tests read back directly from the
// storage.
std::unique_ptr<Table> make_table(MemoryStorage& storage, const std::string& name = "/s/t")
{
    ErrorCode code;
    auto table = Table::create(name, node_fields(), {}, &code, storage);
    EXPECT_EQ(code, ErrorCode::Ok);
    return table;
}

} // namespace

TEST(TableFile, HeaderBytesAreDbase3WithCodePage866)
{
    MemoryStorage storage;
    auto table = make_table(storage);
    ASSERT_TRUE(table);
    const std::string& bytes = storage.bytes("/s/t.dbf");
    // 32 bytes of file header, one 32-byte descriptor per field and a one-byte terminator: 32 +
    // 192 + 1 = 225.
    const int header_length = 32 + 32 * 6 + 1;
    // A new table holds no records, so the file is the header plus the single end-of-file byte
    // checked last.
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(header_length + 1));
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x03);
    // The test's name ties the value 0x65 at offset 29 to code page 866.
    EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0x65);
    EXPECT_EQ(read_u16(bytes.data() + 8), header_length);
    EXPECT_EQ(read_u16(bytes.data() + 10), 1 + 20 + 10 + 2 + 8 + 1 + 8);
    // The first descriptor's name area starts at offset 32; eight bytes cover the seven letters
    // and the NUL after them.
    EXPECT_EQ(bytes.substr(32, 8), std::string("SHAPEID\0", 8)) << "names are stored upper case";
    EXPECT_EQ(bytes[header_length - 1], 0x0D);
    EXPECT_EQ(bytes.back(), 0x1A);
}

TEST(TableFile, FieldsAreFoundWithoutRegardToCase)
{
    MemoryStorage storage;
    auto table = make_table(storage);
    EXPECT_EQ(table->field_index("naim"), 1);
    // The lookup trims surrounding blanks as well as ignoring case; an unknown name gives -1.
    EXPECT_EQ(table->field_index(" PRESS_f "), 3);
    EXPECT_EQ(table->field_index("nomer"), -1);
    EXPECT_EQ(table->field(3).decimals, 2);
    // A field's offset counts the deletion mark: Press_F follows 1 + 20 + 10 + 2 = 33 bytes.
    EXPECT_EQ(table->field(3).offset, 1 + 20 + 10 + 2);
}

TEST(TableFile, OpensByNameWithOrWithoutExtensionInAnyCase)
{
    MemoryStorage storage;
    make_table(storage, "/s/POS.DBF");
    ErrorCode code;
    // With no extension, the .dbf file is found whatever its letter case; a name with no file
    // fails with OpenFailed.
    EXPECT_TRUE(Table::open("/s/pos", {}, &code, storage)) << error_text(code);
    EXPECT_TRUE(Table::open("/s/Pos.dbf", {}, &code, storage));
    EXPECT_FALSE(Table::open("/s/nas", {}, &code, storage));
    EXPECT_EQ(code, ErrorCode::OpenFailed);
    // A scheme name with a dot is a name, not an extension.
    make_table(storage, "/s/net.v2pos");
    // The .dbf extension is appended after the whole name, its dot included.
    EXPECT_TRUE(storage.contains("/s/net.v2pos.dbf"));
    EXPECT_TRUE(Table::open("/s/net.v2pos", {}, &code, storage));
}

// Several names that differ in letter case only: disk and memory storage
// both take the exact name, else the first match in byte order, whatever
// order the directory lists them in.
TEST(TableFile, FindTakesTheExactNameElseTheFirstInByteOrder)
{
    // The same three case variants are made on disk and in memory, so both storages are held to
    // one rule.
    ScratchDir dir;
    for (const char* name : {"pos.DBF", "POS.dbf", "Pos.dbf"})
        write_file(dir.file(name), "x");
    // A directory named like a table, which find must not return.
    std::filesystem::create_directory(dir.file("nas.dbf"));
    MemoryStorage memory;
    for (const char* name : {"/s/pos.DBF", "/s/POS.dbf", "/s/Pos.dbf"})
        memory.bytes(name) = "x";

    PosixStorage disk;
    EXPECT_EQ(disk.find(dir.file("Pos.dbf")), dir.file("Pos.dbf"));
    // No exact "pos.dbf" exists; among the variants "POS.dbf" sorts first because uppercase
    // letters have lower byte values than lowercase ones.
    EXPECT_EQ(disk.find(dir.file("pos.dbf")), dir.file("POS.dbf"));
    EXPECT_EQ(disk.find(dir.file("NAS.DBF")), "") << "a directory is not a table";
    EXPECT_EQ(disk.find(dir.file("oid.dbf")), "");
    EXPECT_EQ(memory.find("/s/Pos.dbf"), "/s/Pos.dbf");
    EXPECT_EQ(memory.find("/s/pos.dbf"), "/s/POS.dbf");
    EXPECT_EQ(memory.find("/s/oid.dbf"), "");
}

// A directory's listing as it stands: names in byte order, a link or a directory no regular
// file (a link is not followed), sizes, and the owner; the memory storage lists one directory's
// files only.
TEST(TableFile, ListShowsADirectoryAsItStands)
{
    ScratchDir dir;
    write_file(dir.file("b.dbf"), "12345");
    write_file(dir.file("A.sav"), "x");
    std::filesystem::create_directory(dir.file("c"));
    std::filesystem::create_symlink(dir.file("b.dbf"), dir.file("d.sav"));
    PosixStorage disk;
    // An empty file name gives the directory itself; the order checked below is plain byte order,
    // so "A.sav" precedes "b.dbf".
    const std::vector<DirectoryEntry> listed = disk.list(dir.file(""));
    ASSERT_EQ(listed.size(), 4u);
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : listed)
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"A.sav", "b.dbf", "c", "d.sav"}));
    EXPECT_TRUE(listed[1].regular);
    EXPECT_EQ(listed[1].size, 5u);
    EXPECT_TRUE(listed[1].ownedByThisUser);
    EXPECT_FALSE(listed[2].regular) << "a directory";
    // d.sav is a symlink to a regular file yet reports as not regular, which shows the link is not
    // followed.
    EXPECT_FALSE(listed[3].regular) << "a link";
    // A missing directory lists as empty rather than failing.
    EXPECT_TRUE(disk.list(dir.file("none")).empty());

    MemoryStorage memory;
    memory.bytes("/s/t.dbf") = "abc";
    memory.bytes("/s/sub/u.dbf") = "x";
    memory.bytes("/other/v.dbf") = "x";
    // Both spellings, with and without the trailing slash, list only t.dbf: the file in the
    // subdirectory and the one under another root are left out.
    for (const std::string directory : {"/s", "/s/"}) {
        const std::vector<DirectoryEntry> inMemory = memory.list(directory);
        ASSERT_EQ(inMemory.size(), 1u) << directory;
        EXPECT_EQ(inMemory[0].name, "t.dbf");
        EXPECT_EQ(inMemory[0].size, 3u);
        EXPECT_TRUE(inMemory[0].regular && inMemory[0].ownedByThisUser);
    }
}

TEST(TableFile, CreateRefusesMemoAndBadFieldLists)
{
    MemoryStorage storage;
    ErrorCode code;
    // Refused in turn: a memo field, two names equal without regard to case, a name over ten
    // characters, four decimals in a five-wide number, and an empty field list.
    EXPECT_FALSE(Table::create("/s/m", {{"TEXT", 'M', 10, 0}}, {}, &code, storage));
    EXPECT_EQ(code, ErrorCode::MemoRefused);
    EXPECT_FALSE(Table::create("/s/m", {{"A", 'C', 5, 0}, {"a", 'C', 5, 0}}, {}, &code, storage));
    EXPECT_EQ(code, ErrorCode::BadFieldList);
    EXPECT_FALSE(Table::create("/s/m", {{"TOOLONGNAME", 'C', 5, 0}}, {}, &code, storage));
    EXPECT_FALSE(Table::create("/s/m", {{"N", 'N', 5, 4}}, {}, &code, storage));
    EXPECT_FALSE(Table::create("/s/m", {}, {}, &code, storage));
}

// 255 descriptors make a header of 32 + 255*32 + 1 = 8193 bytes; the last field is written and
// read back after reopening, and a 256th field is refused.
TEST(TableFile, HoldsTwoHundredFiftyFiveFieldsButNotMore)
{
    MemoryStorage storage;
    std::vector<FieldSpec> fields;
    for (int i = 0; i < 255; ++i)
        fields.push_back({"F" + std::to_string(i), 'N', 6, 1});
    ErrorCode code;
    auto table = Table::create("/s/wide", fields, {}, &code, storage);
    ASSERT_TRUE(table) << error_text(code);
    ASSERT_EQ(table->append_blank(), ErrorCode::Ok);
    ASSERT_EQ(table->write_number(254, 12.34), ErrorCode::Ok);
    table.reset();
    auto reopened = Table::open("/s/wide", {}, &code, storage);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->field_count(), 255);
    // 12.34 in a six-wide field with one decimal is stored rounded to one place and right-aligned.
    EXPECT_EQ(reopened->field_text(254), "  12.3");
    fields.push_back({"F255", 'N', 6, 1});
    EXPECT_FALSE(Table::create("/s/wider", fields, {}, &code, storage));
}

TEST(TableRecords, WritesStoreEachTypeInItsFieldAndReadBack)
{
    MemoryStorage storage;
    auto table = make_table(storage);
    ASSERT_EQ(table->append_blank(), ErrorCode::Ok);
    EXPECT_EQ(table->record_number(), 1);
    // Character fields are padded with blanks; the expected padding below is the field width less
    // the literal's size in bytes.
    ASSERT_EQ(table->write_field(1, "Узел1"), ErrorCode::Ok);
    ASSERT_EQ(table->write_number(3, 1000.5), ErrorCode::Ok);
    ASSERT_EQ(table->write_field(4, "T"), ErrorCode::Ok);
    ASSERT_EQ(table->write_field(5, "20240131"), ErrorCode::Ok);
    EXPECT_EQ(table->field_text(1), std::string("Узел1").append(10 - std::string("Узел1").size(), ' '));
    // Press_F is N(8,2), so 1000.5 is written with two decimals and a leading blank to fill eight
    // bytes.
    EXPECT_EQ(table->field_text(3), " 1000.50");
    EXPECT_DOUBLE_EQ(table->field_number(3), 1000.5);
    EXPECT_TRUE(table->field_true(4));
    EXPECT_EQ(table->field_text(5), "20240131");
    // Status is only two wide, so the three digits of 123 cannot fit.
    ASSERT_EQ(table->write_number(2, 123), ErrorCode::Ok);
    EXPECT_EQ(table->field_text(2), "**") << "a value too wide becomes asterisks";
    EXPECT_EQ(table->field_number(2), 0);
    // Text that is not a number is refused for a numeric field, and an index past the fields is
    // refused as a bad field name.
    EXPECT_EQ(table->write_field(3, "abc"), ErrorCode::FieldType);
    EXPECT_EQ(table->write_field(99, "x"), ErrorCode::FieldName);
}

TEST(TableRecords, AppendFromRecordBufferAndNavigate)
{
    MemoryStorage storage;
    auto table = make_table(storage);
    // An empty table is at both ends at once.
    EXPECT_TRUE(table->eof());
    EXPECT_TRUE(table->bof());
    for (int i = 1; i <= 5; ++i) {
        Record record = table->blank_record();
        ASSERT_EQ(record.set_text(1, "N" + std::to_string(i)), ErrorCode::Ok);
        ASSERT_EQ(record.set_number(2, i), ErrorCode::Ok);
        ASSERT_EQ(table->append(record), ErrorCode::Ok);
    }
    EXPECT_EQ(table->record_count(), 5);
    std::string seen;
    // The usual walk: top, then skip until eof; each Naim starts with the two characters set
    // above.
    for (tevra::dbf::ErrorCode moved = table->top(); moved == tevra::dbf::ErrorCode::Ok && !table->eof();
         moved = table->skip())
        seen += table->field_text(1).substr(0, 2);
    EXPECT_EQ(seen, "N1N2N3N4N5");
    EXPECT_EQ(table->record_number(), 6) << "at the end the record number is count + 1";
    EXPECT_EQ(table->skip(-1), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table->record_number(), 5);
    // Skipping back past the first record stops at record 1 with bof set and still returns Ok.
    EXPECT_EQ(table->skip(-10), tevra::dbf::ErrorCode::Ok);
    EXPECT_TRUE(table->bof());
    EXPECT_EQ(table->record_number(), 1);
    EXPECT_EQ(table->go(4), ErrorCode::Ok);
    EXPECT_EQ(table->field_int(2), 4);
    // Record 6 does not exist among five: the move fails and leaves the table at eof, where fields
    // read as empty and writes are refused.
    EXPECT_EQ(table->go(6), ErrorCode::RecordNumber);
    EXPECT_TRUE(table->eof());
    EXPECT_EQ(table->field_text(1), "");
    EXPECT_EQ(table->write_field(1, "x"), ErrorCode::NoCurrentRecord);
    EXPECT_EQ(table->bottom(), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table->record_number(), 5);
}

TEST(TableRecords, DeletionMarkPackAndZap)
{
    MemoryStorage storage;
    auto table = make_table(storage);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(table->append_blank(), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(table->write_number(2, i), tevra::dbf::ErrorCode::Ok);
    }
    // Records 2, 5 and 6 are marked, then 5 is unmarked again, so 1, 3, 4 and 5 remain after the
    // pack.
    EXPECT_EQ(table->go(2), tevra::dbf::ErrorCode::Ok);
    ASSERT_EQ(table->set_deleted(true), ErrorCode::Ok);
    EXPECT_TRUE(table->deleted());
    EXPECT_EQ(table->go(5), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table->set_deleted(true), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table->go(5), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table->set_deleted(false), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table->go(6), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table->set_deleted(true), tevra::dbf::ErrorCode::Ok);
    ASSERT_EQ(table->pack(), ErrorCode::Ok);
    std::string left;
    for (tevra::dbf::ErrorCode moved = table->top(); moved == tevra::dbf::ErrorCode::Ok && !table->eof();
         moved = table->skip())
        left += std::to_string(table->field_int(2));
    EXPECT_EQ(left, "1345");
    const std::string& bytes = storage.bytes("/s/t.dbf");
    // The packed file holds exactly four 50-byte records between the header and the end-of-file
    // byte.
    EXPECT_EQ(bytes.size(),
              static_cast<std::size_t>(table->structure().header_length + 4 * table->structure().record_length + 1));
    EXPECT_EQ(bytes.back(), 0x1A);
    // Here the second and third records, values 3 and 4, go, leaving 1 and 5; zap with no
    // arguments below empties the table.
    ASSERT_EQ(table->zap(2, 2), ErrorCode::Ok);
    left.clear();
    for (tevra::dbf::ErrorCode moved = table->top(); moved == tevra::dbf::ErrorCode::Ok && !table->eof();
         moved = table->skip())
        left += std::to_string(table->field_int(2));
    EXPECT_EQ(left, "15");
    ASSERT_EQ(table->zap(), ErrorCode::Ok);
    EXPECT_EQ(table->record_count(), 0);
    EXPECT_TRUE(table->eof());
}

// A pack writes the kept records into a file beside the table and renames it over the table: a
// link someone put at that file's name (the folder shared) is not followed, and what it names
// keeps its bytes; the table is packed, a plain file still.
TEST(TableRecords, APackFollowsNoLinkPutAtItsWorkingFilesName)
{
    ScratchDir dir;
    write_file(dir.file("victim.txt"), "a file of the user's elsewhere");
    ErrorCode code;
    auto table = Table::create(dir.file("t"), node_fields(), {}, &code);
    ASSERT_TRUE(table);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(table->append_blank(), ErrorCode::Ok);
        ASSERT_EQ(table->write_number(2, i), ErrorCode::Ok);
    }
    ASSERT_EQ(table->go(2), ErrorCode::Ok);
    ASSERT_EQ(table->set_deleted(true), ErrorCode::Ok);
    // The link sits at the name pack works in, t.dbf.packing; a write through it would change the
    // user's file.
    std::filesystem::create_symlink(dir.file("victim.txt"), dir.file("t.dbf.packing"));
    ASSERT_EQ(table->pack(), ErrorCode::Ok);
    EXPECT_EQ(read_file(dir.file("victim.txt")), "a file of the user's elsewhere");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("t.dbf")));
    // symlink_status looks at the name itself, so this shows nothing is left at the working name
    // after the pack.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.file("t.dbf.packing"))));
    std::string left;
    for (ErrorCode moved = table->top(); moved == ErrorCode::Ok && !table->eof(); moved = table->skip())
        left += std::to_string(table->field_int(2));
    EXPECT_EQ(left, "13");
}

TEST(TableRecords, ReadsSeeWritesOfAnotherOpenAtOnce)
{
    ScratchDir dir;
    ErrorCode code;
    auto writer = Table::create(dir.file("oid"), node_fields(), {}, &code);
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->append_blank(), tevra::dbf::ErrorCode::Ok);
    OpenOptions read_only;
    read_only.read_only = true;
    // Two handles on one disk file, the second read-only.
    auto reader = Table::open(dir.file("oid"), read_only, &code);
    ASSERT_TRUE(reader) << error_text(code);
    EXPECT_EQ(reader->field_text(1), "          ");
    EXPECT_EQ(writer->write_field(1, "changed"), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(reader->field_text(1), "changed   ") << "no read is cached";
    EXPECT_EQ(writer->append_blank(), tevra::dbf::ErrorCode::Ok);
    // The reader's count follows the writer's append without reopening.
    EXPECT_EQ(reader->record_count(), 2);
    EXPECT_EQ(reader->write_field(1, "x"), ErrorCode::ReadOnly);
    EXPECT_EQ(reader->append_blank(), ErrorCode::ReadOnly);
    // A read-only open refuses writes, appends and file locks with ReadOnly, while its reads go
    // on.
    EXPECT_EQ(reader->lock_file(), ErrorCode::ReadOnly);
}

// The record count is kept between moves; a move past it, from either end,
// reads it anew, so a reader walking to the end sees what others appended.
TEST(TableRecords, AReaderAtTheEndSeesAppendsOfAnotherOpen)
{
    ScratchDir dir;
    ErrorCode code;
    auto writer = Table::create(dir.file("pot"), node_fields(), {}, &code);
    ASSERT_TRUE(writer);
    for (const char* name : {"A", "B"}) {
        Record r = writer->blank_record();
        EXPECT_EQ(r.set_text(1, name), tevra::dbf::ErrorCode::Ok);
        ASSERT_EQ(writer->append(r), ErrorCode::Ok);
    }
    OpenOptions read_only;
    read_only.read_only = true;
    auto reader = Table::open(dir.file("pot"), read_only, &code);
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->go(2), ErrorCode::Ok);
    Record c = writer->blank_record();
    EXPECT_EQ(c.set_text(1, "C"), tevra::dbf::ErrorCode::Ok);
    ASSERT_EQ(writer->append(c), ErrorCode::Ok);
    // The reader's kept count is 2; moving past record 2 reads the count anew and finds C.
    EXPECT_EQ(reader->skip(), tevra::dbf::ErrorCode::Ok);
    ASSERT_FALSE(reader->eof()) << "the append is seen by the next move";
    EXPECT_EQ(reader->field_text(1), "C         ");
    EXPECT_EQ(reader->skip(), tevra::dbf::ErrorCode::Ok);
    EXPECT_TRUE(reader->eof());
    Record d = writer->blank_record();
    EXPECT_EQ(d.set_text(1, "D"), tevra::dbf::ErrorCode::Ok);
    ASSERT_EQ(writer->append(d), ErrorCode::Ok);
    // At eof after three records, the writer brings the count to 4; the step back from the end
    // reads it again and lands on D, not C.
    EXPECT_EQ(reader->skip(-1), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(reader->record_number(), 4) << "from the end, one back is the new last record";
    EXPECT_EQ(reader->field_text(1), "D         ");
    std::vector<std::string> names;
    for (tevra::dbf::ErrorCode moved = reader->top(); moved == tevra::dbf::ErrorCode::Ok && !reader->eof();
         moved = reader->skip())
        names.push_back(reader->field_text(1).substr(0, 1));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST(TableAccess, DenyWriteRefusesOtherWritersAndIsRefusedByThem)
{
    ScratchDir dir;
    ErrorCode code;
    auto first = Table::create(dir.file("pos"), node_fields(), {}, &code);
    ASSERT_TRUE(first);
    OpenOptions deny;
    deny.access = AccessMode::DenyWrite;
    // While first is open for writing, a deny-write open fails.
    EXPECT_FALSE(Table::open(dir.file("pos"), deny, &code));
    EXPECT_EQ(code, ErrorCode::AccessDenied);
    first.reset();
    auto exclusive = Table::open(dir.file("pos"), deny, &code);
    ASSERT_TRUE(exclusive);
    // Once the deny-write open holds the file, ordinary writers are refused in turn.
    EXPECT_FALSE(Table::open(dir.file("pos"), {}, &code));
    EXPECT_EQ(code, ErrorCode::AccessDenied);
    OpenOptions reader;
    reader.read_only = true;
    EXPECT_TRUE(Table::open(dir.file("pos"), reader, &code)) << "readers are never refused";
}

TEST(TableAccess, FileLockMakesOtherWritersFail)
{
    ScratchDir dir;
    ErrorCode code;
    auto holder = Table::create(dir.file("uch"), node_fields(), {}, &code);
    EXPECT_EQ(holder->append_blank(), tevra::dbf::ErrorCode::Ok);
    auto other = Table::open(dir.file("uch"), {}, &code);
    ASSERT_TRUE(other);
    // While holder has the file lock, the other handle's writes, appends and record locks fail
    // with Locked; the holder itself still writes.
    ASSERT_EQ(holder->lock_file(), ErrorCode::Ok);
    EXPECT_EQ(holder->write_field(1, "mine"), ErrorCode::Ok);
    EXPECT_EQ(other->write_field(1, "theirs"), ErrorCode::Locked);
    EXPECT_EQ(other->append_blank(), ErrorCode::Locked);
    EXPECT_EQ(other->lock_record(1), ErrorCode::Locked);
    holder->unlock();
    EXPECT_EQ(other->lock_record(1), ErrorCode::Ok);
    EXPECT_EQ(holder->write_field(1, "again"), ErrorCode::Locked) << "a record lock of another open holds too";
    other->unlock();
    EXPECT_EQ(holder->write_field(1, "again"), ErrorCode::Ok);
    // The other handle reads the holder's last write straight from the file.
    EXPECT_EQ(other->field_text(1), "again     ");
}

TEST(TableDamage, DamagedHeadersAreRefusedAsNotDataFile)
{
    MemoryStorage storage;
    EXPECT_EQ(make_table(storage, "/s/good")->append_blank(), tevra::dbf::ErrorCode::Ok);
    const std::string good = storage.bytes("/s/good.dbf");
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Returns a copy of the good file with patch written over it at offset at: the record count is
    // at 4, the header length at 8, the record length at 10 and the first field's width at 32 +
    // 16.
    auto with = [&](std::size_t at, std::string patch) {
        std::string bytes = good;
        bytes.replace(at, patch.size(), patch);
        return bytes;
    };
    // A count of 0x10 claims 16 records in a file holding one; a header length of 0x20 is 32,
    // short of the 225 bytes six descriptors need; 0x7fff runs past the file's end.
    Case cases[] = {
        {"empty file", ""},
        {"short header", good.substr(0, 20)},
        {"header cut before its end", good.substr(0, 100)},
        {"not a table", std::string(300, 'x')},
        {"record length 0", with(10, std::string("\0\0", 2))},
        {"field wider than the record", with(32 + 16, "\xff")},
        {"zero-width field", with(32 + 16, std::string("\0", 1))},
        {"record count beyond the file", with(4, "\x10\x00\x00\x00")},
        {"header length beyond the file", with(8, "\xff\x7f")},
        {"header length too small", with(8, "\x20\x00")},
    };
    for (const Case& c : cases) {
        storage.bytes("/s/bad.dbf") = c.bytes;
        ErrorCode code = ErrorCode::Ok;
        EXPECT_FALSE(Table::open("/s/bad", {}, &code, storage)) << c.what;
        EXPECT_EQ(code, ErrorCode::NotDataFile) << c.what;
        // Every such refusal maps to the same number, -200.
        EXPECT_EQ(error_number(code), -200);
    }
}

TEST(TableDamage, RecordCountIsClampedToWhatTheFileHolds)
{
    // A writer appends the record before the count, so a count is never ahead
    // of the records; a file cut short later only loses its tail.
    MemoryStorage storage;
    auto table = make_table(storage);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(table->append_blank(), ErrorCode::Ok);
    std::string& bytes = storage.bytes("/s/t.dbf");
    // Drops the end-of-file byte and half of the third record, so two whole records remain while
    // the header still says 3.
    bytes.resize(bytes.size() - 1 - table->structure().record_length / 2);
    EXPECT_EQ(table->record_count(), 2);
    // The cut record is out of reach, as if it had never been counted.
    EXPECT_EQ(table->go(3), ErrorCode::RecordNumber);
}

// One read of every record gives what a walk of the file gives, deleted
// records included, sees another open's appends and writes, and moves nothing.
TEST(TableRecords, ReadingAllRecordsAtOnceMatchesAWalk)
{
    ScratchDir dir;
    ErrorCode code;
    auto writer = Table::create(dir.file("uch"), node_fields(), {}, &code);
    ASSERT_TRUE(writer);
    for (const char* name : {"A", "B", "C"}) {
        Record r = writer->blank_record();
        EXPECT_EQ(r.set_text(1, name), tevra::dbf::ErrorCode::Ok);
        ASSERT_EQ(writer->append(r), ErrorCode::Ok);
    }
    ASSERT_EQ(writer->go(2), ErrorCode::Ok);
    ASSERT_EQ(writer->set_deleted(true), ErrorCode::Ok);
    OpenOptions read_only;
    read_only.read_only = true;
    auto reader = Table::open(dir.file("uch"), read_only, &code);
    ASSERT_TRUE(reader);
    Record d = writer->blank_record();
    EXPECT_EQ(d.set_text(1, "D"), tevra::dbf::ErrorCode::Ok);
    ASSERT_EQ(writer->append(d), ErrorCode::Ok);
    ASSERT_EQ(writer->go(1), ErrorCode::Ok);
    ASSERT_EQ(writer->write_field(1, "A2"), ErrorCode::Ok);

    // A position away from the top, checked again after the bulk read.
    ASSERT_EQ(reader->go(3), ErrorCode::Ok);
    // Starts non-empty to show the call replaces the contents: four records come back, not five.
    std::vector<Record> all = {writer->blank_record()};
    ASSERT_EQ(reader->read_all_records(all), ErrorCode::Ok);
    EXPECT_EQ(reader->record_number(), 3) << "the position stays";
    std::vector<std::string> walked;
    for (tevra::dbf::ErrorCode moved = reader->top(); moved == tevra::dbf::ErrorCode::Ok && !reader->eof();
         moved = reader->skip()) {
        auto record = reader->read_record();
        ASSERT_TRUE(record);
        // Bytes plus number make each entry comparable, the deletion mark included as the first
        // byte.
        walked.push_back(record->bytes() + "@" + std::to_string(record->record_number()));
    }
    std::vector<std::string> read;
    for (const Record& record : all)
        read.push_back(record.bytes() + "@" + std::to_string(record.record_number()));
    EXPECT_EQ(read, walked);
    ASSERT_EQ(all.size(), 4u);
    // A2 and D were written after the reader opened, so the bulk read goes to the file.
    EXPECT_EQ(all[0].field(1), "A2        ");
    EXPECT_TRUE(all[1].deleted());
    EXPECT_EQ(all[3].field(1), "D         ");
}

// Pack against the file layout: the header with the kept count, the kept
// records' bytes in their order, the end-of-file byte; deleted records at the
// start, in the middle, in runs and at the end.
TEST(TableRecords, PackLeavesExactlyTheKeptRecordsInTheirOrder)
{
    struct Case {
        const char* what;
        std::vector<bool> deleted;
    };
    const std::vector<Case> cases = {
        {"none deleted", {false, false, false}},
        {"the first", {true, false, false, false}},
        {"a run in the middle", {false, true, true, false, true, false}},
        {"the last ones", {false, false, true, true}},
        {"all", {true, true}},
    };
    for (const Case& c : cases) {
        MemoryStorage storage;
        // A fresh storage and table for each case, so no case sees another's file.
        auto table = make_table(storage);
        std::vector<std::string> kept;
        for (std::size_t i = 0; i < c.deleted.size(); ++i) {
            Record r = table->blank_record();
            EXPECT_EQ(r.set_text(1, "N" + std::to_string(i)), tevra::dbf::ErrorCode::Ok);
            EXPECT_EQ(r.set_number(2, static_cast<double>(i)), tevra::dbf::ErrorCode::Ok);
            // The mark is set in the buffer, so the record is appended already deleted.
            r.set_deleted(c.deleted[i]);
            ASSERT_EQ(table->append(r), ErrorCode::Ok);
            if (!c.deleted[i])
                kept.push_back(r.bytes());
        }
        const std::string before = storage.bytes("/s/t.dbf");
        const auto header_length = static_cast<std::size_t>(table->structure().header_length);
        // The expected file is built by hand: the original header with its record count at offset
        // 4 replaced by the kept count, the kept records' bytes in append order, then 0x1A; when
        // all are deleted, the header and end byte only.
        std::string expected = before.substr(0, header_length);
        write_u32(expected.data() + 4, static_cast<std::uint32_t>(kept.size()));
        for (const std::string& bytes : kept)
            expected += bytes;
        expected.push_back(0x1A);
        ASSERT_EQ(table->pack(), ErrorCode::Ok) << c.what;
        EXPECT_EQ(storage.bytes("/s/t.dbf"), expected) << c.what;
        // The table's own count follows the pack.
        EXPECT_EQ(table->record_count(), static_cast<std::int64_t>(kept.size())) << c.what;
    }
}
