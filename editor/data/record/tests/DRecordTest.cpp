// The in-memory record on a real table: which fields a change record keeps, how text references
// are compared and checked, name lookup, and writing the new and old values back.
#include "editor/data/record/DRecord.h"
#include "editor/data/record/VariantComparison.h"

#include "editor/common/SilentAbort.h"
#include "editor/data/tables/RecordOperations.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace tevra::storage {
namespace {

// A table "s1pos" with one record: Status 1, Naim "Ист-1" padded, Geo_Otm 12.5.
class DRecordTest : public ::testing::Test {
protected:
    // Builds a three-field table in the temporary directory, appends one blank record and fills
    // it.
    void SetUp() override
    {
        table_ = dbf::Table::create((dir_.path() / "s1pos").string(),
                                    {{"STATUS", 'N', 2, 0}, {"NAIM", 'C', 10, 0}, {"GEO_OTM", 'N', 8, 2}});
        ASSERT_TRUE(table_);
        ASSERT_EQ(table_->append_blank(), dbf::ErrorCode::Ok);
        ASSERT_TRUE(SetFieldText(*table_, "STATUS", "1").ok());
        ASSERT_TRUE(SetFieldText(*table_, "NAIM", "\x88\xe1\xe2-1").ok());
        ASSERT_TRUE(SetFieldText(*table_, "GEO_OTM", "12.5").ok());
    }

