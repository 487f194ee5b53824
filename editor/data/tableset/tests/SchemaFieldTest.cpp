// A field's type and width as the editor takes them from the product schema: every field of every
// table as the parsed schema has it, spelt as asked, and a clear error for a field the schema lacks.
#include "editor/data/tableset/SchemaField.h"
#include "platform/bytes/AsciiCase.h"
#include "product/schemalib/schema.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tevra::storage {
namespace {

TEST(SchemaField, EveryFieldOfEveryTableHasTheParsedSchemasTypeAndWidth)
{
    int checked = 0;
    for (const schema::Table& table : schema::Schema::builtin().tables()) {
        for (const schema::Field& field : table.fields) {
            SCOPED_TRACE(table.name + "." + field.name);
            std::string asked = field.name;
            for (char& c : asked)
                c = tevra::asciiToLower(c);
            const dbf::FieldSpec spec = SchemaField(table.name.c_str(), asked);
            EXPECT_EQ(spec.name, asked);
            EXPECT_EQ(spec.type, field.type);
            EXPECT_EQ(spec.length, field.width);
            EXPECT_EQ(spec.decimals, field.decimals);
            ++checked;
        }
    }
    EXPECT_GT(checked, 500);
}

TEST(SchemaField, AFieldTheSchemaLacksIsAnErrorNamingTableAndField)
{
    struct Case {
        const char* table;
        const char* field;
    };
    const Case cases[] = {{"krd", "NOMER9"}, {"nosuch", "NAIM"}, {"rezim", "NAIM"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        try {
            SchemaField(c.table, c.field);
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(c.table), std::string::npos) << text;
            EXPECT_NE(text.find(std::string("has no field ") + c.field), std::string::npos) << text;
        }
    }
}

} // namespace
} // namespace tevra::storage
