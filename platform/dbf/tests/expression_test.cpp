// dBASE expressions: the dialect, precedence, functions, errors, and every
// built-in expression of the scheme tables, captions and viewer reports with
// values worked out by hand.
#include "tevra/dbf/expression.h"

#include <gtest/gtest.h>

using namespace tevra::dbf;

namespace {

// UTF-8 Cyrillic (and ASCII) to code page 866, for literal test texts.
std::string oem(const std::string& utf8)
{
    // Each byte below 0x80 is copied as it stands; any other byte is read as the lead of a
    // two-byte sequence, and the index is moved past its second byte.
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        // The lead byte gives five bits and the next byte six. For example, "п" is D0 BF: (0x10 <<
        // 6) | 0x3F = 0x43F, which the third range below maps to 0xA0 + 0x0F = 0xAF.
        unsigned code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        // Code page 866 splits the alphabet into three runs: А to Я at 0x80, а to п at 0xA0, and р
        // to я at 0xE0. Any other character, such as Ё, becomes '?'.
        if (code >= 0x410 && code <= 0x42F)
            out += static_cast<char>(0x80 + code - 0x410);
        else if (code >= 0x430 && code <= 0x43F)
            out += static_cast<char>(0xA0 + code - 0x430);
        else if (code >= 0x440 && code <= 0x44F)
            out += static_cast<char>(0xE0 + code - 0x440);
        else
            out += '?';
    }
    return out;
}

// Every test works on one record of a structure that holds every field the expressions name.
// Setters change that record in place, so each test sets whatever its cases read.
class ExpressionTest : public ::testing::Test {
protected:
    ExpressionTest()
    {
        std::vector<FieldSpec> specs = {
            {"NAIM", 'C', 10, 0},      {"F_DLINA", 'N', 8, 1},   {"F_DIAM", 'N', 6, 0},      {"B_DLINA", 'N', 8, 1},
            {"B_DIAM", 'N', 6, 0},     {"PRIZN_F", 'N', 2, 0},   {"PRIZN_B", 'N', 2, 0},     {"PRESS_F", 'N', 8, 2},
            {"PRESS_B", 'N', 8, 2},    {"GEO_OTM", 'N', 7, 2},   {"RASH_WATER", 'N', 10, 3}, {"SHEMA_OTOP", 'C', 20, 0},
            {"NOM_ELEV", 'N', 3, 0},   {"DIAM_D_OT", 'N', 6, 1}, {"DIAM_SOPLO", 'N', 6, 1},  {"MAX_N_GVS", 'N', 8, 3},
            {"DIAM_D_GVS", 'N', 6, 1}, {"STATUS", 'N', 2, 0},    {"ENTITIES", 'N', 2, 0},    {"SUBTYPE1", 'N', 2, 0},
            {"ADD1", 'C', 10, 0},      {"NAIM1", 'C', 10, 0},    {"NAIM2", 'C', 10, 0},      {"F_RASH", 'N', 10, 3},
            {"F_NUM", 'N', 2, 0},      {"B_NUM", 'N', 2, 0},     {"F_POT_DIAF", 'N', 8, 3},  {"B_POT_DIAF", 'N', 8, 3},
            {"USE_TYP", 'L', 1, 0},    {"DAT", 'D', 8, 0},
        };
        structure_ = std::make_shared<Structure>(structure_from_specs(specs));
        // The record is created as record number 7, which is what RECNO() returns in the function
        // cases.
        record_ = Record(structure_, 7);
    }

    // Writes the field's text by name, so a test can put in a value exactly as a user would type
    // it. A rejected text fails the test and names the field.
    void set(const std::string& field, const std::string& text)
    {
        ASSERT_EQ(record_.set_text(structure_->find(field), text), ErrorCode::Ok) << field;
    }

    std::unique_ptr<Expression> parse(const std::string& text) { return Expression::parse(structure_, text); }

    // A text that does not parse records a failure and returns a marker that cannot equal any
    // expected text. That way the comparison at the call site fails as well.
    std::string text_of(const std::string& expression)
    {
        auto e = parse(expression);
        EXPECT_TRUE(e) << expression;
        return e ? e->text(record_) : "<no parse>";
    }

