// A scheme document with its tables on disk for the tests of the record operations: a host that
// knows the open tables, a scripted name dialog, and entity classes that own records.
#pragma once

#include "editor/model/testsupport/SampleScheme.h"
#include "editor/model/testsupport/TestEntities.h"

#include "editor/model/document/CardServices.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/testsupport/CaptionTestHost.h"
#include "editor/model/core/EntityTables.h"
#include "editor/data/tables/RecordOperations.h"
#include "product/tablewriter/schema_table.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace tevra::model::testing {

// The name dialog: records each question and answers from a queue ("" = cancelled).
class ScriptedNameDialog : public CardServices {
public:
    struct Question {
        DEntity* entity;
        int mode;
        std::string proposal; // ANSI
    };
    void openCard(CardClass, int, DEntity*, DShape&) override {}
    void showResTextDialog() override {}
    std::string changeObjectName(DShape&, DEntity& entity, int mode, const std::string& proposal) override
    {
        questions.push_back({&entity, mode, proposal});
        if (answers.empty())
            return {};
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<Question> questions;
    std::deque<std::string> answers;
};

// The layout of a scheme table of the suffix (the entity table for "").
inline const schema::Table& schemeTableLayout(const std::string& suffix)
{
    return *schema::Schema::builtin().find(suffix.empty() ? "entity" : suffix);
}

// The editor window of a scheme "s1" in a temporary directory whose tables the test opens, over
// a windowless host of the test's level: the full one (TablesHost) for the tests of the tools
// and above, the one with the captions and no tools (CaptionTablesHost) below them, and the one
// with neither (WindowlessTablesHost) below the texts.
template <class Base>
class TablesHostOver : public Base {
public:
    TablesHostOver() : Base(800, 600) {}
    std::string libraryName() const override { return library; }
    std::string schemeName() const override { return "s1"; }
    std::string schemeDir() const override { return dir.path().string() + "/"; }
    std::string templateDir() const override { return dir.path().string() + "/tpl-"; }
    tevra::dbf::Table* FindOpenTable(const std::string& fullName) override
    {
        const auto found = open.find(fullName);
        return found == open.end() ? nullptr : found->second.get();
    }
    void CentreEntity(DEntity& entity) override { centred.push_back(&entity); }
    // "ТК-" for chambers (subtype 4), "Ист-" for everything else; constructions "К<index>-".
    std::string objectNamePrefix(int subtype) const override { return subtype == 4 ? "\xd2\xca-" : "\xc8\xf1\xf2-"; }
    std::string constructionNamePrefix(int index) const override { return "\xca" + std::to_string(index) + "-"; }
    CardServices* cardServices() override { return &dialog; }

    // Creates the scheme table of the suffix (the entity table for "") and opens it.
    tevra::dbf::Table& createTable(const std::string& suffix) { return createAt(schemeDir() + "s1" + suffix, suffix); }
    tevra::dbf::Table& createTemplate(const std::string& suffix) { return createAt(templateDir() + suffix, suffix); }
    tevra::dbf::Table& table(const std::string& suffix) { return *open.at(schemeDir() + "s1" + suffix); }

    tevra::testing::TempDir dir;
    std::string library = kHeatNetworkLibrary;
    std::map<std::string, std::unique_ptr<tevra::dbf::Table>> open;
    std::vector<DEntity*> centred;
    ScriptedNameDialog dialog;

    static const schema::Table& layoutOf(const std::string& suffix) { return schemeTableLayout(suffix); }

private:
    tevra::dbf::Table& createAt(const std::string& name, const std::string& suffix)
    {
        open[name] = product::create_table(layoutOf(suffix), name);
        return *open[name];
    }
};
using TablesHost = TablesHostOver<FixedViewHost>;
using CaptionTablesHost = TablesHostOver<CaptionTestHost>;
using WindowlessTablesHost = TablesHostOver<WindowlessTestHost>;

// Appends a record (field texts in UTF-8) to a table of the suffix's layout.
inline void appendRow(tevra::dbf::Table& table, const std::string& suffix, const product::FieldTexts& values,
                      bool deleted = false)
{
    product::append_record(table, schemeTableLayout(suffix), values, deleted, "test row");
}

// An object of a symbol subtype (negative on a pipe): its tables are its subtype's.
class RecordObject : public TestObject {
public:
    explicit RecordObject(int32_t subtype) : TestObject(kKindObject), subtype_(subtype) {}
    int32_t Subtype() const override { return subtype_; }
    const DEntityDbDescription* TableDescription(const EntityDocument& document) const override
    {
        return HasSchemeTables(document) ? ObjectSubtypeTables(std::abs(subtype_)) : nullptr;
    }

private:
    int32_t subtype_;
};

// The record at a position of the table's natural order, field by field, trimmed.
inline std::string fieldAt(tevra::dbf::Table& table, int64_t recno, const char* field)
{
    EXPECT_EQ(table.select_tag(""), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table.go(recno), tevra::dbf::ErrorCode::Ok);
    return storage::TrimmedField(table, field);
}

inline bool deletedAt(tevra::dbf::Table& table, int64_t recno)
{
    EXPECT_EQ(table.select_tag(""), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table.go(recno), tevra::dbf::ErrorCode::Ok);
    return table.deleted();
}

} // namespace tevra::model::testing
