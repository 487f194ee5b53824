// The built-in schema against what the editor requires of a "HEAT.CML"
// scheme's 19 tables: the required fields with exactly their types and
// widths, and the required index tags with their keys and filters.
#include "schemalib/schema.h"

#include "platform/bytes/AsciiCase.h"
#include "tevra/dbf/calculation_tables.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace tevra::schema;

namespace {

// Required is one field the editor needs: its exact name, type and width. Decimals are checked
// separately and must be 0.
struct Required {
    const char* name;
    char type;
    int width;
};

// Tables with the same needs share these lists through pointers in kRules.
const std::vector<Required> kSchemeFields = {{"SHAPEID", 'C', 20}};
const std::vector<Required> kDefaultFields = {{"SHAPEID", 'C', 20}, {"ENTITYID", 'C', 20}, {"STATUS", 'N', 2}};
const std::vector<Required> kSectionFields = {{"SHAPEID", 'C', 20}, {"ENTITYID", 'C', 20}, {"STATUS", 'N', 2},
                                              {"TIP1", 'C', 2},     {"NOMER1", 'C', 20},   {"NAIM1", 'C', 10},
                                              {"TIP2", 'C', 2},     {"NOMER2", 'C', 20},   {"NAIM2", 'C', 10}};
const std::vector<Required> kNodeFields = {{"SHAPEID", 'C', 20}, {"ENTITYID", 'C', 20}, {"STATUS", 'N', 2},
                                           {"NAIM", 'C', 10},    {"TIP", 'C', 2},       {"TIP2", 'C', 2},
                                           {"NOMER2", 'C', 20}};
const std::vector<Required> kStationFields = {
    {"SHAPEID", 'C', 20}, {"ENTITYID", 'C', 20}, {"STATUS", 'N', 2}, {"NAIM", 'C', 10}, {"TIP", 'C', 2}};
const std::vector<Required> kPipeObjectFields = {{"SHAPEID", 'C', 20}, {"ENTITYID", 'C', 20}, {"STATUS", 'N', 2},
                                                 {"TIP", 'C', 2},      {"TIP2", 'C', 2},      {"NOMER2", 'C', 20}};
const std::vector<Required> kEntityFields = {{"ENTITYID", 'C', 20}, {"STATUS", 'N', 2},   {"ENTITIES", 'N', 2},
                                             {"SUBTYPE1", 'N', 2},  {"SUBTYPE2", 'N', 2}, {"SUBTYPE3", 'N', 2},
                                             {"LNUMBER", 'N', 2},   {"MEMORY", 'N', 8},   {"ADD1", 'C', 10},
                                             {"ADD2", 'C', 10},     {"ADD3", 'C', 10}};

// Each name is both a tag name and that tag's key; RequiredTagsIndexTheirField also requires the
// tag to be unfiltered.
const std::vector<std::string> kSchemeTag = {"SHAPEID"};
const std::vector<std::string> kDefaultTags = {"SHAPEID", "ENTITYID"};
const std::vector<std::string> kNodeTags = {"SHAPEID", "ENTITYID", "NOMER2"};

// A null tags pointer skips the tag check for that table; only entity uses it, and its tags are
// checked one by one in EntityTableCarriesTheNameIndexes.
struct TableRule {
    const char* name;
    const std::vector<Required>* fields;
    const std::vector<std::string>* tags;
};

const TableRule kRules[] = {
    {"oid", &kSchemeFields, &kSchemeTag},    {"uch", &kSectionFields, &kDefaultTags},
    {"bui", &kDefaultFields, &kDefaultTags}, {"entity", &kEntityFields, nullptr},
    {"pos", &kNodeFields, &kNodeTags},       {"nas", &kNodeFields, &kNodeTags},
    {"ctp", &kStationFields, &kDefaultTags}, {"krd", &kNodeFields, &kNodeTags},
    {"tk", &kNodeFields, &kNodeTags},        {"zdv", &kNodeFields, &kNodeTags},
    {"obp", &kStationFields, &kDefaultTags}, {"pot", &kNodeFields, &kNodeTags},
    {"zad", &kPipeObjectFields, &kNodeTags}, {"dre", &kPipeObjectFields, &kNodeTags},
    {"voz", &kPipeObjectFields, &kNodeTags}, {"k-k", &kDefaultFields, &kDefaultTags},
    {"lik", &kSchemeFields, &kSchemeTag},    {"jun", &kSchemeFields, &kSchemeTag},
    {"dop", &kSchemeFields, &kSchemeTag},
};

} // namespace

