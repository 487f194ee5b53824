// The caption descriptions: which tables, caption kinds and layers they get from a scheme's table
// set or from the heat-network suffixes, the built-in expressions where only some descriptions
// exist, and copies that do not share their descriptions.
#include "editor/data/tableset/SchemeTableSet.h"
#include "editor/exchange/restext/ResTextDescriptions.h"
#include "editor/model/core/EntityKinds.h"

#include <gtest/gtest.h>

#include <iterator>

namespace tevra::exchange {
namespace {

storage::DEntityDbDescription list(const char* suffix)
{
    return {storage::DDatabaseDescription{true, suffix}, storage::DDatabaseDescription{true, "ent"}};
}

TEST(ResTextDescriptions, FromATableSetEachReadsTheFirstTableOfItsList)
{
    const storage::DEntityDbDescription uch = list("uch"), bui = list("bui"), pos = list("pos"), tk = list("tk"),
                                        kk = list("k-k"), empty;
    storage::SchemeTableSet set;
    set.KindTableLists[model::kKindPipe] = &uch;
    set.KindTableLists[model::kKindConstruction] = &bui;
    // Symbol 1 has an empty list, symbol 2 none at all, symbol 4 a table; symbols past 7 never
    // have texts even with a table.
    set.SymbolTableLists = {&pos, &empty, nullptr, nullptr, &tk, nullptr, nullptr, nullptr, &tk};
    set.ConstructionTableLists = {&kk, nullptr, &kk};

    ResTextDescriptions descriptions;
    BuildHeatDescriptions(descriptions, std::vector<std::string>(10, "o"), std::vector<std::string>(3, "c"), &set);

    ASSERT_EQ(descriptions.ObjectTextDescriptions.size(), 10u);
    ASSERT_EQ(descriptions.ConstructionTextDescriptions.size(), 3u);
    struct Expected {
        const model::DResTextDescription* description;
        const char* suffix; // none: no description
        uint8_t captionKind;
        int32_t layer;
    };
    const Expected cases[] = {
        {descriptions.SectionTextDescription.get(), "uch", 10, 8},
        {descriptions.BuildingTextDescription.get(), "bui", 8, 11},
        {descriptions.ObjectTextDescriptions[0].get(), "pos", 9, 10},
        {descriptions.ObjectTextDescriptions[1].get(), nullptr, 0, 0},
        {descriptions.ObjectTextDescriptions[2].get(), nullptr, 0, 0},
        {descriptions.ObjectTextDescriptions[4].get(), "tk", 9, 10},
        {descriptions.ObjectTextDescriptions[8].get(), nullptr, 0, 0},
        {descriptions.ObjectTextDescriptions[9].get(), nullptr, 0, 0},
        {descriptions.ConstructionTextDescriptions[0].get(), "k-k", 8, 11},
        {descriptions.ConstructionTextDescriptions[1].get(), nullptr, 0, 0},
        {descriptions.ConstructionTextDescriptions[2].get(), nullptr, 0, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Expected& c = cases[i];
        if (!c.suffix) {
            EXPECT_EQ(c.description, nullptr);
            continue;
        }
        ASSERT_NE(c.description, nullptr);
        EXPECT_EQ(c.description->table.suffix, c.suffix);
        EXPECT_EQ(c.description->captionKind, c.captionKind);
        EXPECT_EQ(c.description->layer, c.layer);
        EXPECT_TRUE(c.description->expressions.empty());
    }
    // The entity kinds find their descriptions.
    EXPECT_EQ(descriptions.ForEntity(model::kKindPipe, 0), descriptions.SectionTextDescription.get());
    EXPECT_EQ(descriptions.ForEntity(model::kKindObject, 4), descriptions.ObjectTextDescriptions[4].get());
    EXPECT_EQ(descriptions.ForEntity(model::kKindObject, 10), nullptr);
}

TEST(ResTextDescriptions, DefaultsFillOnlyWhatExistsAndCopiesAreIndependent)
{
    // A table set without section and building tables: the defaults must pass them over.
    const storage::DEntityDbDescription zdv = list("zdv");
    storage::SchemeTableSet set;
    set.SymbolTableLists = {nullptr, nullptr, nullptr, nullptr, nullptr, &zdv};
    ResTextDescriptions descriptions;
    BuildHeatDescriptions(descriptions, std::vector<std::string>(6, "o"), {}, &set);
    SetDefaultExpressions(descriptions);
    EXPECT_EQ(descriptions.SectionTextDescription, nullptr);
    EXPECT_EQ(descriptions.BuildingTextDescription, nullptr);
    ASSERT_NE(descriptions.ObjectTextDescriptions[5], nullptr);
    EXPECT_EQ(descriptions.ObjectTextDescriptions[5]->expressions.size(), 4u);

    ResTextDescriptions copy = descriptions;
    copy.ObjectTextDescriptions[5]->expressions = {"NAIM"};
    EXPECT_EQ(descriptions.ObjectTextDescriptions[5]->expressions.size(), 4u);
    copy = ResTextDescriptions();
    EXPECT_EQ(descriptions.ObjectTextDescriptions[5]->expressions.size(), 4u);
    EXPECT_EQ(descriptions.ObjectSymbolNames, std::vector<std::string>(6, "o"));
}

} // namespace
} // namespace tevra::exchange
