// Helpers of the report data tests: the hand-set fixture written to a
// scratch folder and loaded, node selections, and expected rows written as
// {column, UTF-8 text} pairs (every other column expected empty).
#pragma once

#include "ReportColumns.h"
#include "ReportReaders.h"
#include "viewer/data/Data.h"

#include "platform/codepage/CodePage.h"
#include "tools/fixtures/network_description.h"
#include "tools/fixtures/network_writer.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace viewer::test {

inline std::string Utf8(const std::string& ansi)
{
    return tevra::toUtf8(tevra::CodePage::Ansi1251, ansi);
}
inline std::string AnsiOf(const std::string& utf8)
{
    return tevra::fromUtf8(tevra::CodePage::Ansi1251, utf8);
}

// The hand-set network of the report tests.
inline const std::string kReportsFixture = VIEWER_REPORTDATA_TESTS_DIR "/reports.net";

using ReportRow = std::map<std::size_t, std::string>;

inline void ExpectRows(const ReportColumns& columns, const std::vector<ReportRow>& rows, const char* what)
{
    ASSERT_EQ(columns.RowCount(), rows.size()) << what;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < columns.ColumnCount(); ++c) {
            const auto expected = rows[r].find(c);
            EXPECT_EQ(Utf8(columns.Cell(r, c)), expected == rows[r].end() ? std::string() : expected->second)
                << what << ": row " << r << ", column " << c;
        }
    }
}

// A table set written from a description and loaded.
struct LoadedScheme {
    explicit LoadedScheme(const std::string& description)
    {
        prefix = (scratch.path() / "R").string();
        tevra::fixtures::write_network(tevra::fixtures::read_network_file(description), prefix);
        loaded = TData(prefix).LoadNetwork(net);
    }
    // Every node in network order (the scheme-wide selection of kinds 4-6).
    NodeSelection All() const { return net.Items(); }
    // The named nodes, in the given order.
    NodeSelection Named(const std::vector<std::string>& names) const
    {
        NodeSelection nodes;
        for (const std::string& name : names) {
            TNode* node = net.FindNode(AnsiOf(name));
            EXPECT_NE(node, nullptr) << name;
            if (node != nullptr)
                nodes.push_back(node);
        }
        return nodes;
    }

    tevra::testing::TempDir scratch;
    std::string prefix;
    TStructure net;
    bool loaded = false;
};

} // namespace viewer::test
