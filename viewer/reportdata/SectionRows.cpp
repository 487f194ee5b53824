// What the section and orifice readers share (see SectionRows.h).
#include "SectionRows.h"

#include "tevra/dbf/table.h"

namespace viewer {

ReadResult OpenSectionsTable(TData& data)
{
    const std::string file = data.SectionsFileName();
    TTable& table = data.Table();
    // The table is deactivated before fileName changes, so that SetActive(true) opens the new file
    // and not the one already open.
    table.SetActive(false);
    table.fileName = file;
    table.SetActive(true);
    return table.Active() ? ReadResult::Success() : ReadResult::CannotOpen(file);
}

double EquivalentRoughness(TTable& t, const SchemeValues& scheme, const char* pipe)
{
    const std::string p = pipe;
    // For example, a pipe laid 30 years before scheme.year, with P_SHER 0.01 and a scheme
    // roughness of 0.5, gives 0.5 + 30 × 0.01 = 0.8.
    const double age = scheme.year - t.Field(p + "GODZAKL").AsInteger();
    return scheme.roughness + age * t.Field(p + "P_SHER").AsFloat();
}

double SupplyGauge(const TNode& node)
{
    // The head is converted to double before ground level is subtracted, so the difference is
    // taken in double.
    return static_cast<double>(node.record.supplyHead) - node.record.groundLevel;
}

double ReturnGauge(const TNode& node)
{
    return static_cast<double>(node.record.returnHead) - node.record.groundLevel;
}

std::vector<std::int64_t> OrderedRecords(TData& data, const char* key, const char* filter)
{
    std::vector<std::int64_t> records;
    tevra::dbf::Table* table = data.Table().Handle();
    // A missing table handle and a failed sort both give an empty list; the caller cannot tell
    // these apart from no matching records.
    if (table == nullptr || table->sorted_record_numbers(key, filter, records) != tevra::dbf::ErrorCode::Ok) {
        return {};
    }
    return records;
}

SectionEnds EndsOf(TTable& t)
{
    const std::string first = t.Field("NAIM1").AsString();
    const std::string second = t.Field("NAIM2").AsString();
    // With zero supply flow the start is NAIM2, as ZeroFlowStart::SecondEnd asks.
    if (RunsFromFirstEnd(t.Field("F_RASH").AsFloat(), ZeroFlowStart::SecondEnd))
        return {first, second, true};
    return {second, first, false};
}

} // namespace viewer
