// The demo whose chamber table cannot take the template's structure unchanged (its GEO_OTM is
// N(8,3) and one chamber stands 1.234 high, which N(8,2) cannot hold) and has no index file. The
// open asks to add the fields; the rebuild is refused ("Значение не помещается в поле без
// изменения ... Данные не изменены") and the table stays as it was. Then, through the real
// commands, "Сохранить фрагмент.." of the whole scheme, "Сохранить" and "Сохранить как.." (into a
// new folder and over an existing table set) each carry every chamber record, read back with
// python3-dbfread; with the upgrade declined (the table left closed) the fragment save and the
// save over a set are refused naming the table, and leave no fragment file.
#include "DemoWindowFixture.h"

#include <algorithm>
#include <set>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;
using testing::commandOutput;
using testing::DemoWindowFixture;
using testing::inQuotes;

// The named fields (given apart by blanks) of every live record of a table, as python3-dbfread
// reads them: one line of trimmed values joined by '|' per record, in any order.
std::multiset<std::string> records(const fs::path& table, const std::string& fields)
{
    const std::string output = commandOutput("/usr/bin/python3 " + std::string(TEVRA_SOURCE_DIR) +
                                             "/editor/app/main/tests/read_fields.py " + inQuotes(table) + " " + fields);
    EXPECT_EQ(output.find("Traceback"), std::string::npos) << output;
    std::multiset<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        lines.insert(line);
    return lines;
}

// The chamber table made as an older set's: GEO_OTM N(8,3), the first chamber 1.234 high, every
// other field and record as the demo has it, and no index file.
void makeOlderChamberTable(const fs::path& demo)
{
    auto own = dbf::Table::open((demo / "DEMOtk").string());
    ASSERT_TRUE(own);
    std::vector<dbf::FieldSpec> fields;
    for (const dbf::FieldInfo& field : own->structure().fields)
        fields.push_back({field.name, field.type, field.length, field.decimals});
    const auto height = std::find_if(fields.begin(), fields.end(), [](const auto& f) { return f.name == "GEO_OTM"; });
    ASSERT_NE(height, fields.end());
    height->decimals = 3;
    std::vector<dbf::Record> kept;
    ASSERT_EQ(own->read_all_records(kept), dbf::ErrorCode::Ok);
    ASSERT_GE(kept.size(), 5u);
    own.reset();
    fs::remove(demo / "DEMOtk.cdx");
    auto older = dbf::Table::create((demo / "DEMOtk").string(), fields, {});
    ASSERT_TRUE(older);
    for (size_t r = 0; r < kept.size(); ++r) {
        dbf::Record record = older->blank_record();
        for (int i = 0; i < older->field_count(); ++i) {
            const std::string text = storage::TrimBlanks(kept[r].field(i));
            const bool first = r == 0 && older->field(i).name == "GEO_OTM";
            ASSERT_EQ(record.set_text(i, first ? "1.234" : text), dbf::ErrorCode::Ok) << older->field(i).name;
        }
        ASSERT_EQ(older->append(record), dbf::ErrorCode::Ok);
    }
    older.reset();
    ASSERT_FALSE(fs::exists(demo / "DEMOtk.cdx"));
}

class UnupgradedTableSavesTest : public DemoWindowFixture {
protected:
    // The demo as the build wrote it is kept aside (an existing set to save over), then its chamber
    // table is made an older one, and the open's question about its fields is answered.
    void PrepareDemo() override
    {
        fs::copy(demoDir(), dir.path() / "over", fs::copy_options::recursive);
        makeOlderChamberTable(demoDir());
        chambers = records(demoDir() / "DEMOtk.dbf", "ENTITYID NAIM GEO_OTM");
        ASSERT_GE(chambers.size(), 5u);
        ui.answerNext(upgradeAnswer());
    }
    virtual MessageAnswer upgradeAnswer() const { return MessageAnswer::Yes; }

    void SetUp() override
    {
        DemoWindowFixture::SetUp();
        ASSERT_EQ(ui.pendingAnswers(), 0u) << "the open asked to add the fields";
    }

    void answerSaveDialogWith(const fs::path& path)
    {
        window->saveFileDialog = [path](const QString&, const QString&, const QString&) -> std::optional<std::string> {
            return path.string();
        };
    }

    // The chambers of the table with the identifiers the table gives them left out (a fragment's
    // and a new set's are their own), by name and height.
    static std::multiset<std::string> namesAndHeights(const fs::path& table) { return records(table, "NAIM GEO_OTM"); }
    std::multiset<std::string> demoNamesAndHeights() const { return namesAndHeights(demoDir() / "DEMOtk.dbf"); }

    // No box said a save failed or left records out; the table's own questions and the refusal of
    // its upgrade (the value 1.234 does not fit N(8,2)) may be shown again when it is opened anew.
    void expectNoSaveFailed() const
    {
        for (const ShownMessage& shown : ui.shown())
            EXPECT_TRUE(shown.buttons == MessageButtons::YesNo ||
                        shown.text.starts_with("Значение не помещается в поле без изменения"))
                << shown.caption << ": " << shown.text;
    }

    std::multiset<std::string> chambers; // ENTITYID|NAIM|GEO_OTM of the demo's chambers
};

