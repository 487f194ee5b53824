// The field check on a small doctored schema: it finds a misspelt card field and a misspelt
// engine field, a field of another type or kind, a card field wider than the table's, and a
// field the schema marks for the engine that the engine never locates; a card may name a field
// by the other name the schema records for it, the engine may not.
#include "FieldCheck.h"

#include <gtest/gtest.h>

namespace tevra::fieldcheck {
namespace {

const schema::Schema& Doctored()
{
    static const schema::Schema schema = schema::Schema::parse({{"small.schema", R"(
table krd
  kind scheme
  file "krd"
  field NAIM       C 10   in:C
  field GEO_OTM    N 8 2  in:R
  field SOST_R_F   N 1 0  out:R
  field KT_T_P_AR  N 6 2  in:R aka:KT_T_P_A
  field ADRESS     C 30
end
)"}});
    return schema;
}

// What the engine and a card name when both agree with the schema above.
std::vector<EngineField> EngineAsItShouldBe()
{
    return {{"krd", "NAIM", 'C', EngineUse::In},
            {"krd", "GEO_OTM", 'R', EngineUse::In},
            {"krd", "SOST_R_F", 'R', EngineUse::Out},
            {"krd", "KT_T_P_AR", 'R', EngineUse::In}};
}
std::vector<CardField> CardAsItShouldBe()
{
    return {{"krd", "krd", "NAIM", CardKind::Text, 10},
            {"krd", "krd", "GEO_OTM", CardKind::Number, 0},
            {"krd", "krd", "KT_T_P_A", CardKind::Number, 0},
            {"krd", "krd", "ADRESS", CardKind::Text, 25}};
}

TEST(FieldCheck, AgreesWhenTheNamesKindsAndWidthsMatch)
{
    EXPECT_TRUE(CheckEngineFields(Doctored(), EngineAsItShouldBe(), {"krd"}).empty());
    EXPECT_TRUE(CheckCardFields(Doctored(), CardAsItShouldBe()).empty());
}

TEST(FieldCheck, FindsAMisspeltEngineField)
{
    std::vector<EngineField> located = EngineAsItShouldBe();
    located[1].name = "GEO_OTN";
    const std::vector<std::string> problems = CheckEngineFields(Doctored(), located, {"krd"});
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "engine: krd.GEO_OTN (in) is not a field of the schema's table",
                            "schema: krd.GEO_OTM is marked in:R, but the engine never locates it",
                        }));
}

TEST(FieldCheck, FindsAMisspeltCardField)
{
    std::vector<CardField> declared = CardAsItShouldBe();
    declared[0].name = "NAIMM";
    EXPECT_EQ(CheckCardFields(Doctored(), declared),
              (std::vector<std::string>{"krd: krd.NAIMM is not a field of the schema's table"}));
}

TEST(FieldCheck, FindsAnotherKindOrTypeAndAWiderCardField)
{
    std::vector<EngineField> located = EngineAsItShouldBe();
    located[0].kind = 'R';          // a text read as a number
    located[2].use = EngineUse::In; // an output read as an input
    EXPECT_EQ(CheckEngineFields(Doctored(), located, {"krd"}),
              (std::vector<std::string>{
                  "engine: krd.NAIM is located as in:R, the schema marks in:C",
                  "engine: krd.SOST_R_F is located as in:R, the schema marks no in:",
                  "schema: krd.SOST_R_F is marked out:R, but the engine never locates it",
              }));

    std::vector<CardField> declared = CardAsItShouldBe();
    declared[1].kind = CardKind::Text;
    declared[3].size = 31;
    EXPECT_EQ(CheckCardFields(Doctored(), declared),
              (std::vector<std::string>{
                  "krd: krd.GEO_OTM is declared as text, the schema's field is of type N 8.2",
                  "krd: krd.ADRESS is declared 31 wide, the schema's field 30",
              }));
}

TEST(FieldCheck, TheEngineUsesTheSchemasOwnNames)
{
    std::vector<EngineField> located = EngineAsItShouldBe();
    located[3].name = "KT_T_P_A"; // the card's name for KT_T_P_AR
    const std::vector<std::string> problems = CheckEngineFields(Doctored(), located, {"krd"});
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "engine: krd.KT_T_P_A (in) is not a field of the schema's table");
}

} // namespace
} // namespace tevra::fieldcheck
