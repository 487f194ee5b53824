// The state of the engine's table exchange for one run: the ten tables with
// their file names, headers and live-record lists, the log, the oid channel
// with the error-code cell, the run's error code `IERR`, and the consumer
// output cells that the pot clearing locates for the pot writers. The driver
// owns one and hands it to every table routine.
#pragma once

#include "engine/tables/byte_file.h"
#include "engine/tables/dbf_field_access.h"
#include "engine/tables/dbf_header.h"
#include "engine/tables/disk_table_file.h"
#include "engine/tables/protocol_log.h"
#include "tevra/dbf/calculation_tables.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netcalc {

// The ten calculation tables, numbered from 1 in the order of their one list.
enum class TableId {
    oid = tevra::dbf::CalculationTableIndex("oid") + 1,
    pos = tevra::dbf::CalculationTableIndex("pos") + 1,
    ctp = tevra::dbf::CalculationTableIndex("ctp") + 1,
    zdv = tevra::dbf::CalculationTableIndex("zdv") + 1,
    tk = tevra::dbf::CalculationTableIndex("tk") + 1,
    pot = tevra::dbf::CalculationTableIndex("pot") + 1,
    nas = tevra::dbf::CalculationTableIndex("nas") + 1,
    krd = tevra::dbf::CalculationTableIndex("krd") + 1,
    uch = tevra::dbf::CalculationTableIndex("uch") + 1,
    obp = tevra::dbf::CalculationTableIndex("obp") + 1,
};
inline constexpr int kTableCount = static_cast<int>(tevra::dbf::kCalculationTableSuffixes.size());

// "oid.dbf" ... "obp.dbf".
std::string tableSuffix(TableId id);
// "OID.DBF" ... "OBP.DBF", as the log names the tables.
std::string_view tableLogName(TableId id);

// `LIVE_LIST`: the record numbers of the live records in file order.
// Object k of the table is record `records[k - 1]`.
struct LIVE_LIST {
    std::vector<int32_t> records;
    int64_t count() const { return static_cast<int64_t>(records.size()); }
    int32_t record(int64_t k) const { return records.at(static_cast<size_t>(k - 1)); }
};

struct Table {
    std::string fileName;
    TableHeader header;
    LIVE_LIST live;
    // The table's file, opened and read once in a run (by `DBF_HEADERS`, or
    // on first use); every channel of the run works on its bytes. Opened by
    // `DBF_HEADERS`, it carries the run's hold on the table (run_hold.h) to
    // the end of the run.
    std::unique_ptr<DiskTableFile> file;
    // Why the file could not be opened for writing (it is open for reading then).
    std::optional<std::string> writeRefusal;
};

// The located `O_ARTSET` of the first live oid record.
struct ErrorCell {
    FLD_LOC field;
    int64_t bytePosition = 0; // 1-based position of the field's first byte
    bool filled = false;
};

inline constexpr int kConsumerOutputCount = 24;
inline constexpr int kHeaterOutputCount = 35;
inline constexpr int kNodeOutputCount = 14;

// Located output fields that the pot clearing leaves for the pot writers.
struct ConsumerOutputCells {
    std::array<FLD_LOC, kConsumerOutputCount> POT_OUTLOC{};
    std::array<FLD_LOC, kHeaterOutputCount> PODOG_OUTLOC{};
    std::array<FLD_LOC, kNodeOutputCount> nodeOutputs{};
    bool located = false;
};

class FieldLocateObserver; // field_locators.h

struct TableContext {
    Protocol log;
    std::array<Table, kTableCount> tables{};
    std::unique_ptr<ByteFile> oidChannel; // open from the clearing step to the end
    ErrorCell errorCell;
    int16_t IERR = 0;
    ConsumerOutputCells consumerCells;
    // Told every field the run locates (the field check compares them with
    // the table schema); none in a run of the program.
    FieldLocateObserver* locateObserver = nullptr;

    Table& table(TableId id) { return tables[static_cast<size_t>(id) - 1]; }
    const Table& table(TableId id) const { return tables[static_cast<size_t>(id) - 1]; }
    // Opens a table's channel (its changes are written to the file when the
    // pointer goes; a step that wrote calls `flush` at its end, so that a
    // refused write ends the run as a fatal file error). The file itself
    // stays open, its bytes read once, until the context goes.
    std::unique_ptr<ByteFile> openTable(TableId id, FileAccess access);
};

// `DBF_HEADERS`: builds the ten file names from the prefix (the bare suffix
// when there is no prefix), opens and holds every table (run_hold.h) and
// reads its header and descriptors.
// Every check of the table set happens here, before anything is written: a
// damaged header, a file that is not a regular file, or a table with records
// that cannot be opened for writing is a fatal file error.
void DBF_HEADERS(TableContext& context, const std::optional<std::string>& prefix);

// The file name of one table: the prefix followed directly by the suffix.
std::string tableFileName(const std::optional<std::string>& prefix, TableId id);
// The table's file on disk: the name above, or, when no file has exactly that
// name, the file of its directory whose name matches it ignoring letter case
// (tables written by Windows tools come in any case). The name above when
// neither exists, so that opening it reports the missing file.
std::string findTableFile(const std::optional<std::string>& prefix, TableId id);

} // namespace netcalc
