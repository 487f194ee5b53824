// Test support of the network readers: a table set written to a temporary
// directory with the test table builder, read like the driver reads it, and
// a network description backed by plain vectors.
#pragma once

#include "engine/table_io/read/network_description.h"
#include "engine/tables/table_context.h"
#include "engine/tables/tests/test_dbf_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <unistd.h>

namespace netcalc::test {

// Owns the arrays of a network description, sized generously.
class NetworkStorage {
public:
    explicit NetworkStorage(size_t rows = 64)
        : romc(rows, std::string(10, ' ')),
          typeNames(rows),
          levels(rows),
          ints(12, std::vector<int16_t>(2 * rows)),
          reals(14, std::vector<float>(rows)),
          boosterNames(rows, std::string(10, ' ')),
          regulatorNames(rows, std::string(10, ' '))
    {
        NetworkDescription& d = description;
        d.romc = romc;
        d.levels = levels;
        d.branches = {ints[0], ints[1], reals[0], reals[1], reals[2], ints[2], ints[3], ints[4], ints[5]};
        d.pumps = {reals[3], reals[4], reals[5], reals[6], reals[7], reals[8], ints[6], ints[7], ints[8]};
        d.regulators = {reals[9], reals[10], reals[11], reals[12], reals[13], typeNames, ints[9], ints[10]};
        d.boosterSlots = {boosterNames, std::span<int16_t>(ints[11]).subspan(0, rows / 2)};
        d.regulatorSlots = {regulatorNames, std::span<int16_t>(ints[11]).subspan(rows / 2, rows / 2)};
        d.regulatorLinks = std::span<int16_t>(ints[11]).subspan(rows, rows);
    }
    NetworkStorage(const NetworkStorage&) = delete;
    NetworkStorage& operator=(const NetworkStorage&) = delete;

    std::vector<std::string> romc;
    std::vector<std::string> typeNames;
    std::vector<float> levels;
    std::vector<std::vector<int16_t>> ints;
    std::vector<std::vector<float>> reals;
    std::vector<std::string> boosterNames, regulatorNames;
    NetworkDescription description;
};

// A table set in its own temporary directory; tables not given are written
// empty. Read like the driver reads it: headers, then the live lists.
class TableSetRun {
public:
    TableSetRun()
    {
        static int serial = 0;
        directory = std::filesystem::temp_directory_path() /
                    ("netcalc_network_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
    }
    ~TableSetRun() { std::filesystem::remove_all(directory); }
    TableSetRun(const TableSetRun&) = delete;
    TableSetRun& operator=(const TableSetRun&) = delete;

    void open(const std::map<TableId, TestTable>& tables)
    {
        const std::string prefix = (directory / "s").string();
        for (int i = 1; i <= kTableCount; ++i) {
            const auto id = static_cast<TableId>(i);
            const auto found = tables.find(id);
            const TestTable empty({{"NAIM", 'C', 10, 0}});
            (found == tables.end() ? empty : found->second).write(prefix + tableSuffix(id));
        }
        readTableSet(prefix);
    }

    void readTableSet(const std::string& prefix)
    {
        DBF_HEADERS(context, prefix);
        for (int i = 1; i <= kTableCount; ++i) {
            Table& table = context.table(static_cast<TableId>(i));
            const auto channel = context.openTable(static_cast<TableId>(i), FileAccess::ReadOnly);
            for (int32_t r = 1; r <= table.header.recordCount; ++r)
                if (isLiveRecord(*channel, table.header.recordPosition(r)))
                    table.live.records.push_back(r);
        }
    }

    std::filesystem::path directory;
    TableContext context;
};

// The same as a test fixture.
class TableSetFixture : public ::testing::Test {
protected:
    void open(const std::map<TableId, TestTable>& tables) { set_.open(tables); }
    void readTableSet(const std::string& prefix) { set_.readTableSet(prefix); }

    TableSetRun set_;
    std::filesystem::path& directory_ = set_.directory;
    TableContext& context_ = set_.context;
};

// A test table whose numeric values get a decimal point where their field
// has decimals, so that "159" in an N(8,2) field means 159, not 1.59.
class NumberTable {
public:
    explicit NumberTable(std::vector<TestField> fields) : fields_(fields), table_(std::move(fields)) {}
    NumberTable& add(std::vector<std::string> values, bool deleted = false)
    {
        for (size_t k = 0; k < values.size() && k < fields_.size(); ++k)
            if (fields_[k].type == 'N' && fields_[k].decimals > 0 && !values[k].empty() &&
                values[k].find('.') == std::string::npos)
                values[k] += ".";
        table_.add(std::move(values), deleted);
        return *this;
    }
    operator const TestTable&() const { return table_; }

private:
    std::vector<TestField> fields_;
    TestTable table_;
};

// A 10-character blank-filled name.
inline std::string name10(std::string_view text)
{
    std::string name(text);
    name.resize(10, ' ');
    return name;
}

} // namespace netcalc::test
