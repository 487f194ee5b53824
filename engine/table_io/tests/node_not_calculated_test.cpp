// A node that the thermal stage left without a temperature (a band system
// with a zero leading element) is written by the plain-node writer as not
// calculated: state 2 and every other field of that side as the clearing
// left it, never a temperature of 0. The table is written to disk and read
// back with python3-dbfread.
#include "engine/table_io/write/write_node_results.h"
#include "engine/tables/tests/test_dbf_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

namespace netcalc {
namespace {

using test::TestField;
using test::TestTable;

const std::vector<std::string> kNodeFields = {"PRIZN_F",  "PRIZN_B",  "PRESS_F", "PRESS_B", "PR_NAS_F",
                                              "PR_NAS_B", "TEMP_F",   "TEMP_B",  "F_PROC",  "B_PROC",
                                              "F_PODSOS", "B_PODSOS", "F_SCKIP", "B_SCKIP"};

TestTable clearedTk(int records)
{
    std::vector<TestField> fields{{"NAIM", 'C', 12, 0}};
    for (const std::string& name : kNodeFields) {
        if (name.starts_with("PRIZN"))
            fields.push_back({name, 'N', 2, 0});
        else if (name.starts_with("PR") || name.starts_with("TEMP"))
            fields.push_back({name, 'N', 8, 2});
        else
            fields.push_back({name, 'N', 1, 0});
    }
    TestTable table(fields);
    for (int r = 1; r <= records; ++r) {
        std::vector<std::string> values{"TK-" + std::to_string(r)};
        for (const TestField& f : fields)
            if (f.name != "NAIM")
                values.push_back(f.name.starts_with("PRIZN") ? "9" : std::string(static_cast<size_t>(f.width), 'N'));
        table.add(values);
    }
    return table;
}

// Field name -> raw text of every record, as python3-dbfread reads the file.
std::vector<std::map<std::string, std::string>> readBack(const std::filesystem::path& path)
{
    const std::string command = "/usr/bin/python3 -c \"import sys, dbfread\n"
                                "for r in dbfread.DBF(sys.argv[1], raw=True):\n"
                                "    print(';'.join(k + '=' + v.decode('ascii') for k, v in r.items()))\" '" +
                                path.string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<std::map<std::string, std::string>> records;
    if (!pipe)
        return records;
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe.get()) != nullptr)
        output += buffer;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::map<std::string, std::string> record;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ';');) {
            const size_t equals = cell.find('=');
            record[cell.substr(0, equals)] = cell.substr(equals + 1);
        }
        records.push_back(record);
    }
    return records;
}

TEST(NodeNotCalculated, NodeWithoutTemperatureIsWrittenAsNotCalculated)
{
    // One source (pair 1), three plain nodes: pairs 2, 3, 4 = nodes 3/4, 5/6, 7/8.
    // The band system lost nodes 5, 6 and 8; every node is hydraulically calculated.
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("netcalc_node_not_calculated_" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    const std::filesystem::path path = directory / "tk.dbf";
    clearedTk(3).write(path);

    TableContext context;
    Table& tk = context.table(TableId::tk);
    tk.fileName = path.string();
    tk.header = readTableHeader(*openDiskTableFile(tk.fileName, FileAccess::ReadOnly));
    tk.live.records = {1, 2, 3};

    const std::vector<int16_t> states(8, 0);
    const std::vector<int16_t> compactOf{1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<double> heads{160, 130, 150, 135, 148, 136, 146, 137};
    const std::vector<double> temperatures{95, 50, 90, 52, 0, 0, 80, 0};
    const std::vector<char> missing{0, 0, 0, 0, 1, 1, 0, 1};
    const std::vector<float> levels{100, 100, 100, 100};
    RunStatistics statistics;
    SubschemeResults results;
    results.sourcePosition = 1;
    results.counts.npos = 1;
    results.counts.ntk = 3;
    results.NODE_STATE = states;
    results.initialToCompact = compactOf;
    results.compactHeads = heads;
    results.nodeTemperatures = temperatures;
    results.temperatureMissing = missing;
    results.levels = levels;
    results.common.PROC_NORM = 160;
    results.statistics = &statistics;
    ASSERT_EQ(writePlainNodeResults(context, results), 0);

    const auto records = readBack(path);
    ASSERT_EQ(records.size(), 3u);
    // Node 3/4: calculated on both sides.
    EXPECT_EQ(records[0].at("PRIZN_F"), " 0");
    EXPECT_EQ(records[0].at("PRIZN_B"), " 0");
    EXPECT_EQ(records[0].at("PRESS_F"), "  150.00");
    EXPECT_EQ(records[0].at("TEMP_F"), "   90.00");
    EXPECT_EQ(records[0].at("TEMP_B"), "   52.00");
    // Node 5/6: not calculated on both sides, everything else cleared.
    EXPECT_EQ(records[1].at("PRIZN_F"), " 2");
    EXPECT_EQ(records[1].at("PRIZN_B"), " 2");
    for (const std::string& name : kNodeFields) {
        if (!name.starts_with("PRIZN")) {
            EXPECT_EQ(records[1].at(name).find_first_not_of('N'), std::string::npos) << name;
        }
    }
    // Node 7/8: the supply side is calculated, the return side is not.
    EXPECT_EQ(records[2].at("PRIZN_F"), " 0");
    EXPECT_EQ(records[2].at("TEMP_F"), "   80.00");
    EXPECT_EQ(records[2].at("PRIZN_B"), " 2");
    for (const char* name : {"PRESS_B", "PR_NAS_B", "TEMP_B", "B_PROC", "B_PODSOS", "B_SCKIP"})
        EXPECT_EQ(records[2].at(name).find_first_not_of('N'), std::string::npos) << name;
    // Only the three calculated sides were checked: p = 50, 46 and 35 m, no finding.
    EXPECT_EQ(statistics.MODE_PODS + statistics.MODE_PROCH + statistics.MODE_SCKIP, 0);
    std::filesystem::remove_all(directory);
}

TEST(NodeNotCalculated, StateFollowsTheNodeStateWhereTemperaturesAreKnown)
{
    const std::vector<int16_t> states{0, 1, 2, 0};
    const std::vector<double> temperatures{90, 0, 0, 0};
    const std::vector<char> missing{0, 0, 1, 1};
    SubschemeResults results;
    results.NODE_STATE = states;
    // Without a thermal result the states stand as the hydraulics left them.
    EXPECT_EQ(results.state(4), 0);
    results.nodeTemperatures = temperatures;
    results.temperatureMissing = missing;
    EXPECT_EQ(results.state(1), 0);
    EXPECT_EQ(results.state(2), 1);
    EXPECT_EQ(results.state(3), 2);
    EXPECT_EQ(results.state(4), 2);
    EXPECT_TRUE(results.hasTemperature(1));
    EXPECT_FALSE(results.hasTemperature(4));
}

} // namespace
} // namespace netcalc
