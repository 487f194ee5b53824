// Test support of the network readers: a network description written with
// the fixture builder into its own temporary table set, then read by the
// readers in the driver's order into vectors sized from the live counts.
#pragma once

#include "engine/table_io/read/network_readers.h"
#include "engine/table_io/read/object_record_readers.h"
#include "engine/table_io/tests/fixture_table_set.h"
#include "engine/table_io/tests/network_test_support.h"
#include "engine/tables/engine_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace netcalc::test {

class ReaderRun {
    TableSetRun set_; // first, so that the members below can refer to its context

public:
    // Writes the described network (fixture builder format) and reads the
    // headers, live lists and common data; `built` is false on failure.
    explicit ReaderRun(const std::string& description)
    {
        const std::string prefix = (set_.directory / "N").string();
        if (!writeTableSetFromText(description, prefix))
            return;
        set_.readTableSet(prefix);
        sizeRecords();
        context.oidChannel = context.openTable(TableId::oid, FileAccess::ReadOnly);
        built = READ_OID(context, common) == 0;
    }

    // The readers in the driver's order; the number of the failing step
    // (1 pos ... 9 uch), or 0.
    int readAll()
    {
        NetworkDescription& d = storage.description;
        const ConsumerArrays consumers = arrays();
        const std::array<std::function<int()>, 9> steps = {
            [&] { return readSources(context, common, d, ist, results); },
            [&] { return readMixingStations(context, d); },
            [&] { return readJumperNodes(context, common, d); },
            [&] { return READ_TK(context, d.romc, d.numbers.nextObject, d.numbers.nextNode, d.levels); },
            [&] { return readConsumers(context, common, d, consumers, results); },
            [&] { return readGeneralConsumers(context, common, d, consumers, results); },
            [&] { return readBoosterStations(context, d); },
            [&] { return readRegulators(context, d); },
            [&] { return readSections(context, common, d); },
        };
        for (size_t step = 0; step < steps.size(); ++step)
            if (steps[step]() != 0)
                return static_cast<int>(step + 1);
        return 0;
    }

    ConsumerArrays arrays() { return {pab, infot, infgvs, podot, podgvs, gvso, kRegularRoom}; }

    // Room of the regular branches in the tests: consumer branch c is branch 40 + c.
    static constexpr int kRegularRoom = 40;

    bool built = false;
    TableContext& context = set_.context;
    NetworkStorage storage;
    CommonData common;
    ReadingResults results;
    std::vector<SourceRecord> ist;
    std::vector<ConsumerRecord> pab;
    std::vector<HeatingRecord> infot;
    std::vector<HotWaterRecord> infgvs;
    std::vector<HeatingHeaterRecord> podot = std::vector<HeatingHeaterRecord>(8);
    std::vector<HotWaterHeaterRecord> podgvs = std::vector<HotWaterHeaterRecord>(8);
    std::vector<OpenHotWaterRecord> gvso = std::vector<OpenHotWaterRecord>(8);

private:
    void sizeRecords()
    {
        auto live = [&](TableId id) { return static_cast<size_t>(context.table(id).live.count()); };
        const size_t consumers = live(TableId::pot) + live(TableId::obp);
        ist.assign(live(TableId::pos), {});
        pab.assign(std::max<size_t>(consumers, 1), {});
        infot.assign(std::max<size_t>(live(TableId::pot), 1), {});
        infgvs.assign(std::max<size_t>(consumers, 1), {});
    }
};

// The code page 866 bytes of a UTF-8 text of ASCII and Russian letters.
std::string oem(std::string_view utf8);

} // namespace netcalc::test
