// Shared helpers of the network readers.
#include "engine/table_io/read/reader_support.h"

#include "engine/tables/engine_messages.h"

namespace netcalc {

int64_t livePosition(const Table& table, int64_t k)
{
    // The live list maps k to a record number, and the header turns that into a file position.
    return table.header.recordPosition(table.live.record(k));
}

ElementCounts elementCountsOf(const TableContext& context)
{
    auto live = [&](TableId id) { return static_cast<int>(context.table(id).live.count()); };
    // These are aggregate-initialized by position, so the table order must follow the order of
    // `ElementCounts`' members.
    return {live(TableId::pos), live(TableId::ctp), live(TableId::zdv),
            live(TableId::nas), live(TableId::krd), live(TableId::uch)};
}

int refuseInput(TableContext& context, TableId table, std::string_view name, std::string_view reason)
{
    context.log.line({text::kInputError.view(), std::string(tableLogName(table)) + " " + std::string(name), reason});
    // `IERR` is set and 1 is returned, so a reader can return this call's result directly.
    context.IERR = error_code::kInvalidInput;
    return 1;
}

std::string_view faultReason(ElementFault fault)
{
    // The faults that have no text of their own, `None` among them, get `kValueOutOfRange`.
    switch (fault) {
    case ElementFault::NonPositiveDiameter:
        return text::kNonPositiveDiameter;
    case ElementFault::FrictionUndefined:
        return text::kFrictionUndefined;
    case ElementFault::EqualPumpFlows:
        return text::kEqualPumpFlows;
    case ElementFault::NonPositiveCapacity:
        return text::kNonPositiveCapacity;
    case ElementFault::ZeroDivisor:
        return text::kZeroOrificeDivisor;
    case ElementFault::NoWorkingPump:
    case ElementFault::OutOfRange:
    case ElementFault::None:
        break;
    }
    return text::kValueOutOfRange;
}

int16_t addBranch(NetworkDescription& network, int16_t begin, int16_t end, float C1, float C2, float C3, int element)
{
    // `k` is the 1-based branch number and its row is k - 1.
    const int16_t k = network.numbers.nextBranch;
    const auto row = static_cast<size_t>(k - 1);
    BranchRows& b = network.branches;
    b.begin[row] = begin;
    b.end[row] = end;
    b.C1[row] = C1;
    b.C2[row] = C2;
    b.C3[row] = C3;
    b.element[row] = static_cast<int16_t>(element);
    // The pump row, the regulator row and the closed flag start at 0. Callers such as
    // `addRegulatorSide` set the regulator row afterwards.
    b.pumpRow[row] = 0;
    b.regulatorRow[row] = 0;
    b.closed[row] = 0;
    network.numbers.nextBranch = static_cast<int16_t>(k + 1);
    return k;
}

} // namespace netcalc