    // Requires both a parse and the logical type 'L' before asking for the truth value.
    bool true_of(const std::string& expression)
    {
        auto e = parse(expression);
        EXPECT_TRUE(e) << expression;
        EXPECT_TRUE(e && e->type() == 'L') << expression;
        return e && e->is_true(record_);
    }

    std::shared_ptr<Structure> structure_;
    Record record_;
};

TEST_F(ExpressionTest, SectionCaptionsShowLengthAndDiameter)
{
    set("F_DLINA", "125.6");
    set("F_DIAM", "100");
    set("B_DLINA", "7");
    set("B_DIAM", "80");
    // STR rounds 125.6 to " 126" in four places, so the whole caption is 4 + 1 + 4 = 9 characters
    // long.
    auto e = parse("STR(F_DLINA,4,0)+\"/\"+STR(F_DIAM,4,0)");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type(), 'C');
    EXPECT_EQ(e->length(), 9);
    EXPECT_EQ(e->text(record_), " 126/ 100");
    EXPECT_EQ(text_of("STR(B_DLINA,4,0)+\"/\"+STR(B_DIAM,4,0)"), "   7/  80");
    EXPECT_EQ(text_of("NAIM"), "          ");
}

TEST_F(ExpressionTest, JumperNodeCaptionsShowHeadsOnlyWhereFlagged)
{
    set("PRESS_F", "45.5");
    set("PRESS_B", "30.2");
    set("GEO_OTM", "12.2");
    set("RASH_WATER", "3.6");
    // 45.5 − 12.2 = 33.3 gives "  33.3" in six places, so the IIF is 3 + 6 = 9 long. The two-blank
    // branch is widened to those nine characters.
    const std::string supply = oem("IIF(PRIZN_F<=0,\"Hп=\"+STR(PRESS_F-GEO_OTM,6,1),\"  \")");
    const std::string back = oem("IIF(PRIZN_B<=0,\"Hо=\"+STR(PRESS_B-GEO_OTM,6,1),\"  \")");
    set("PRIZN_F", "0");
    set("PRIZN_B", "1");
    EXPECT_EQ(text_of(supply), oem("Hп=  33.3"));
    EXPECT_EQ(text_of(back), "         ") << "two blanks, filled to the expression's length";
    set("PRIZN_F", "-1");
    set("PRIZN_B", "0");
    EXPECT_EQ(text_of(supply), oem("Hп=  33.3"));
    EXPECT_EQ(text_of(back), oem("Hо=  18.0"));
    EXPECT_EQ(text_of("\"q=\"+str(rash_water/3.6,5,3)"), "q=1.000");
    set("RASH_WATER", "36");
    EXPECT_EQ(text_of("\"q=\"+str(rash_water/3.6,5,3)"), "q=*****") << "10.000 does not fit 5 characters";
}

TEST_F(ExpressionTest, ConsumerCaptionsFollowTheHeatingScheme)
{
    set("PRESS_F", "45.5");
    set("PRESS_B", "30.2");
    set("NOM_ELEV", "3");
    set("DIAM_D_OT", "25.5");
    set("DIAM_SOPLO", "4.8");
    set("MAX_N_GVS", "0.25");
    set("DIAM_D_GVS", "12.3");
    const std::string elevator_or_orifice =
        oem("IIF(SHEMA_OTOP # \"Непосред.\",\"N=\"+STR(NOM_ELEV,3,0),\"Dот=\"+STR(DIAM_D_OT,4,1))");
    const std::string nozzle = oem("IIF(SHEMA_OTOP # \"Непосред.\",\"Dc=\"+STR(DIAM_SOPLO,4,1),\" \")");
    const std::string hot_water = oem("IIF(MAX_N_GVS>0.0,\"Dш=\"+STR(DIAM_D_GVS,4,1),\" \")");
    // 45.5 − 30.2 = 15.3 fills STR's four places exactly.
    EXPECT_EQ(text_of("\"H= \"+STR(PRESS_F-PRESS_B,4,1)"), "H= 15.3");
    set("SHEMA_OTOP", oem("Непосред. присоед."));
    EXPECT_EQ(text_of(elevator_or_orifice), oem("Dот=25.5")) << "# compares up to the right operand's length";
    EXPECT_EQ(text_of(nozzle), "       ");
    set("SHEMA_OTOP", oem("Элеваторная"));
    // "N=" plus "  3" is five characters. It is filled to eight, the length of the wider "Dот="
    // branch (4 + 4).
    EXPECT_EQ(text_of(elevator_or_orifice), "N=  3   ");
    EXPECT_EQ(text_of(nozzle), "Dc= 4.8");
    EXPECT_EQ(text_of(hot_water), oem("Dш=12.3"));
    set("MAX_N_GVS", "0");
    EXPECT_EQ(text_of(hot_water), "       ");
}

