// The engine against the table schema: a whole run on a network with an object of every kind
// that calculates without error records each field the readers, the clearing and the writers locate, and the field check
// finds each in the schema's table with the kind the engine expects, and each field the schema
// marks in: or out: located by the engine.
#include "FieldCheck.h"

#include "engine/run/driver.h"
#include "engine/tables/field_locators.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace tevra::fieldcheck {
namespace {

using netcalc::TableId;

constexpr int kFirstTable = static_cast<int>(TableId::oid);
constexpr int kLastTable = static_cast<int>(TableId::obp);

// The table suffix of an engine table ("pot" for TableId::pot).
std::string SuffixOf(TableId id)
{
    const std::string file = netcalc::tableFileName(std::nullopt, id);
    return file.substr(0, file.size() - std::string(".dbf").size());
}

class Recorder : public netcalc::FieldLocateObserver {
public:
    explicit Recorder(const netcalc::TableContext& context) : context_(context) {}

    void located(const netcalc::TableHeader& header, std::string_view name, netcalc::FieldKind kind,
                 bool output) override
    {
        EngineField field;
        field.name = std::string(name);
        field.kind = kind == netcalc::FieldKind::C ? 'C' : kind == netcalc::FieldKind::I ? 'I' : 'R';
        field.use = output ? EngineUse::Out : EngineUse::In;
        for (int id = kFirstTable; id <= kLastTable; ++id)
            if (&context_.table(static_cast<TableId>(id)).header == &header)
                field.table = SuffixOf(static_cast<TableId>(id));
        fields.push_back(field);
    }

    std::vector<EngineField> fields;

private:
    const netcalc::TableContext& context_;
};

TEST(EngineFields, EveryFieldTheEngineLocatesIsInTheSchemaWithItsMark)
{
    tevra::testing::TempDir dir;
    const std::filesystem::path prefix = dir.path() / "N";
    const std::string command = std::string(FIELDCHECK_NETFIXTURE) + " '" + FIELDCHECK_EVERY_KIND_NETWORK + "' '" +
                                prefix.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The run writes its log into the current directory.
    std::filesystem::current_path(dir.path());

    auto context = std::make_unique<netcalc::RunContext>();
    Recorder recorder(context->tables);
    context->tables.locateObserver = &recorder;
    netcalc::RASCHET(*context, prefix.string());
    ASSERT_EQ(context->tables.IERR, 0) << "the run ended without an error";

    std::vector<std::string> tables;
    for (int id = kFirstTable; id <= kLastTable; ++id)
        tables.push_back(SuffixOf(static_cast<TableId>(id)));
    ASSERT_GT(recorder.fields.size(), 300u) << "the run located the fields of every table";
    for (const EngineField& field : recorder.fields)
        EXPECT_FALSE(field.table.empty()) << field.name << " in a table that is none of the ten";
    const std::vector<std::string> problems = CheckEngineFields(schema::Schema::builtin(), recorder.fields, tables);
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

} // namespace
} // namespace tevra::fieldcheck
