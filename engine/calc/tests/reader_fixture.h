// Test support of the network readers: a network description written with
// the fixture builder into its own temporary table set, then read by the
// readers in the driver's order into vectors sized from the live counts.
#pragma once

#include "engine_messages.h"
#include "network_readers.h"
#include "network_test_support.h"
#include "object_record_readers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace netcalc::test {

class ReaderRun {
public:
    // Writes the described network (fixture builder format) and reads the
    // headers, live lists and common data; `built` is false on failure.
    explicit ReaderRun(const std::string& description)
    {
        static int serial = 0;
        directory_ = std::filesystem::temp_directory_path() /
                     ("netcalc_readers_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        const auto file = directory_ / "network.net";
        std::ofstream(file) << description;
        const std::string prefix = (directory_ / "N").string();
        const std::string command = std::string(NETCALC_NETFIXTURE) + " " + file.string() + " " + prefix;
        if (std::system(command.c_str()) != 0)
            return;
        readTables(prefix);
        built = READ_OID(context, common) == 0;
    }
    ~ReaderRun() { std::filesystem::remove_all(directory_); }
    ReaderRun(const ReaderRun&) = delete;
    ReaderRun& operator=(const ReaderRun&) = delete;

    // The readers in the driver's order; the number of the failing step
    // (1 pos ... 9 uch), or 0.
    int readAll()
    {
        NetworkDescription& d = storage.description;
        const ConsumerArrays consumers = arrays();
        const std::array<std::function<int()>, 9> steps = {
            [&] { return READ_POS(context, common, d, ist, results); },
            [&] { return READ_CTP(context, d); },
            [&] { return READ_ZDV(context, common, d); },
            [&] { return READ_TK(context, d.romc, d.numbers.nextObject, d.numbers.nextNode, d.levels); },
            [&] { return READ_POT(context, common, d, consumers, results); },
            [&] { return READ_OBP(context, common, d, consumers, results); },
            [&] { return READ_NAS(context, d); },
            [&] { return READ_KRD(context, d); },
            [&] { return READ_UCH(context, common, d); },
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
    TableContext context;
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
    void readTables(const std::string& prefix)
    {
        DBF_HEADERS(context, prefix);
        for (int i = 1; i <= kTableCount; ++i) {
            Table& table = context.table(static_cast<TableId>(i));
            const auto channel = context.openTable(static_cast<TableId>(i), FileAccess::ReadOnly);
            for (int32_t r = 1; r <= table.header.recordCount; ++r)
                if (isLiveRecord(*channel, table.header.recordPosition(r)))
                    table.live.records.push_back(r);
        }
        context.oidChannel = context.openTable(TableId::oid, FileAccess::ReadOnly);
        auto live = [&](TableId id) { return static_cast<size_t>(context.table(id).live.count()); };
        const size_t consumers = live(TableId::pot) + live(TableId::obp);
        ist.assign(live(TableId::pos), {});
        pab.assign(std::max<size_t>(consumers, 1), {});
        infot.assign(std::max<size_t>(live(TableId::pot), 1), {});
        infgvs.assign(std::max<size_t>(consumers, 1), {});
    }

    std::filesystem::path directory_;
};

// The code page 866 bytes of a UTF-8 text of ASCII and Russian letters.
std::string oem(std::string_view utf8);

} // namespace netcalc::test