TEST_F(ExpressionTest, TagFiltersHideDeletedAndStatusTwoAndThree)
{
    // In the last case STATUS is blank. It counts as neither 2 nor 3, so both filters pass it.
    const std::string f = "(.NOT. DELETED()) .AND. (.NOT. STATUS = 2) .AND. (.NOT. STATUS = 3)";
    const std::string objects = f + " .AND. ((Entities = 3) .Or. (Entities = 6) .Or. (Entities = 7))";
    struct Case {
        bool deleted;
        const char* status;
        const char* entities;
        bool f, objects;
    } cases[] = {
        {false, "0", "3", true, true},   {false, "1", "6", true, true},  {false, "2", "3", false, false},
        {false, "3", "7", false, false}, {true, "0", "3", false, false}, {false, "0", "5", true, false},
        {false, "", "7", true, true},
    };
    // The deleted flag and both fields are set again in each case, because the record carries over
    // from one case to the next.
    for (const Case& c : cases) {
        record_.set_deleted(c.deleted);
        set("STATUS", c.status);
        set("ENTITIES", c.entities);
        EXPECT_EQ(true_of(f), c.f) << c.deleted << " " << c.status;
        EXPECT_EQ(true_of(objects), c.objects) << c.deleted << " " << c.status << " " << c.entities;
    }
}

TEST_F(ExpressionTest, NameKeysJoinKindSubtypeAndName)
{
    set("ENTITIES", "3");
    set("SUBTYPE1", "5");
    set("ADD1", "TK12");
    // The key is 2 + 2 + 10 = 14 characters: two numbers in two places each, then the whole
    // ten-character ADD1 with its blanks.
    auto key = parse("STR(Entities,2,0)+STR(Subtype1,2,0)+Add1");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->length(), 14);
    EXPECT_EQ(key->text(record_), " 3 5TK12      ");
    EXPECT_EQ(text_of("STR(Entities,2,0)+Add1"), " 3TK12      ");
}

TEST_F(ExpressionTest, ViewerOrderAndFilterOfSections)
{
    set("NAIM1", "A1");
    set("NAIM2", "B2");
    set("F_RASH", "-1.5");
    // A negative flow puts NAIM1 first, and any other flow puts NAIM2 first. Each name keeps its
    // ten characters, so the key is always 20 long.
    const std::string order = "IIf(f_rash<0.0,Naim1+Naim2, Naim2+Naim1)";
    EXPECT_EQ(text_of(order), "A1        B2        ");
    set("F_RASH", "2");
    EXPECT_EQ(text_of(order), "B2        A1        ");
    EXPECT_EQ(text_of("Naim1+Naim2"), "A1        B2        ");
    const std::string listed = "F_Num=1.or.B_Num=1";
    const std::string orifices = "(F_Num=1.or.B_Num=1).and.((f_pot_diaf<>0.0).or.(b_pot_diaf<>0.0))";
    set("F_NUM", "0");
    set("B_NUM", "0");
    EXPECT_FALSE(true_of(listed));
    set("B_NUM", "1");
    EXPECT_TRUE(true_of(listed));
    EXPECT_FALSE(true_of(orifices));
    set("B_POT_DIAF", "0.5");
    EXPECT_TRUE(true_of(orifices));
}

TEST_F(ExpressionTest, CatalogueFiltersOnLogicalFields)
{
    set("USE_TYP", "T");
    EXPECT_TRUE(true_of("use_typ"));
    EXPECT_FALSE(true_of(".not. use_typ"));
    set("USE_TYP", "F");
    EXPECT_TRUE(true_of(".NoT. USE_TYP"));
}

