// The reader of each report kind (see ReportTables.h): the readers of
// ReportReaders.h called with what they take from a request.
#include "ReportReaders.h"
#include "ReportTables.h"

namespace viewer::report_readers {

ReadResult Sources(ReportReading& r)
{
    return ReadSourceReport(r.scheme, r.nodes, r.columns);
}

ReadResult Pumps(ReportReading& r)
{
    int rows = 0;
    return ReadPumpReport(r.data, r.nodes, rows, r.columns);
}

ReadResult Regulators(ReportReading& r)
{
    int rows = 0;
    return ReadRegulatorReport(r.data, r.nodes, rows, r.columns);
}

ReadResult Jumpers(ReportReading& r)
{
    return ReadJumperReport(r.nodes, r.columns);
}

ReadResult GeneralConsumers(ReportReading& r)
{
    return ReadGeneralConsumerReport(r.data, r.scheme, r.nodes, r.columns);
}

ReadResult Subscribers(ReportReading& r)
{
    return ReadSubscriberReport(r.data, r.scheme, r.nodes, r.columns);
}

ReadResult Heaters(ReportReading& r)
{
    return ReadHeaterReport(r.data, r.scheme, r.nodes, r.columns);
}

// Along a way the title also names the main laying method of both lines.
ReadResult WaySections(ReportReading& r)
{
    std::string supply, ret;
    const ReadResult result = ReadWaySections(r.data, r.scheme, r.nodes, r.columns, supply, ret);
    r.title.Add("Основной способ прокладки по подающей - ", supply);
    r.title.Add("Основной способ прокладки по обратной - ", ret);
    return result;
}

ReadResult WayOrifices(ReportReading& r)
{
    return ReadWayOrifices(r.data, r.scheme, r.nodes, r.columns);
}

ReadResult SchemeSections(ReportReading& r)
{
    return ReadSchemeSections(r.data, r.scheme, r.columns);
}

ReadResult SchemeOrifices(ReportReading& r)
{
    return ReadSchemeOrifices(r.data, r.scheme, r.columns);
}

} // namespace viewer::report_readers
