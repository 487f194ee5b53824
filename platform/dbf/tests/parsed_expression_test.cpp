// The parses a table keeps (`Table::parsed`): the same text on the same table is parsed once,
// and a kept parse is never served to another structure or another text.
#include "tevra/dbf/expression.h"
#include "tevra/dbf/table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevra::dbf;

namespace {

// A table at `name` with one record holding each field's name (cut to its width) as its text.
std::unique_ptr<Table> table_naming_its_fields(MemoryStorage& storage, const std::string& name,
                                               const std::vector<FieldSpec>& fields)
{
    ErrorCode code = ErrorCode::Ok;
    auto table = Table::create(name, fields, {}, &code, storage);
    EXPECT_EQ(code, ErrorCode::Ok) << name;
    if (!table)
        return nullptr;
    Record record = table->blank_record();
    for (std::size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(record.set_text(static_cast<int>(i), fields[i].name), ErrorCode::Ok);
    EXPECT_EQ(table->append(record), ErrorCode::Ok);
    return table;
}

// The text of `expression` on the table's current record through the kept parse.
std::string kept_text(Table& table, const std::string& expression)
{
    const std::shared_ptr<const Expression> parsed = table.parsed(expression);
    const std::optional<Record> record = table.read_record();
    if (!parsed || !record)
        return "<none>";
    return parsed->text(*record);
}

} // namespace

TEST(ParsedExpression, EachTableReadsItsOwnFieldsForTheSameText)
{
    // Two structures where one name lies at other places and widths: a parse kept by text alone
    // would read the first table's field position in the second.
    MemoryStorage storage;
    auto first = table_naming_its_fields(storage, "/s/first", {{"NAIM", 'C', 6, 0}, {"ADD1", 'C', 6, 0}});
    auto second =
        table_naming_its_fields(storage, "/s/second", {{"KOD", 'C', 4, 0}, {"ADD1", 'C', 8, 0}, {"NAIM", 'C', 5, 0}});
    ASSERT_TRUE(first && second);
    const struct {
        Table* table;
        const char* text;
        const char* expected;
    } cases[] = {
        {first.get(), "NAIM+ADD1", "NAIM  ADD1  "},
        {second.get(), "NAIM+ADD1", "NAIM ADD1    "},
        {first.get(), "naim", "NAIM  "},
        {second.get(), "naim", "NAIM "},
        {second.get(), "KOD", "KOD "},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases)
            EXPECT_EQ(kept_text(*c.table, c.text), c.expected) << c.text << " round " << round;
    // The second, an unknown field in the first, parses on the second all the same.
    EXPECT_EQ(first->parsed("KOD"), nullptr);
    EXPECT_NE(second->parsed("KOD"), nullptr);
}

TEST(ParsedExpression, ATableReopenedWithAnotherStructureParsesAfresh)
{
    // The same file name made again with its fields moved: what was kept for the old table must
    // not reach the new one.
    MemoryStorage storage;
    auto before = table_naming_its_fields(storage, "/s/t", {{"NAIM", 'C', 6, 0}, {"STATUS", 'C', 6, 0}});
    ASSERT_TRUE(before);
    EXPECT_EQ(kept_text(*before, "STATUS"), "STATUS");
    EXPECT_EQ(kept_text(*before, "NAIM"), "NAIM  ");
    before.reset();
    auto after = table_naming_its_fields(storage, "/s/t", {{"STATUS", 'C', 7, 0}, {"NAIM", 'C', 4, 0}});
    ASSERT_TRUE(after);
    EXPECT_EQ(kept_text(*after, "STATUS"), "STATUS ");
    EXPECT_EQ(kept_text(*after, "NAIM"), "NAIM");
}

TEST(ParsedExpression, EveryTextGetsItsOwnParseAndTheSameTextTheSameOne)
{
    MemoryStorage storage;
    auto table = table_naming_its_fields(storage, "/s/t", {{"NAIM", 'C', 6, 0}, {"ADD1", 'C', 6, 0}});
    ASSERT_TRUE(table);
    const std::shared_ptr<const Expression> naim = table->parsed("NAIM");
    const std::shared_ptr<const Expression> add1 = table->parsed("ADD1");
    ASSERT_TRUE(naim && add1);
    EXPECT_EQ(naim->source(), "NAIM");
    EXPECT_EQ(add1->source(), "ADD1");
    EXPECT_EQ(table->parsed("NAIM"), naim) << "the same text is served the parse kept for it";
    // Texts that differ only by a blank or a letter's case are other texts, each parsed itself.
    EXPECT_EQ(table->parsed("NAIM ")->source(), "NAIM ");
    EXPECT_EQ(table->parsed("naim")->source(), "naim");
    // A text that only begins like a kept one is parsed itself: its text is what a fresh parse gives.
    const std::optional<Record> record = table->read_record();
    ASSERT_TRUE(record);
    for (const char* text : {"TRIM(ADD1)+NAIM", "TRIM(ADD1)+NAIM+ADD1", "TRIM(ADD1)"})
        EXPECT_EQ(kept_text(*table, text), table->parse(text)->text(*record)) << text;
    EXPECT_NE(kept_text(*table, "TRIM(ADD1)+NAIM"), kept_text(*table, "TRIM(ADD1)+NAIM+ADD1"));
}

TEST(ParsedExpression, ABadTextStaysBadAndSpoilsNoOther)
{
    MemoryStorage storage;
    auto table = table_naming_its_fields(storage, "/s/t", {{"NAIM", 'C', 6, 0}});
    ASSERT_TRUE(table);
    for (const char* bad : {"NAIM +", "NOSUCH", "", "NAIM = 1"}) {
        EXPECT_EQ(table->parsed(bad), nullptr) << bad;
        EXPECT_EQ(table->parsed(bad), nullptr) << bad << " again";
    }
    EXPECT_EQ(kept_text(*table, "NAIM"), "NAIM  ");
}

TEST(ParsedExpression, ManyTextsKeepEveryParseCorrectAndAlive)
{
    // More distinct texts than the table keeps: parses handed out before stay usable, and each
    // text still gets its own.
    MemoryStorage storage;
    auto table = table_naming_its_fields(storage, "/s/t", {{"NAIM", 'C', 6, 0}});
    ASSERT_TRUE(table);
    const std::optional<Record> record = table->read_record();
    ASSERT_TRUE(record);
    std::vector<std::shared_ptr<const Expression>> handed;
    for (int i = 0; i < 200; ++i)
        handed.push_back(table->parsed("NAIM+'" + std::to_string(i) + "'"));
    for (int i = 0; i < 200; ++i) {
        const std::string expected = "NAIM  " + std::to_string(i);
        ASSERT_TRUE(handed[static_cast<std::size_t>(i)]);
        EXPECT_EQ(handed[static_cast<std::size_t>(i)]->text(*record), expected);
        EXPECT_EQ(kept_text(*table, "NAIM+'" + std::to_string(i) + "'"), expected);
    }
}