TEST_F(ExpressionTest, NotBindsLooserThanARelation)
{
    set("STATUS", "2");
    // Read as .NOT. (STATUS = 2): with STATUS 2 the relation is true and its negation false.
    EXPECT_FALSE(true_of(".NOT. STATUS = 2"));
    EXPECT_TRUE(true_of(".NOT. STATUS = 3"));
    EXPECT_TRUE(true_of(".T. .OR. .F. .AND. .F.")) << ".AND. binds tighter than .OR.";
    EXPECT_FALSE(true_of("(.T. .OR. .F.) .AND. .F."));
    EXPECT_EQ(text_of("STR(1+2*3,3)"), "  7");
    EXPECT_EQ(text_of("STR((1+2)*3,3)"), "  9");
    EXPECT_EQ(text_of("STR(-2-3,3)"), " -5");
    EXPECT_EQ(text_of("STR(7/2,4,1)"), " 3.5");
}

// Numbers compared and conditions joined, with values worked out by hand: fields, literals,
// negation and the four operations on either side, joins where either side decides, and the
// parts that are no plain number (a function, a character or logical field) inside them.
TEST_F(ExpressionTest, NumberRelationsAndJoinsGiveHandWorkedValues)
{
    set("STATUS", "2");
    set("F_DLINA", "12.5");
    set("F_DIAM", "100");
    set("USE_TYP", "T");
    set("NAIM", "AB");
    // Traces: −2 < −1; 100 − 12.5 · 8 = 0 ≥ 0; VAL("3") = 2 + 1; ROUND(12.5, 0) gives 12, since a
    // half goes to the even neighbour; IIF gives 1, and 1 + 2 = 3.
    struct Case {
        const char* expression;
        bool value;
    } cases[] = {
        {"STATUS = 2", true},
        {"STATUS # 2", false},
        {"-STATUS < -1", true},
        {"F_DLINA * 2 = 25", true},
        {"F_DLINA / 0 = 0", true}, // a division by zero gives 0
        {"F_DIAM - F_DLINA * 8 >= 0", true},
        {"F_DIAM + 1 > 101", false},
        {"2 <= STATUS", true},
        {"STATUS = 2 .AND. F_DIAM = 100", true},
        {"STATUS = 3 .AND. F_DIAM = 100", false},
        {"STATUS = 3 .OR. F_DIAM = 100", true},
        {"STATUS = 2 .OR. F_DIAM = 5", true},
        {".NOT. (STATUS = 2 .OR. STATUS = 3)", false},
        {"USE_TYP .AND. .NOT. STATUS = 3", true},
        {".NOT. USE_TYP .OR. VAL(\"3\") = STATUS + 1", true},
        {"LEN(NAIM) = 10 .AND. NAIM = \"AB\"", true},
        {"ROUND(F_DLINA, 0) = 12 .AND. .NOT. DELETED()", true}, // halves round to even
        {"IIF(USE_TYP, 1, 2) + STATUS = 3", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(true_of(c.expression), c.value) << c.expression;

    // Traces: 12.5 · 2 + 2 = 27 and (100 + 2) / 4 = 25.5. As numbers, a character field and a
    // relation both give 0.
    struct NumberCase {
        const char* expression;
        double value;
    } numbers[] = {
        {"F_DLINA * 2 - -STATUS", 27.0},
        {"(F_DIAM + STATUS) / 4", 25.5},
        {"IIF(USE_TYP, F_DIAM, 0) / 8", 12.5},
        {"NAIM", 0.0},
        {"STATUS = 2", 0.0},
    };
    for (const NumberCase& c : numbers) {
        auto e = parse(c.expression);
        ASSERT_TRUE(e) << c.expression;
        EXPECT_DOUBLE_EQ(e->number(record_), c.value) << c.expression;
    }
    // Only a logical expression is ever true.
    for (const char* notLogical : {"STATUS", "NAIM", "F_DLINA * 2"}) {
        auto e = parse(notLogical);
        ASSERT_TRUE(e) << notLogical;
        EXPECT_FALSE(e->is_true(record_)) << notLogical;
    }
}

TEST_F(ExpressionTest, CharacterRelationsCompareUpToTheRightOperand)
{
    set("NAIM", "ABC");
    struct Case {
        const char* expression;
        bool value;
    } cases[] = {
        {"NAIM = \"AB\"", true},    {"NAIM = \"ABC\"", true},    {"NAIM = \"ABD\"", false},
        {"NAIM = \"\"", true},      {"\"AB\" = \"ABC\"", false}, {"\"AB\" = \"AB  \"", true},
        {"NAIM # \"AB\"", false},   {"NAIM <> \"X\"", true},     {"NAIM != \"ABC\"", false},
        {"NAIM < \"ABD\"", true},   {"NAIM >= \"AB\"", true},    {"NAIM > \"AB\"", false},
        {"\"B\" $ NAIM", true},     {"\"X\" $ NAIM", false},     {"NAIM <= \"ABC\"", true},
        {"\"\xe0\" > \"a\"", true}, // raw bytes compare unsigned: OEM Cyrillic sorts after ASCII
    };
    for (const Case& c : cases)
        EXPECT_EQ(true_of(c.expression), c.value) << c.expression;
}

TEST_F(ExpressionTest, FunctionsGiveDbaseResults)
{
    set("NAIM", "  Ab c");
    set("DAT", "20240131");
    struct Case {
        const char* expression;
        const char* text;
    } cases[] = {
        // A trimmed value is shorter; text() fills it to the expression's length.
        {"TRIM(NAIM)+\"|\"", "  Ab c|    "},
        {"RTRIM(NAIM)+\"|\"", "  Ab c|    "},
        {"LTRIM(NAIM)+\"|\"", "Ab c    |  "},
        {"ALLTRIM(NAIM)+\"|\"", "Ab c|      "},
        {"SUBSTR(NAIM,3,2)", "Ab"},
        {"SUBSTR(NAIM,5)", " c    "},
        {"LEFT(NAIM,4)", "  Ab"},
        {"RIGHT(NAIM,3)", "   "},
        {"RIGHT(TRIM(NAIM),3)", "b c"},
        {"UPPER(NAIM)", "  AB C    "},
        {"LOWER(NAIM)", "  ab c    "},
        {"SPACE(3)+\"x\"", "   x"},
        {"STR(LEN(NAIM),2)", "10"},
        {"STR(LEN(TRIM(NAIM)),2)", " 6"},
        {"STR(VAL(\" 12.5abc\"),5,1)", " 12.5"},
        {"STR(RECNO(),3)", "  7"},
        {"STR(ABS(-2.5),4,1)", " 2.5"},
        {"STR(INT(-2.7),3)", " -2"},
        {"STR(ROUND(2.5,0),3)", "  2"},
        {"STR(ROUND(3.5,0),3)", "  4"},
        {"STR(ROUND(1.2345,2),5,2)", " 1.23"},
        {"DTOS(DAT)", "20240131"},
        {"STR(3.14159)", "         3"},
        {"STR(99.95,4,1)", "****"},
        {"IIF(DELETED(),\"D\",\"L\")", "L"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text_of(c.expression), c.text) << c.expression;
    // evaluate() returns the six characters TRIM produced, while text() widens them to the length
    // the parser gave.
    EXPECT_EQ(parse("TRIM(NAIM)")->evaluate(record_).text, "  Ab c") << "the value itself keeps its own length";
}

TEST_F(ExpressionTest, BadExpressionsDoNotParse)
{
    // Among these, "NAIM = 1" and "STATUS < .T." relate values of different types,
    // "IIF(.T.,1,\"a\")" has branches of different types, and "STATUS .AND. .T." joins a number.
    // Each failure must also give a reason.
    const char* bad[] = {
        "",         "NOSUCHFIELD",      "NAIM +", "STR(NAIM)", "NAIM = 1",   "\"open",           ".MAYBE.",
        "FOO(1)",   "IIF(.T.,1,\"a\")", "(NAIM",  "NAIM NAIM", ".NOT. NAIM", "STATUS .AND. .T.", "SUBSTR(NAIM)",
        "NAIM $ 1", "STATUS < .T.",     "1 +* 2", "@",
    };
    for (const char* text : bad) {
        std::string reason;
        EXPECT_FALSE(Expression::parse(structure_, text, &reason)) << text;
        EXPECT_FALSE(reason.empty()) << text;
    }
    // Without a structure, not even a literal parses.
    EXPECT_FALSE(Expression::parse(nullptr, "1"));
}

TEST_F(ExpressionTest, FieldNamesAndKeywordsInAnyCase)
{
    set("STATUS", "1");
    // Field names, .AND. and its spelling in mixed case are all matched without regard to case.
    EXPECT_TRUE(true_of("status = 1 .and. Status=1 .AnD. sTaTuS # 2"));
    EXPECT_EQ(text_of("str(Status,2,0)"), " 1");
}

} // namespace