    // dir_ is declared before table_, so the table is closed before the directory is removed.
    // scopedUi_ makes ui_ the current UI services, so the box from CreateChanges lands in ui_.
    tevra::testing::TempDir dir_;
    std::unique_ptr<dbf::Table> table_;
    ScriptedUiServices ui_;
    ScopedUiServices scopedUi_{ui_};
};

// NAIM goes from "a" to "a" and is dropped, while Status goes from "1" to "3" and is kept. A call
// where nothing changes aborts.
TEST_F(DRecordTest, StatusTextChangeKeepsOneField)
{
    const DRecord record = DRecord::CreateChanges(*table_, {"Status", "Naim"}, {std::string("1"), std::string("a")},
                                                  {std::string("3"), std::string("a")});
    ASSERT_EQ(record.names(), std::vector<std::string>{"Status"});
    EXPECT_EQ(record.values()[0], FieldVariant(std::string("3")));
    EXPECT_EQ(record.oldValues()[0], FieldVariant(std::string("1")));
    EXPECT_THROW(DRecord::CreateChanges(*table_, {"Status"}, {std::string("1")}, {std::string("1")}),
                 model::SilentAbort);
}

TEST_F(DRecordTest, OldValuesReadFromTheTableWhenNotGiven)
{
    // The current text with its blanks is no change; without them it is one.
    const std::string stored = "\x88\xe1\xe2-1     "; // padded to the width of 10
    // The padded text equals the stored field byte for byte, so it is no change. The unpadded text
    // differs, and its kept old value is the padded field text.
    EXPECT_THROW(DRecord::CreateChanges(*table_, {"NAIM"}, {}, {stored}), model::SilentAbort);
    const DRecord trimmed = DRecord::CreateChanges(*table_, {"NAIM"}, {}, {std::string("\x88\xe1\xe2-1")});
    EXPECT_EQ(trimmed.oldValues()[0], FieldVariant(stored));

    // A numeric field is read as a number: "1" equals Status 1, "3" does not; the old value kept
    // is the number, written back as "1".
    EXPECT_THROW(DRecord::CreateChanges(*table_, {"STATUS"}, {}, {std::string("1")}), model::SilentAbort);
    // MISSING is not in the table and is skipped. Writing the new side puts 3 in the field, and
    // writing the old side restores 1.
    DRecord status = DRecord::CreateChanges(*table_, {"STATUS", "MISSING"}, {}, {std::string("3"), std::string("x")});
    ASSERT_EQ(status.names().size(), 1u);
    EXPECT_EQ(status.oldValues()[0], FieldVariant(1.0));
    ASSERT_TRUE(status.WriteValues(*table_, false).ok());
    EXPECT_EQ(TrimmedField(*table_, "STATUS"), "3");
    ASSERT_TRUE(status.WriteValues(*table_, true).ok());
    EXPECT_EQ(TrimmedField(*table_, "STATUS"), "1");
}

// The new 12.5 compares as the empty text against the field's number 12.5, which holds no number,
// so it is recorded. The integer 7 against an empty old text compares as "" to "", so the call
// aborts.
TEST_F(DRecordTest, NumbersCompareAsAnEmptyText)
{
    // Recorded against a field's number, passed over only against an empty old text.
    const DRecord record = DRecord::CreateChanges(*table_, {"GEO_OTM"}, {}, {12.5});
    EXPECT_EQ(record.values()[0], FieldVariant(12.5));
    EXPECT_THROW(DRecord::CreateChanges(*table_, {"GEO_OTM"}, {std::string()}, {int64_t{7}}), model::SilentAbort);
}

TEST_F(DRecordTest, TextReferencesNeedReferencedOldTexts)
{
    std::string before = "A";
    std::string after = "B";
    // References compare by the texts they point to. Once after reads "A", it matches before, and
    // the call aborts quietly with no box.
    const DRecord record = DRecord::CreateChanges(*table_, {"NAIM"}, {TextReference{&before}}, {TextReference{&after}});
    EXPECT_EQ(record.values()[0], FieldVariant(TextReference{&after}));
    EXPECT_EQ(record.oldValues()[0], FieldVariant(TextReference{&before}));
    after = "A";
    EXPECT_THROW(DRecord::CreateChanges(*table_, {"NAIM"}, {TextReference{&before}}, {TextReference{&after}}),
                 model::SilentAbort);
    EXPECT_TRUE(ui_.shown().empty());

    // A reference without an old reference: the box, then the abort with its text.
    for (const std::vector<FieldVariant>& oldValues : {std::vector<FieldVariant>{}, {std::string("A")}}) {
        ui_.clear();
        try {
            DRecord::CreateChanges(*table_, {"NAIM"}, oldValues, {TextReference{&after}});
            FAIL() << "no abort";
        } catch (const model::SilentAbort& abort) {
            EXPECT_STREQ(abort.what(), "Ошибка при добавлении изменения поля NAIM в базе данных s1pos.dbf");
        }
        ASSERT_EQ(ui_.shown().size(), 1u);
        EXPECT_EQ(ui_.shown()[0].caption, "Нарушение структуры базы данных");
        EXPECT_EQ(ui_.shown()[0].text, "Ошибка при добавлении изменения поля NAIM в базе данных s1pos.dbf");
    }
}

TEST_F(DRecordTest, NamesAreFoundTrimmedAndUpperCased)
{
    DRecord record =
        DRecord::CreateFromValues({"STATUS", "NAIM", "GEO_OTM"},
                                  {FieldVariant(1.0), FieldVariant(std::string("\x88\xe1\xe2-1")), FieldVariant(12.5)});
    EXPECT_EQ(record.names(), (std::vector<std::string>{"STATUS", "NAIM", "GEO_OTM"}));
    EXPECT_EQ(record.IndexOfField(" naim "), 1);
    EXPECT_EQ(record.IndexOfField("Naim2"), -1);
    EXPECT_EQ(record.GetValue("geo_otm"), FieldVariant(12.5));

    // before is a copy, so comparing values shows that SetValue under an unknown name changed
    // nothing.
    const DRecord before = record;
    record.SetValue("missing", std::string("x"));
    EXPECT_EQ(record.values(), before.values());
    record.SetValue("Status", std::string("0"));
    EXPECT_EQ(record.GetValue("STATUS"), FieldVariant(std::string("0")));
    try {
        record.GetValue(" missing ");
        FAIL() << "no error";
    } catch (const DatabaseError& error) {
        EXPECT_STREQ(error.what(), "Отсутствует поле с именем MISSING");
    }
}

TEST(VariantComparison, Cases)
{
    std::string referenced = "5";
    struct Case {
        FieldVariant left, right;
        bool equal;
    };
    // Each case is checked in both orders, so the equality must be symmetric. For example, nothing
    // against "" is equal, but nothing against 0.0 is not.
    const Case cases[] = {
        {std::string("1"), 1.0, true},
        {std::string(" 1.50"), 1.5, true},
        {std::string(""), 0.0, false},
        {std::string("x"), int64_t{0}, false},
        {std::string("ab"), std::string("ab "), false},
        {TextReference{&referenced}, std::string("5"), true},
        {TextReference{&referenced}, int64_t{5}, true},
        {TextReference{nullptr}, std::string(), true},
        {std::monostate{}, std::string(), true},
        {std::monostate{}, 0.0, false},
        {true, std::string("T"), true},
        {int64_t{2}, 2.0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VariantsEqual(c.left, c.right), c.equal)
            << VariantToFieldText(c.left) << " / " << VariantToFieldText(c.right);
        EXPECT_EQ(VariantsEqual(c.right, c.left), c.equal);
    }
}

} // namespace
} // namespace tevra::storage