TEST(SchemaContents, HasTheNineteenSchemeTables)
{
    const Schema& schema = Schema::builtin();
    // This test asserts both the exact count and that every rule's table exists as a scheme table.
    // With distinct rule names, the scheme tables are therefore exactly the listed ones.
    EXPECT_EQ(schema.tables_of_kind(TableKind::Scheme).size(), 19u);
    for (const TableRule& rule : kRules) {
        const Table* table = schema.find(rule.name);
        ASSERT_NE(table, nullptr) << rule.name;
        EXPECT_EQ(table->kind, TableKind::Scheme) << rule.name;
    }
    // entity is the one rule with an empty file name and no template; k-k's file name equals its
    // table name.
    EXPECT_EQ(schema.find("entity")->file, "");
    EXPECT_FALSE(schema.find("entity")->has_template);
    EXPECT_EQ(schema.find("k-k")->file, "k-k");
}

// The list of the tables the engine calculates, which the engine, the viewer and the fixture
// builder share, is the list of the scheme tables whose fields the schema marks as the engine's.
TEST(SchemaContents, CalculationTablesAreTheSchemeTablesWithEngineFields)
{
    std::vector<std::string> withEngineFields;
    // A table counts when any one of its fields has an engine kind in either direction. File names
    // are collected, since those are what the suffix list holds.
    for (const Table* table : Schema::builtin().tables_of_kind(TableKind::Scheme)) {
        if (std::any_of(table->fields.begin(), table->fields.end(), [](const Field& field) {
                return field.engine_in != EngineKind::None || field.engine_out != EngineKind::None;
            }))
            withEngineFields.push_back(table->file);
    }
    std::vector<std::string> listed(tevra::dbf::kCalculationTableSuffixes.begin(),
                                    tevra::dbf::kCalculationTableSuffixes.end());
    // Both lists are sorted so that the order does not matter. Duplicates still count, so a name
    // listed twice would fail.
    std::sort(withEngineFields.begin(), withEngineFields.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(withEngineFields, listed);
}

TEST(SchemaContents, RequiredFieldsHaveExactTypesAndWidths)
{
    const Schema& schema = Schema::builtin();
    for (const TableRule& rule : kRules) {
        const Table* table = schema.find(rule.name);
        ASSERT_NE(table, nullptr);
        for (const Required& required : *rule.fields) {
            // find_field may match an aka name, so the next line checks that the field found
            // carries the required name itself.
            const Field* field = table->find_field(required.name);
            ASSERT_NE(field, nullptr) << rule.name << "." << required.name;
            EXPECT_EQ(field->name, required.name);
            EXPECT_EQ(field->type, required.type) << rule.name << "." << required.name;
            EXPECT_EQ(field->width, required.width) << rule.name << "." << required.name;
            EXPECT_EQ(field->decimals, 0) << rule.name << "." << required.name;
        }
    }
}

TEST(SchemaContents, RequiredTagsIndexTheirField)
{
    const Schema& schema = Schema::builtin();
    for (const TableRule& rule : kRules) {
        if (!rule.tags)
            continue;
        const Table* table = schema.find(rule.name);
        for (const std::string& key : *rule.tags) {
            bool found = false;
            for (const Tag& tag : table->tags)
                if (tevra::asciiToUpper(tag.key) == key && tevra::asciiToUpper(tag.name) == key && tag.filter.empty())
                    found = true;
            EXPECT_TRUE(found) << rule.name << " lacks tag " << key;
        }
    }
}

TEST(SchemaContents, EntityTableCarriesTheNameIndexes)
{
    // Every name tag shares this filter; NaimByObj extends it with a further condition on
    // Entities.
    const std::string f = "(.NOT. DELETED()) .AND. (.NOT. STATUS = 2) .AND. (.NOT. STATUS = 3)";
    const Table* entity = Schema::builtin().find("entity");
    // The exact count and the order of the four tags are both fixed.
    ASSERT_EQ(entity->tags.size(), 4u);
    EXPECT_EQ(entity->tags[0].name, "entityID");
    EXPECT_EQ(entity->tags[0].filter, "");
    EXPECT_EQ(entity->tags[1].name, "SearchNaim");
    EXPECT_EQ(entity->tags[1].key, "Add1");
    EXPECT_EQ(entity->tags[1].filter, f);
    EXPECT_EQ(entity->tags[2].name, "NaimByObj");
    EXPECT_EQ(entity->tags[2].key, "STR(Entities,2,0)+Add1");
    EXPECT_EQ(entity->tags[2].filter, f + " .AND. ((Entities = 3) .Or. (Entities = 6) .Or. (Entities = 7))");
    EXPECT_EQ(entity->tags[3].name, "ObjByNaim");
    EXPECT_EQ(entity->tags[3].key, "STR(Entities,2,0)+STR(Subtype1,2,0)+Add1");
    EXPECT_EQ(entity->tags[3].filter, f);
}

TEST(SchemaContents, EngineNamesWinWhereCardsDiffer)
{
    const Table* pot = Schema::builtin().find("pot");
    // Looking up the card's shorter name finds the field under the engine's longer name through
    // its aka.
    EXPECT_EQ(pot->find_field("RASH_MSO")->name, "RASH_MSOR");
    EXPECT_EQ(pot->find_field("KT_T_P_A")->name, "KT_T_P_AR");
}

// A catalogue value that a card copies into a record must fit the record's
// field: catalogue field, then the table field that receives it.
TEST(SchemaContents, CatalogueValuesFitTheFieldsTheyAreCopiedInto)
{
    // Each Copy names a catalogue table and field, and the table field that a card fills from it.
    struct Copy {
        const char* catalogue;
        const char* from;
        const char* table;
        const char* to;
    };
    const Copy copies[] = {
        {"graphic_", "NAIM_GR", "pos", "GRFNAIM"},
        {"graphic_", "NAIM_GR", "pot", "GRFNAIM_A"},
        {"nasosy", "NAIM", "nas", "NAS_NAIM6"},
        {"nasosy", "DK", "ctp", "DK1"},
        {"diametrs", "NAIM", "zdv", "NAIM_D"},
        {"diametrs", "NAIM", "uch", "F_NAIM_D"},
        {"diametrs", "DIAMETR", "uch", "B_DIAM"},
        {"diametrs", "DIAM_N", "uch", "F_D_N"},
        {"diametrs", "STENKA", "zdv", "STENKA"},
        {"diametrs", "MATERIAL", "uch", "F_MAT_TR"},
        {"diametrs", "OBOLOCHKA", "uch", "B_MAT_OBOL"},
        {"diametrs", "ZAVOD", "uch", "F_ZAVOD"},
        {"diam", "DIAMETR", "zad", "F_DIAM"},
        {"rezim", "REZIM", "oid", "REZIM"},
        {"pressure", "PRESSURE", "oid", "PROC_NORM"},
        {"vodo_zab", "ZABOR", "obp", "ZABOR"},
        {"vodo_zab", "ZABOR", "pot", "ZABOR"},
        {"typ_pot", "TYP", "pot", "TYP_POT"},
        {"typ_buil", "TYP", "pot", "NAIM_ABON"},
        {"typ_buil", "TYP", "bui", "NAIM_ABON"},
        {"typ_buil", "T_B", "pot", "T_VN"},
        {"typ_buil", "G_NORM", "pot", "G_NORM"},
        {"shema_ot", "SHEMA", "pot", "SHEMA_OTOP"},
        {"shema_gv", "SHEMA", "pot", "SHEMA_GVS"},
        {"typ_vvp", "TYP", "pot", "TYP_VVP2"},
        {"typ_pr_o", "TYP", "pot", "TYP_PR_OT"},
        {"diam_pr", "DIAM_N", "pot", "DIAM_TR"},
        {"reg_d", "NAIM_R", "krd", "NAIM_R_F"},
        {"reg_d", "PROPUSK", "krd", "PROPUSK_B"},
        {"reg_d", "PRESS_MIN", "krd", "PR_MIN_F"},
        {"reg_r", "NAIM_RR", "pot", "NAIM_RR"},
        {"reg_r", "PROPUSK_RR", "pot", "PROPUSK_RR"},
        {"podogr", "NAME_PDG", "pot", "NAME_PDG1"},
        {"podogr", "MATERIAL", "pot", "TR_MATER0"},
        {"podogr", "TR_PROF", "pot", "TR_PROF2"},
        {"podogr", "FN", "pot", "FN1"},
        {"podogr_p", "D_PATR", "pot", "DVN_PDG2"},
        {"podogr_p", "VOLUME", "pot", "PL_VOLUME1"},
        {"sposob", "SPOSOB", "uch", "F_SPOSOB"},
        {"typ_ved", "NAIM", "uch", "VEDOMSTVO"},
        {"typ_ved", "NAIM", "k-k", "VEDOMSTVO"},
        {"typ_reg", "R_FIO", "uch", "REGION"},
        {"typ_nazn", "NAZNA", "uch", "NAZNA"},
        {"typ_opor", "MATERIAL", "uch", "TYPE_OPOR4"},
        {"kanal", "TIP_KAN", "uch", "TIP_KAN"},
        {"typ_grun", "KATEGORYA", "uch", "GRUNT"},
        {"perekr", "PEREKR", "uch", "PEREKR"},
        {"perekr", "PEREKR", "k-k", "PEREKR"},
        {"typ_dre", "TYP", "uch", "DREN_FACT"},
        {"material", "MATERIAL", "uch", "B_IZOL_KOR"},
        {"material", "MATERIAL", "zad", "F_MATERIAL"},
        {"material", "MATERIAL", "dre", "B_MATERIAL"},
        {"typ_zapr", "TYP", "zad", "B_TYPE"},
        {"typ_zapr", "SYNONIM", "zad", "F_NAIM"},
        {"typ_voz", "TYP", "voz", "F_TYPE"},
        {"typ_voz", "SYNONIM", "dre", "B_NAIM"},
        {"priv_zdv", "PRIVOD", "zad", "F_PRIVOD"},
        {"t_pri", "TCH", "bui", "T_PRISOED"},
        {"diametrs", "DIAMETR", "bui", "DIAM_BUI"},
        {"mat_st", "MAT_ST", "k-k", "MAT_ST"},
    };
    const Schema& schema = Schema::builtin();
    for (const Copy& copy : copies) {
        const Table* catalogue = schema.find(copy.catalogue);
        const Table* table = schema.find(copy.table);
        ASSERT_NE(catalogue, nullptr) << copy.catalogue;
        ASSERT_NE(table, nullptr) << copy.table;
        const Field* from = catalogue->find_field(copy.from);
        const Field* to = table->find_field(copy.to);
        ASSERT_NE(from, nullptr) << copy.catalogue << "." << copy.from;
        ASSERT_NE(to, nullptr) << copy.table << "." << copy.to;
        // The types must match exactly, so a C value is never copied into an N field.
        EXPECT_EQ(from->type, to->type) << copy.catalogue << "." << copy.from << " -> " << copy.to;
        // Only the digits before the decimal point are compared, as width minus decimals. For
        // example, an N 8 2 source (6) fits an N 10 3 target (7), while C fields compare their
        // full widths. Fewer decimals in the target are allowed.
        EXPECT_LE(from->width - from->decimals, to->width - to->decimals)
            << copy.catalogue << "." << copy.from << " -> " << copy.table << "." << copy.to;
    }
}
