// The driver's side of the network readers: the view of the pools and the
// hand-back of the running numbers and counts.
#include "engine/run/reading_steps.h"

#include "engine/run/driver_steps.h"
#include "engine/table_io/read/network_readers.h"
#include "engine/table_io/read/object_record_readers.h"

namespace netcalc {
namespace {

// Four side names per booster station and per regulator in the name array.
constexpr int kSideNamesPerObject = 4;

// Rows start at rows x index: with 6 rows, column 2 covers elements 12 to 17.
template <typename T>
std::span<T> column(std::span<T> columns, int64_t rows, int64_t index)
{
    return columns.subspan(static_cast<size_t>(rows * index), static_cast<size_t>(rows));
}

template <typename T>
std::span<T> half(std::span<T> halves, int index)
{
    // For branch ends of 2 NBALL, half 1 starts at NBALL, so the begin and end of one branch lie
    // NBALL apart.
    const size_t size = halves.size() / 2;
    return halves.subspan(index * size, size);
}

// Runs one reader on the view and takes its numbers back.
template <typename Reader>
int readInto(RunContext& c, Reader reader)
{
    // A fresh view per reader; the running numbers go in and come back so that each reader
    // continues the numbering of the one before.
    NetworkDescription network = describeNetwork(c);
    network.numbers = c.numbers;
    const int result = reader(network);
    c.numbers = network.numbers;
    // The reader's counts are added to the run's totals and narrowed to 16 bits.
    c.reading.regulatorRows = static_cast<int16_t>(c.reading.regulatorRows + network.regulatorRowCount);
    c.reading.closedSupplyPipes = static_cast<int16_t>(c.reading.closedSupplyPipes + network.closedSupplyPipes);
    c.reading.closedReturnPipes = static_cast<int16_t>(c.reading.closedReturnPipes + network.closedReturnPipes);
    return result;
}

} // namespace

NetworkDescription describeNetwork(RunContext& c)
{
    const TableDataSlices& t = c.layout.tableData;
    WorkPools& p = c.pools;
    NetworkDescription d;
    const auto objects = static_cast<size_t>(c.sizes.NOBJ);
    std::span<std::string> names(c.arrays.romc.records);
    // The first NOBJ names are the objects.
    d.romc = names.subspan(0, objects);
    d.levels = p.reals(t.objectLevels);

    const std::span<int16_t> ends = p.ints(t.branchEnds);
    // Branch begin and end nodes are the two halves of the branch-end slice; the other arrays are
    // indexed by the same branch.
    d.branches = {half(ends, 0),     half(ends, 1),          p.reals(t.C1),
                  p.reals(t.C2),     p.reals(t.C3),          p.ints(t.elementNumber),
                  p.ints(t.pumpRow), p.ints(t.regulatorRow), p.ints(t.closedFlag)};

    const int64_t pumps = c.sizes.NPUMP;
    const std::span<float> pumpValues = p.reals(t.pumpValues);
    const std::span<int16_t> pumpNodes = p.ints(t.pumpNodes);
    // Six value columns of NPUMP rows each, and the suction and discharge halves of the pump
    // nodes.
    d.pumps = {column(pumpValues, pumps, 0), column(pumpValues, pumps, 1), column(pumpValues, pumps, 2),
               column(pumpValues, pumps, 3), column(pumpValues, pumps, 4), column(pumpValues, pumps, 5),
               half(pumpNodes, 0),           half(pumpNodes, 1),           p.ints(t.pumpWorking)};

    // Two rows per regulator, widened before doubling.
    const int64_t regulatorRows = 2 * int64_t{c.counts.nkrd};
    const std::span<float> regulatorValues = p.reals(t.regulatorValues);
    const std::span<int16_t> regulatorNodes = p.ints(t.regulatorNodes);
    const size_t boosterNames = kSideNamesPerObject * static_cast<size_t>(c.counts.nnas);
    const size_t regulatorNames = kSideNamesPerObject * static_cast<size_t>(c.counts.nkrd);
    // The side names start one past the object names, at index NOBJ + 1: with nnas 1 and nkrd 2,
    // booster names take 0 to 3 of this span, regulator names 4 to 11 and the type letters 12 to
    // 15.
    const std::span<std::string> extra = names.subspan(objects + 1);
    d.regulators = {column(regulatorValues, regulatorRows, 0),
                    column(regulatorValues, regulatorRows, 1),
                    column(regulatorValues, regulatorRows, 2),
                    column(regulatorValues, regulatorRows, 3),
                    column(regulatorValues, regulatorRows, 4),
                    extra.subspan(boosterNames + regulatorNames, static_cast<size_t>(regulatorRows)),
                    half(regulatorNodes, 0),
                    half(regulatorNodes, 1)};
    d.boosterSlots = {extra.subspan(0, boosterNames), p.ints(t.boosterSidePumps)};
    d.regulatorSlots = {extra.subspan(boosterNames, regulatorNames), p.ints(t.regulatorSideRows)};
    d.regulatorLinks = p.ints(t.regulatorLinks);
    return d;
}

int READ_POS(RunContext& c)
{
    return readInto(c, [&](NetworkDescription& network) {
        // Only the source reader gets the source records.
        return readSources(c.tables, c.common, network, c.arrays.ist.records, c.reading);
    });
}

ConsumerArrays consumerArrays(RunContext& c)
{
    RunArrays& a = c.arrays;
    // NB tells the consumer readers where the regular branches end, so that they append their
    // branches behind them.
    return {a.pab.records,    a.infot.records, a.infgvs.records, a.podot.records,
            a.podgvs.records, a.gvso.records,  c.sizes.NB};
}

int READ_POT(RunContext& c)
{
    return readInto(c, [&](NetworkDescription& network) {
        return readConsumers(c.tables, c.common, network, consumerArrays(c), c.reading);
    });
}

int READ_OBP(RunContext& c)
{
    return readInto(c, [&](NetworkDescription& network) {
        return readGeneralConsumers(c.tables, c.common, network, consumerArrays(c), c.reading);
    });
}

int READ_CTP(RunContext& c)
{
    return readInto(c, [&](NetworkDescription& network) { return readMixingStations(c.tables, network); });
}

int READ_ZDV(RunContext& c)
{
    return readInto(c, [&](NetworkDescription& network) { return readJumperNodes(c.tables, c.common, network); });
}

int READ_NAS(RunContext& c)
{
    return readInto(c, [&](NetworkDescription& network) { return readBoosterStations(c.tables, network); });
}

int READ_KRD(RunContext& c)
{
    return readInto(c, [&](NetworkDescription& network) { return readRegulators(c.tables, network); });
}

int READ_UCH(RunContext& c)
{
    return readInto(c, [&](NetworkDescription& network) {
        // Only the section reader gets the pipe inputs of the writing data.
        network.pipeInputs = &c.writing.pipeInputs;
        return readSections(c.tables, c.common, network);
    });
}

} // namespace netcalc
