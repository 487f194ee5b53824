// TData reads a calculated scheme's table set into the network: a node for
// every object that took part in the calculation (PRIZN_F or PRIZN_B 0), a
// branch for every calculated section (F_NUM 1), oriented by the sign of its
// supply flow, and the scheme-wide values of the common-data table. It only
// reads, one table at a time. The report readers work through it as well.
#pragma once

#include "Table.h"
#include "tevra/dbf/calculation_tables.h"
#include "viewer/network/Network.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace viewer {

class TData {
public:
    // `prefix` is the scheme's directory and name, to which table file names
    // such as "POS.DBF" are appended.
    explicit TData(std::string prefix);

    const std::string& Prefix() const { return prefix_; }
    TTable& Table() { return table_; }

    // Prefix + the table file of a node kind; nothing for other codes and
    // for pump points, which no table holds.
    std::optional<std::string> TableFileName(NodeKindCode kind) const;
    std::string CommonDataFileName() const
    {
        return prefix_ + std::string(tevra::dbf::CalculationTableCapitalName("oid"));
    }
    std::string SectionsFileName() const
    {
        return prefix_ + std::string(tevra::dbf::CalculationTableCapitalName("uch"));
    }

    // First record, then n - 1 further.
    void GoToRecord(std::int64_t n);

    // Nodes, common data and branches into an empty network. True when the
    // sections table and the object tables that are there are read whole and
    // some node was read. A missing object table is passed over and named in
    // MissingTables(); a damaged one, or a missing sections table, gives no
    // network (the common-data table may be missing). Every node's branch
    // snapshot is refreshed. While the engine calculates the set the load
    // waits for it a little, then gives false with BeingCalculated().
    bool LoadNetwork(TStructure& network);
    // The last LoadNetwork found the set held by a running calculation.
    bool BeingCalculated() const { return beingCalculated_; }
    // The object tables (prefix + file name) the last LoadNetwork did not
    // find, in the order it reads them.
    const std::vector<std::string>& MissingTables() const { return missingTables_; }
    // How long LoadNetwork waits for a calculation to end.
    static constexpr std::chrono::milliseconds kCalculationWait{2000};
    // The common data from the first record of "OID.DBF"; true when the
    // table opened.
    bool ReadHeader(TStructure& network);

private:
    bool Open(const std::string& fileName);
    bool ReadNodeTable(NodeKindCode kind, TStructure& network);
    NodeRecord ReadNodeRecord(NodeKindCode kind, std::int32_t ordinal);
    bool ReadSections(TStructure& network);

    std::string prefix_;
    TTable table_;
    bool beingCalculated_ = false;
    std::vector<std::string> missingTables_;
};

// The section report's end test: a node passes when its name equals the
// section's first end name.
bool IsFirstEnd(const TNode& node, std::string_view firstEndName);

} // namespace viewer
