// The descriptions an editor window builds for its library: the heat-network library's tables in
// their order with the fields and tags each requires, and nothing for any other library.
#include "editor/data/journal/JournalNames.h"
#include "editor/data/tableset/HeatNetworkTables.h"
#include "editor/data/tableset/RequiredLists.h"
#include "editor/data/tableset/SchemeTableSet.h"
#include "platform/bytes/AsciiCase.h"

#include <gtest/gtest.h>

namespace tevra::storage {
namespace {

// "NAME T W D" of each field, names upper-cased.
std::vector<std::string> fieldTexts(const RequiredFields& fields)
{
    std::vector<std::string> texts;
    // Each field becomes one string. For example, a field named ShapeID of type C, length 20 and
    // no decimals gives "SHAPEID C 20 0". Only the name is upper-cased, so the comparisons below
    // don't depend on how the lists spell it.
    for (const dbf::FieldSpec& field : fields)
        texts.push_back(tevra::asciiToUpper(field.name) + " " + field.type + " " + std::to_string(field.length) + " " +
                        std::to_string(field.decimals));
    return texts;
}

// A null list gives an empty vector, so a kind or symbol without tables compares equal to {}.
// Where null itself matters, the test checks the pointer directly.
std::vector<std::string> suffixesOf(const DEntityDbDescription* tables)
{
    std::vector<std::string> suffixes;
    if (tables)
        for (const DDatabaseDescription& description : *tables)
            suffixes.push_back(description.suffix);
    return suffixes;
}

// The first two counts match the list sizes asserted below: twelve symbol lists and three
// construction lists.
constexpr LibrarySymbolCounts kHeatCounts{12, 3, 3};

TEST(TableDescriptions, HeatNetworkLibraryHasNineteenTablesInOrder)
{
    SchemeTableSet set;
    // Each scheme table name is the prefix followed by the suffix. The entity table's suffix is
    // empty, so its name is "s1" alone.
    BuildTableDescriptions(set, "HEAT.CML", "s1", kHeatCounts);
    const std::vector<std::string> suffixes = {"oid", "uch", "bui", "",    "pos", "nas", "ctp", "krd", "tk", "zdv",
                                               "obp", "pot", "zad", "dre", "voz", "k-k", "lik", "jun", "dop"};
    EXPECT_EQ(set.TemplateNames, suffixes);
    ASSERT_EQ(set.SchemeTableNames.size(), 19u);
    for (size_t i = 0; i < suffixes.size(); ++i) {
        EXPECT_EQ(set.SchemeTableNames[i], "s1" + suffixes[i]);
        EXPECT_EQ(set.TableDescriptions[i]->suffix, suffixes[i]);
    }
    EXPECT_EQ(set.SchemeLevelTableNames, std::vector<std::string>{"s1oid"});
    // Building descriptions makes no table on disk, so each of the 19 flags starts false.
    EXPECT_EQ(set.CreatedTableFlags, std::vector<bool>(19, false));

    // Only kind 5 (the section table uch) and kind 6 (bui followed by the entity table) have
    // tables. Every other kind yields null, which suffixesOf turns into an empty list.
    for (int kind = 0; kind < 12; ++kind) {
        const std::vector<std::string> expected = kind == 5   ? std::vector<std::string>{"uch"}
                                                  : kind == 6 ? std::vector<std::string>{"bui", ""}
                                                              : std::vector<std::string>{};
        EXPECT_EQ(suffixesOf(KindTables(set, kind)), expected) << "kind " << kind;
    }
    // Symbols 0 to 8 each list their own table followed by the entity table "". Symbol 9 has none,
    // and symbols 10 and 11 list dre and voz without the entity table.
    const char* symbolTables[] = {"pos", "nas", "ctp", "krd", "tk", "zdv", "obp", "pot", "zad"};
    ASSERT_EQ(set.SymbolTableLists.size(), 12u);
    for (size_t symbol = 0; symbol <= 8; ++symbol)
        EXPECT_EQ(suffixesOf(set.SymbolTableLists[symbol]), (std::vector<std::string>{symbolTables[symbol], ""}));
    EXPECT_EQ(set.SymbolTableLists[9], nullptr);
    EXPECT_EQ(suffixesOf(set.SymbolTableLists[10]), std::vector<std::string>{"dre"});
    EXPECT_EQ(suffixesOf(set.SymbolTableLists[11]), std::vector<std::string>{"voz"});

    // The library's third construction symbol has no table.
    ASSERT_EQ(set.ConstructionTableLists.size(), 3u);
    // The first two construction symbols share the k-k table, each followed by the entity table.
    EXPECT_EQ(suffixesOf(set.ConstructionTableLists[0]), (std::vector<std::string>{"k-k", ""}));
    EXPECT_EQ(suffixesOf(set.ConstructionTableLists[1]), (std::vector<std::string>{"k-k", ""}));
    EXPECT_EQ(set.ConstructionTableLists[2], nullptr);
    // Only index 2 of the line-type lists is checked; it holds dop alone.
    EXPECT_EQ(suffixesOf(set.LineTypeTableLists[2]), std::vector<std::string>{"dop"});
}

// The recovery of an interrupted save lets a scheme's journal rename onto the files of that
// scheme's own tables and no other: exactly the tables the window opens for it.
TEST(TableDescriptions, ASchemesJournalMayNameItsOwnTablesOnly)
{
    SchemeTableSet set;
    // The scheme "Net" owns the journal "Net.wgrf", and its tables are named "Net" plus each
    // suffix.
    BuildTableDescriptions(set, "HEAT.CML", "Net", kHeatCounts);
    ASSERT_EQ(set.SchemeTableNames.size(), 19u);
    for (const std::string& table : set.SchemeTableNames)
        for (const char* extension : {".dbf", ".cdx", ".DBF"}) {
            EXPECT_TRUE(IsOwnFileOf("Net.wgrf", table + extension)) << table << extension;
            EXPECT_FALSE(IsOwnFileOf("Other.wgrf", table + extension)) << table << extension;
            EXPECT_FALSE(IsOwnFileOf("Net.wgrf", table + "x" + extension)) << table << extension;
        }
    // The set of a scheme "Net2" is no part of Net's, though its names begin the same.
    BuildTableDescriptions(set, "HEAT.CML", "Net2", kHeatCounts);
    // For example, "Net2oid.dbf" would have to be "Net" plus the suffix "2oid", and no table has
    // that suffix. So neither it nor "Net2.dbf" counts as Net's.
    for (const std::string& table : set.SchemeTableNames)
        EXPECT_FALSE(IsOwnFileOf("Net.wgrf", table + ".dbf")) << table;
}

TEST(TableDescriptions, EachTableRequiresItsLists)
{
    const RequiredLists& lists = HeatNetworkRequiredLists();
    SchemeTableSet set;
    BuildTableDescriptions(set, "heat.cml", "s1", kHeatCounts); // the name's case does not matter
    struct Expected {
        const char* suffix;
        const RequiredFields* fields;
        const RequiredTags* tags;
    };
    // bui and k-k carry no lists at all. uch, ctp and obp carry fields but no tags.
    const Expected expected[] = {
        {"oid", &lists.schemeFields, &lists.schemeTag},
        {"uch", &lists.sectionFields, nullptr},
        {"bui", nullptr, nullptr},
        {"", &lists.entityFields, &lists.entityTags},
        {"pos", &lists.nodeFields, &lists.nodeTags},
        {"nas", &lists.nodeFields, &lists.nodeTags},
        {"ctp", &lists.stationFields, nullptr},
        {"krd", &lists.nodeFields, &lists.nodeTags},
        {"tk", &lists.nodeFields, &lists.nodeTags},
        {"zdv", &lists.nodeFields, &lists.nodeTags},
        {"obp", &lists.stationFields, nullptr},
        {"pot", &lists.nodeFields, &lists.nodeTags},
        {"zad", &lists.pipeObjectFields, &lists.nodeTags},
        {"dre", &lists.pipeObjectFields, &lists.nodeTags},
        {"voz", &lists.pipeObjectFields, &lists.nodeTags},
        {"k-k", nullptr, nullptr},
        {"lik", &lists.schemeFields, &lists.schemeTag},
        {"jun", &lists.schemeFields, &lists.schemeTag},
        {"dop", &lists.schemeFields, &lists.schemeTag},
    };
    ASSERT_EQ(set.TableDescriptions.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const DDatabaseDescription& description = *set.TableDescriptions[i];
        EXPECT_EQ(description.suffix, expected[i].suffix);
        // All 19 descriptions are prefixed, the entity table with its empty suffix included.
        EXPECT_TRUE(description.prefixed);
        // These compare pointers, not contents. Each description must point at the shared list
        // returned by HeatNetworkRequiredLists, so an equal copy would fail.
        EXPECT_EQ(description.fields, expected[i].fields) << expected[i].suffix;
        EXPECT_EQ(description.tags, expected[i].tags) << expected[i].suffix;
    }
    // None stands for the defaults.
    EXPECT_EQ(&RequiredFieldsFor(*set.TableDescriptions[2]), &lists.defaultFields);
    EXPECT_EQ(&RequiredTagsFor(*set.TableDescriptions[2]), &lists.defaultTags);
}

TEST(TableDescriptions, RequiredFieldsAreTheEditorsStructures)
{
    const RequiredLists& lists = HeatNetworkRequiredLists();
    const std::vector<std::string> keys = {"SHAPEID C 20 0", "ENTITYID C 20 0", "STATUS N 2 0"};
    // The extra fields follow the three keys. So the section, node, station and pipe-object lists
    // all begin SHAPEID, ENTITYID, STATUS in that order.
    auto keysAnd = [&](std::vector<std::string> more) {
        std::vector<std::string> all = keys;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // The scheme-level tables need only SHAPEID.
    EXPECT_EQ(fieldTexts(lists.schemeFields), std::vector<std::string>{"SHAPEID C 20 0"});
    EXPECT_EQ(fieldTexts(lists.defaultFields), keys);
    EXPECT_EQ(fieldTexts(lists.sectionFields),
              keysAnd({"TIP1 C 2 0", "NOMER1 C 20 0", "NAIM1 C 10 0", "TIP2 C 2 0", "NOMER2 C 20 0", "NAIM2 C 10 0"}));
    EXPECT_EQ(fieldTexts(lists.nodeFields), keysAnd({"NAIM C 10 0", "TIP C 2 0", "TIP2 C 2 0", "NOMER2 C 20 0"}));
    EXPECT_EQ(fieldTexts(lists.stationFields), keysAnd({"NAIM C 10 0", "TIP C 2 0"}));
    EXPECT_EQ(fieldTexts(lists.pipeObjectFields), keysAnd({"TIP C 2 0", "TIP2 C 2 0", "NOMER2 C 20 0"}));
    // The entity table has no SHAPEID. It begins with ENTITYID and STATUS and has eleven fields in
    // all.
    EXPECT_EQ(fieldTexts(lists.entityFields),
              (std::vector<std::string>{"ENTITYID C 20 0", "STATUS N 2 0", "ENTITIES N 2 0", "SUBTYPE1 N 2 0",
                                        "SUBTYPE2 N 2 0", "SUBTYPE3 N 2 0", "LNUMBER N 2 0", "MEMORY N 8 0",
                                        "ADD1 C 10 0", "ADD2 C 10 0", "ADD3 C 10 0"}));
}

TEST(TableDescriptions, RequiredTagsAreTheEditorsIndexes)
{
    const RequiredLists& lists = HeatNetworkRequiredLists();
    // Each tag is written as "name: KEY; filter". Only the key is upper-cased; the name and filter
    // keep their case. Every tag is also checked to be neither unique nor descending.
    auto texts = [](const RequiredTags& tags) {
        std::vector<std::string> result;
        for (const dbf::TagInfo& tag : tags) {
            EXPECT_FALSE(tag.unique || tag.descending) << tag.name;
            result.push_back(tag.name + ": " + tevra::asciiToUpper(tag.key) + "; " + tag.filter);
        }
        return result;
    };
    // This is the filter shared by the entity tags: it skips deleted records and those with STATUS
    // 2 or 3.
    const std::string f = "(.NOT. DELETED()) .AND. (.NOT. STATUS = 2) .AND. (.NOT. STATUS = 3)";
    // A tag without a filter ends in "; " followed by empty text.
    EXPECT_EQ(texts(lists.schemeTag), std::vector<std::string>{"shapeID: SHAPEID; "});
    EXPECT_EQ(texts(lists.defaultTags), (std::vector<std::string>{"shapeID: SHAPEID; ", "entityID: ENTITYID; "}));
    EXPECT_EQ(texts(lists.nodeTags),
              (std::vector<std::string>{"shapeID: SHAPEID; ", "entityID: ENTITYID; ", "Nomer2: NOMER2; "}));
    // NaimByObj adds a condition to the shared filter that keeps only records with Entities 3, 6
    // or 7.
    EXPECT_EQ(texts(lists.entityTags),
              (std::vector<std::string>{"entityID: ENTITYID; ", "SearchNaim: ADD1; " + f,
                                        "NaimByObj: STR(ENTITIES,2,0)+ADD1; " + f +
                                            " .AND. ((Entities = 3) .Or. (Entities = 6) .Or. (Entities = 7))",
                                        "ObjByNaim: STR(ENTITIES,2,0)+STR(SUBTYPE1,2,0)+ADD1; " + f}));
}

TEST(TableDescriptions, OtherLibrariesHaveNoTables)
{
    SchemeTableSet set;
    BuildTableDescriptions(set, "HEAT.CML", "s1", kHeatCounts);
    // The heat set built first is emptied by the second build, so building for another library
    // replaces the earlier result rather than adding to it.
    BuildTableDescriptions(set, "WATER.CML", "s1", kHeatCounts);
    EXPECT_FALSE(set.HasTables());
    EXPECT_TRUE(set.TemplateNames.empty());
    EXPECT_TRUE(set.SchemeTableNames.empty());
    EXPECT_TRUE(set.SchemeLevelTableNames.empty());
    EXPECT_TRUE(set.SymbolTableLists.empty());
    EXPECT_TRUE(set.SchemeLevelTableLists.empty());
    // No kind has a table list once the set is empty.
    for (int kind = 0; kind < 12; ++kind)
        EXPECT_EQ(KindTables(set, kind), nullptr);
}

} // namespace
} // namespace tevra::storage
