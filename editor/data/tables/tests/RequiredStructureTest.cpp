// Comparison of required fields and tags with a table's own, and the lists of a rebuild.
#include "editor/data/tables/RequiredStructure.h"

#include <gtest/gtest.h>

namespace tevra::storage {
namespace {

// Tags are compared with name, key and filter ignoring letter case, but a missing filter or a
// differing unique or descending flag counts as a difference.
TEST(CompareRequiredTags, KeyAndFilterIgnoreCaseFlagsMustMatch)
{
    const RequiredTags required = {{"shapeID", "ShapeID", "(.NOT. DELETED())", false, false}};
    struct Case {
        const char* what;
        dbf::TagInfo present;
        bool differs;
    };
    const std::vector<Case> cases = {
        {"same in other letter case", {"SHAPEID", "SHAPEID", "(.not. deleted())", false, false}, false},
        {"other key", {"SHAPEID", "ENTITYID", "(.NOT. DELETED())", false, false}, true},
        {"no filter", {"SHAPEID", "SHAPEID", "", false, false}, true},
        {"unique", {"SHAPEID", "SHAPEID", "(.NOT. DELETED())", true, false}, true},
        {"descending", {"SHAPEID", "SHAPEID", "(.NOT. DELETED())", false, true}, true},
    };
    for (const Case& c : cases) {
        // The unrelated OTHER tag at position 0 is never reported. A differing required tag is
        // reported with its position in the table's list, which is 1 here.
        const std::vector<DValueFound> found =
            CompareRequiredTags(required, {{"OTHER", "NAIM", "", false, false}, c.present});
        ASSERT_EQ(found.size(), c.differs ? 1u : 0u) << c.what;
        if (c.differs) {
            EXPECT_EQ(found[0].tableIndex, 1) << c.what;
        }
    }
}

// Status matches STATUS whatever the case of its letters. GEO_OTM differs only in decimals (1
// against 2), and TIP2 is absent, which gives tableIndex -1. JoinDifferenceNames joins the names
// in the order they were found.
TEST(CompareRequiredFields, TypeLengthAndDecimalsCountTheFirstFieldOfANameIsUsed)
{
    const RequiredFields required = {
        {"Status", 'N', 2, 0}, {"GEO_OTM", 'N', 8, 2}, {"NAIM", 'C', 10, 0}, {"TIP2", 'C', 2, 0}};
    const std::vector<dbf::FieldInfo> table = {
        {"NAIM", 'C', 10, 0, 1}, {"STATUS", 'N', 2, 0, 11}, {"GEO_OTM", 'N', 8, 1, 13}};
    const std::vector<DValueFound> found = CompareRequiredFields(required, table);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, "GEO_OTM");
    EXPECT_EQ(found[0].requiredIndex, 1);
    EXPECT_EQ(found[0].tableIndex, 2);
    EXPECT_EQ(found[1].name, "TIP2");
    EXPECT_EQ(found[1].tableIndex, -1);
    EXPECT_EQ(JoinDifferenceNames(found), "GEO_OTM, TIP2");

    // The missing TIP2 comes first and NAIM keeps its place ahead of GEO_OTM. GEO_OTM takes the
    // required 2 decimals.
    const std::vector<dbf::FieldSpec> rebuilt = RebuiltFieldList(required, table, found);
    ASSERT_EQ(rebuilt.size(), 4u);
    EXPECT_EQ(rebuilt[0].name, "TIP2");
    EXPECT_EQ(rebuilt[1].name, "NAIM");
    EXPECT_EQ(rebuilt[3].name, "GEO_OTM");
    EXPECT_EQ(rebuilt[3].decimals, 2);
}

TEST(CompareRequiredFields, OfTwoFieldsOfOneNameTheFirstIsCompared)
{
    // Names meet ignoring ASCII case, and of two fields named alike the first one counts, whether
    // it differs (naim) or agrees (status) with the required description.
    const RequiredFields required = {{"NAIM", 'C', 10, 0}, {"status", 'N', 2, 0}};
    // The first Status (N 2) agrees, so the later STATUS N 4 is ignored. The first naim is C 8, so
    // NAIM is reported at tableIndex 1, even though the exact match sits at 2.
    const std::vector<dbf::FieldInfo> table = {
        {"Status", 'N', 2, 0, 1}, {"naim", 'C', 8, 0, 3}, {"NAIM", 'C', 10, 0, 11}, {"STATUS", 'N', 4, 0, 21}};
    const std::vector<DValueFound> found = CompareRequiredFields(required, table);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "NAIM");
    EXPECT_EQ(found[0].requiredIndex, 0);
    EXPECT_EQ(found[0].tableIndex, 1);
}

} // namespace
} // namespace tevra::storage
