// What the three consumer-side readers share: picking the consumers of a
// selection, opening their table, the supply pipe diameter shown with the
// orifices, the general columns 0 to 7, and the outdoor temperature scale.
#pragma once

#include "ReportReaders.h"

#include <optional>
#include <string>

namespace viewer {

// The selection's nodes of one kind, in order.
NodeSelection NodesOfKind(const NodeSelection& nodes, NodeKindCode kind);

// Opens the consumers' table; the failed file name when it does not open.
ReadResult OpenConsumerTable(TData& data, NodeKindCode kind);

// The return diameter B_DIAM of the first section leading to the consumer
// from a node of the selection, as Str(6, 0); empty when there is none.
std::string SupplyPipeDiameter(const NodeSelection& nodes, const TNode& consumer);

// Columns 0 and 2 to 7: name, building height, gauge heads, available
// head, temperatures. Column 1 differs between the readers.
void WriteGeneralColumns(TTable& t, const TNode& consumer, std::size_t row, ReportColumns& columns);

// (T_VN - T_NV) / (T_VN - R_T_NV): the share of the design load at the
// current outdoor temperature. Nothing when the indoor temperature equals
// the design outdoor one.
std::optional<double> OutdoorScale(double indoorTemperature, const SchemeValues& scheme);

// The consumer's design hot-water load MAX_N_GVS / KOEF_NERAV with the
// given format; a blank when the unevenness factor is 0.
std::string HotWaterLoad(TTable& t, int width, int decimals);

} // namespace viewer