TEST_F(UnupgradedTableSavesTest, AFragmentOfTheWholeSchemeHoldsEveryChamber)
{
    selectAll();
    fs::create_directory(dir.path() / "frag");
    answerSaveDialogWith(dir.path() / "frag" / "PART.wgrf");
    window->action("acStdSaveFragment")->trigger();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    ASSERT_TRUE(fs::exists(dir.path() / "frag" / "PART.wgrf"));
    const std::multiset<std::string> copied = namesAndHeights(dir.path() / "frag" / "PARTtk.dbf");
    EXPECT_EQ(copied, demoNamesAndHeights());
    EXPECT_TRUE(std::any_of(copied.begin(), copied.end(), [](const std::string& r) { return r.ends_with("|1.234"); }))
        << "the height the template's field could not hold arrived";
}

TEST_F(UnupgradedTableSavesTest, TheSchemeSavedInPlaceAndIntoANewFolderKeepsEveryChamber)
{
    editor->Changed = true;
    window->UpdateActions();
    window->action("acStdSave")->trigger();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    EXPECT_EQ(records(demoDir() / "DEMOtk.dbf", "ENTITYID NAIM GEO_OTM"), chambers);

    fs::create_directory(dir.path() / "moved");
    answerSaveDialogWith(dir.path() / "moved" / "MOVED.wgrf");
    ui.answerNext(MessageAnswer::Yes); // opened in its new place, the table is again asked about
    window->menuItem("mnSaveAs")->trigger();
    EXPECT_EQ(ui.pendingAnswers(), 0u);
    expectNoSaveFailed();
    EXPECT_EQ(editor->FileName, (dir.path() / "moved" / "MOVED.wgrf").string());
    EXPECT_EQ(records(dir.path() / "moved" / "MOVEDtk.dbf", "ENTITYID NAIM GEO_OTM"), chambers);
}

// Over the demo's own set as the build wrote it: the records merged into its chamber table (made
// able to hold three decimals) carry the chamber's 1.234 in place of the height the set had.
TEST_F(UnupgradedTableSavesTest, SavedOverAnExistingSetEveryChamberArrives)
{
    const fs::path over = dir.path() / "over" / "DEMO";
    ui.answerNext(MessageAnswer::Yes); // "Схема ... уже существует. Перезаписать её?"
    ui.answerNext(MessageAnswer::Yes); // the set's chamber table takes the scheme's fields
    ui.answerNext(MessageAnswer::Yes); // opened in its new place, the table is again asked about
    answerSaveDialogWith(over.string() + ".wgrf");
    window->menuItem("mnSaveAs")->trigger();
    EXPECT_EQ(ui.pendingAnswers(), 0u);
    expectNoSaveFailed();
    EXPECT_EQ(editor->FileName, over.string() + ".wgrf");
    EXPECT_EQ(records(over.string() + "tk.dbf", "ENTITYID NAIM GEO_OTM"), chambers);
}

// The open's question answered No: the chamber table stays closed. Its records cannot be copied,
// so neither a fragment nor a save over another set is made, and the table is named.
class DeclinedUpgradeSavesTest : public UnupgradedTableSavesTest {
protected:
    MessageAnswer upgradeAnswer() const override { return MessageAnswer::No; }
};

TEST_F(DeclinedUpgradeSavesTest, NoFragmentIsSavedAndTheTableIsNamed)
{
    selectAll();
    fs::create_directory(dir.path() / "frag");
    answerSaveDialogWith(dir.path() / "frag" / "PART.wgrf");
    window->action("acStdSaveFragment")->trigger();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Сохранить фрагмент");
    EXPECT_EQ(ui.shown()[0].text, "Сохранение фрагмента невозможно.\nБаза " + (demoDir() / "DEMOtk.dbf").string() +
                                      " не открыта: её записи не могут быть скопированы.");
    EXPECT_TRUE(fs::is_empty(dir.path() / "frag")) << "no fragment file and no table left";
}

TEST_F(DeclinedUpgradeSavesTest, NoSaveOverAnotherSetIsMadeAndTheTableIsNamed)
{
    const fs::path over = dir.path() / "over" / "DEMO";
    const std::multiset<std::string> overChambers = records(over.string() + "tk.dbf", "ENTITYID NAIM GEO_OTM");
    ui.answerNext(MessageAnswer::Yes); // "Схема ... уже существует. Перезаписать её?"
    answerSaveDialogWith(over.string() + ".wgrf");
    window->menuItem("mnSaveAs")->trigger();
    ASSERT_FALSE(ui.shown().empty());
    const std::string& told = ui.shown().back().text;
    EXPECT_TRUE(told.starts_with("Ошибка сохранения схемы. Схема не сохранена.")) << told;
    EXPECT_NE(told.find((demoDir() / "DEMOtk.dbf").string() + " не открыта"), std::string::npos) << told;
    EXPECT_EQ(records(over.string() + "tk.dbf", "ENTITYID NAIM GEO_OTM"), overChambers);
    EXPECT_EQ(editor->FileName, (demoDir() / "DEMO.wgrf").string());
}

} // namespace
} // namespace tevra::app
