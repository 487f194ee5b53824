// The readers that fill the columns of the reports. Each takes the
// selected nodes (a way from start to end, or a scheme-wide selection) and
// works from the node records in memory and from the object tables, which
// it only reads. A reader shows its own message when it has nothing to
// report; a table that does not open is named in the result.
#pragma once

#include "ReportColumns.h"
#include "ReportTables.h"
#include "viewer/data/Data.h"

#include <string>
#include <vector>

namespace viewer {

// Kind 0 "Источники теплоты": the heat sources of the selection, with the
// losses counted against the whole scheme's lowest supply and highest
// return head.
ReadResult ReadSourceReport(const TStructure& scheme, const NodeSelection& nodes, ReportColumns& columns);

// Kind 1 "Насосное оборудование": the working pump groups.
ReadResult ReadPumpReport(TData& data, const NodeSelection& nodes, int& rowCount, ReportColumns& columns);
// Kind 2 "Регуляторы давления": regulators set to hold a head.
ReadResult ReadRegulatorReport(TData& data, const NodeSelection& nodes, int& rowCount, ReportColumns& columns);
// Kind 3 "Точки с перемычками": from the node records only.
ReadResult ReadJumperReport(const NodeSelection& nodes, ReportColumns& columns);

// Kind 4 "Обобщенный потребитель".
ReadResult ReadGeneralConsumerReport(TData& data, const TStructure& scheme, const NodeSelection& nodes,
                                     ReportColumns& columns);
// Kind 5 "Абоненты".
ReadResult ReadSubscriberReport(TData& data, const TStructure& scheme, const NodeSelection& nodes,
                                ReportColumns& columns);
// Kind 6 "Подогреватели".
ReadResult ReadHeaterReport(TData& data, const TStructure& scheme, const NodeSelection& nodes, ReportColumns& columns);

// Kind 7 over a way: one row per section, the way's node names in columns
// 0 and 1; the main laying methods of both lines come back as texts.
ReadResult ReadWaySections(TData& data, const TStructure& scheme, const NodeSelection& way, ReportColumns& columns,
                           std::string& supplyLaying, std::string& returnLaying);
// Kind 8 over a way: the sections with an orifice.
ReadResult ReadWayOrifices(TData& data, const TStructure& scheme, const NodeSelection& way, ReportColumns& columns);
// Kinds 7 and 8 over the whole scheme, in the order of the sections' end
// names; the scheme's files stay as they are.
ReadResult ReadSchemeSections(TData& data, const TStructure& scheme, ReportColumns& columns);
ReadResult ReadSchemeOrifices(TData& data, const TStructure& scheme, ReportColumns& columns);

} // namespace viewer
