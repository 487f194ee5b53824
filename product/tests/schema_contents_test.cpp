// The built-in schema against what the editor requires of a "HEAT.CML"
// scheme's 19 tables: the required fields with exactly their types and
// widths, and the required index tags with their keys and filters.
#include "schemalib/schema.h"

#include <gtest/gtest.h>

using namespace tevra::schema;

namespace {

struct Required {
    const char* name;
    char type;
    int width;
};

const std::vector<Required> kSchemeFields = {{"SHAPEID", 'C', 20}};
const std::vector<Required> kDefaultFields = {{"SHAPEID", 'C', 20}, {"ENTITYID", 'C', 20}, {"STATUS", 'N', 2}};
const std::vector<Required> kSectionFields = {{"SHAPEID", 'C', 20}, {"ENTITYID", 'C', 20}, {"STATUS", 'N', 2},
                                              {"TIP1", 'C', 2},     {"NOMER1", 'C', 20},   {"NAIM1", 'C', 10},
                                              {"TIP2", 'C', 2},     {"NOMER2", 'C', 20},   {"NAIM2", 'C', 10}};
const std::vector<Required> kNodeFields = {{"SHAPEID", 'C', 20}, {"ENTITYID", 'C', 20}, {"STATUS", 'N', 2},
                                           {"NAIM", 'C', 10},    {"TIP", 'C', 2},       {"TIP2", 'C', 2},
                                           {"NOMER2", 'C', 20}};
const std::vector<Required> kStationFields = {{"SHAPEID", 'C', 20}, {"ENTITYID", 'C', 20}, {"STATUS", 'N', 2},
                                              {"NAIM", 'C', 10},    {"TIP", 'C', 2}};
const std::vector<Required> kPipeObjectFields = {{"SHAPEID", 'C', 20}, {"ENTITYID", 'C', 20}, {"STATUS", 'N', 2},
                                                 {"TIP", 'C', 2},      {"TIP2", 'C', 2},      {"NOMER2", 'C', 20}};
const std::vector<Required> kEntityFields = {
    {"ENTITYID", 'C', 20}, {"STATUS", 'N', 2},  {"ENTITIES", 'N', 2}, {"SUBTYPE1", 'N', 2},
    {"SUBTYPE2", 'N', 2},  {"SUBTYPE3", 'N', 2}, {"LNUMBER", 'N', 2}, {"MEMORY", 'N', 8},
    {"ADD1", 'C', 10},     {"ADD2", 'C', 10},   {"ADD3", 'C', 10}};

const std::vector<std::string> kSchemeTag = {"SHAPEID"};
const std::vector<std::string> kDefaultTags = {"SHAPEID", "ENTITYID"};
const std::vector<std::string> kNodeTags = {"SHAPEID", "ENTITYID", "NOMER2"};

struct TableRule {
    const char* name;
    const std::vector<Required>* fields;
    const std::vector<std::string>* tags;
};

const TableRule kRules[] = {
    {"oid", &kSchemeFields, &kSchemeTag},   {"uch", &kSectionFields, &kDefaultTags},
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

}  // namespace

TEST(SchemaContents, HasTheNineteenSchemeTables) {
    const Schema& schema = Schema::builtin();
    EXPECT_EQ(schema.tables_of_kind(TableKind::Scheme).size(), 19u);
    for (const TableRule& rule : kRules) {
        const Table* table = schema.find(rule.name);
        ASSERT_NE(table, nullptr) << rule.name;
        EXPECT_EQ(table->kind, TableKind::Scheme) << rule.name;
    }
    EXPECT_EQ(schema.find("entity")->file, "");
    EXPECT_FALSE(schema.find("entity")->has_template);
    EXPECT_EQ(schema.find("k-k")->file, "k-k");
}

TEST(SchemaContents, RequiredFieldsHaveExactTypesAndWidths) {
    const Schema& schema = Schema::builtin();
    for (const TableRule& rule : kRules) {
        const Table* table = schema.find(rule.name);
        ASSERT_NE(table, nullptr);
        for (const Required& required : *rule.fields) {
            const Field* field = table->find_field(required.name);
            ASSERT_NE(field, nullptr) << rule.name << "." << required.name;
            EXPECT_EQ(field->name, required.name);
            EXPECT_EQ(field->type, required.type) << rule.name << "." << required.name;
            EXPECT_EQ(field->width, required.width) << rule.name << "." << required.name;
            EXPECT_EQ(field->decimals, 0) << rule.name << "." << required.name;
        }
    }
}

TEST(SchemaContents, RequiredTagsIndexTheirField) {
    const Schema& schema = Schema::builtin();
    for (const TableRule& rule : kRules) {
        if (!rule.tags) continue;
        const Table* table = schema.find(rule.name);
        for (const std::string& key : *rule.tags) {
            bool found = false;
            for (const Tag& tag : table->tags)
                if (upper_name(tag.key) == key && upper_name(tag.name) == key && tag.filter.empty()) found = true;
            EXPECT_TRUE(found) << rule.name << " lacks tag " << key;
        }
    }
}

TEST(SchemaContents, EntityTableCarriesTheNameIndexes) {
    const std::string f = "(.NOT. DELETED()) .AND. (.NOT. STATUS = 2) .AND. (.NOT. STATUS = 3)";
    const Table* entity = Schema::builtin().find("entity");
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

TEST(SchemaContents, EngineNamesWinWhereCardsDiffer) {
    const Table* pot = Schema::builtin().find("pot");
    EXPECT_EQ(pot->find_field("RASH_MSO")->name, "RASH_MSOR");
    EXPECT_EQ(pot->find_field("KT_T_P_A")->name, "KT_T_P_AR");
}
