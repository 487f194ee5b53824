// demoreport PREFIX: reads the calculated tables PREFIX + "oid.dbf",
// "pos.dbf", "pot.dbf" and "uch.dbf" (their suffixes from the one list of
// the calculation tables), each a block of records per read, and prints, in UTF-8, the results an
// engineer looks at first: the error code of the run, each source's heads
// and flow, the consumer with the lowest available head, and the pipe with
// the largest water speed. A field that still holds the engine's
// not-calculated mark (tevra/dbf/not_calculated.h) is reported as such.
// Exit status 0, or 1 when a table cannot be read.
#include "platform/bytes/NumberText.h"
#include "platform/codepage/CodePage.h"
#include "tevra/dbf/calculation_tables.h"
#include "tevra/dbf/not_calculated.h"
#include "tevra/dbf/record_scan.h"
#include "tevra/dbf/table.h"
#include "platform/process/FileSizeSignal.h"
#include "platform/process/StandardOutput.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

using tevra::dbf::Record;
using tevra::dbf::Table;

namespace {

// A field's value, or nothing when the field is missing, not calculated, blank or too wide.
std::optional<double> number(const Record& record, const char* name)
{
    const int i = record.structure().find(name);
    if (i < 0)
        return std::nullopt;
    const std::string_view text = record.field(i);
    if (text.find_first_not_of(' ') == std::string_view::npos || tevra::dbf::is_not_calculated_mark(text) ||
        text.find('*') != std::string_view::npos)
        return std::nullopt;
    return record.number(i);
}

std::string name(const Record& record, const char* field)
{
    const int i = record.structure().find(field);
    if (i < 0)
        return "?";
    std::string text = tevra::toUtf8(tevra::CodePage::Oem866, std::string(record.field(i)));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string shown(const std::optional<double>& value, const char* unit, int decimals = 2)
{
    if (!value)
        return "not calculated";
    return tevra::formatNumber(*value, tevra::NumberFormat::Fixed, decimals) + " " + unit;
}

// The calculated table of that suffix (one of the calculation tables' list) of the set.
std::unique_ptr<Table> openTable(const std::string& prefix, std::string_view suffix)
{
    tevra::dbf::OpenOptions options;
    options.read_only = true;
    options.open_index = false;
    const std::string path = prefix + std::string(suffix) + ".dbf";
    auto table = Table::open(path, options);
    if (!table)
        std::cerr << "demoreport: cannot read " << path << "\n";
    return table;
}

// Calls `visit` on every live record, in record order, a block of records per read.
template <typename Visit>
void forLiveRecords(Table& table, Visit visit)
{
    tevra::dbf::RecordScan scan(table);
    for (; scan.record(); scan.next())
        if (!scan.record()->deleted())
            visit(*scan.record());
    // A report of part of the records would pass for the whole table.
    if (scan.failed()) {
        std::cerr << table.file_name() << ": " << tevra::dbf::error_text(tevra::dbf::ErrorCode::ReadFailed) << "\n";
        std::exit(1);
    }
}

const char* errorMeaning(long code)
{
    switch (code) {
    case 0:
        return "no error";
    case 2:
        return "degenerate matrix";
    case 3:
        return "missing field or field type conflict";
    case 4:
        return "input value the network cannot be built from";
    case 8:
        return "network too large for the work arrays";
    case 12:
        return "two main sources in one subscheme";
    default:
        return "unknown code";
    }
}

void reportErrorCode(Table& oid)
{
    std::optional<double> code;
    forLiveRecords(oid, [&](const Record& record) {
        if (!code)
            code = number(record, "O_ARTSET");
    });
    if (code)
        std::cout << "Error code O_ARTSET: " << static_cast<long>(*code) << " ("
                  << errorMeaning(static_cast<long>(*code)) << ")\n";
    else
        std::cout << "Error code O_ARTSET: not written (the run stopped before its finish)\n";
}

// A network's water is never at 0 °C or below: such a temperature means the
// thermal stage gave no value.
std::optional<double> waterTemperature(const Record& record, const char* name)
{
    const auto t = number(record, name);
    return t && *t > 0 ? t : std::nullopt;
}

// The heat output needs the temperatures.
std::optional<double> heatOutput(const Record& source)
{
    return waterTemperature(source, "TEMP_F") ? number(source, "TEPL_MOCSN") : std::nullopt;
}

void reportSources(Table& pos)
{
    forLiveRecords(pos, [&](const Record& source) {
        std::cout << "Source " << name(source, "NAIM") << ": supply head " << shown(number(source, "PRESS_F"), "m")
                  << ", return head " << shown(number(source, "PRESS_B"), "m") << ", flow "
                  << shown(number(source, "SUM_RASH"), "t/h") << ", supply temperature "
                  << shown(waterTemperature(source, "TEMP_F"), "C", 1) << ", return temperature "
                  << shown(waterTemperature(source, "TEMP_B"), "C", 1) << ", heat output "
                  << shown(heatOutput(source), "Gcal/h", 3) << "\n";
    });
}

void reportLowestConsumer(Table& pot)
{
    std::string lowest;
    std::optional<double> lowestHead;
    int consumers = 0, calculated = 0;
    forLiveRecords(pot, [&](const Record& consumer) {
        ++consumers;
        const auto supply = number(consumer, "PRESS_F"), ret = number(consumer, "PRESS_B");
        if (!supply || !ret)
            return;
        ++calculated;
        if (!lowestHead || *supply - *ret < *lowestHead) {
            lowestHead = *supply - *ret;
            lowest = name(consumer, "NAIM");
        }
    });
    if (lowestHead)
        std::cout << "Lowest available head: consumer " << lowest << ", " << shown(lowestHead, "m") << " ("
                  << calculated << " of " << consumers << " consumers calculated)\n";
    else
        std::cout << "Lowest available head: not calculated (" << consumers << " consumers, none with both heads)\n";
}

void reportFastestPipe(Table& uch)
{
    std::string fastest;
    std::optional<double> speed;
    int pipes = 0;
    forLiveRecords(uch, [&](const Record& section) {
        for (const char* field : {"F_SKOR", "B_SKOR"}) {
            const auto v = number(section, field);
            if (!v)
                continue;
            ++pipes;
            if (!speed || *v > *speed) {
                speed = *v;
                fastest = name(section, "NAIM1") + " - " + name(section, "NAIM2") +
                          (field[0] == 'F' ? " (supply)" : " (return)");
            }
        }
    });
    if (speed)
        std::cout << "Largest pipe velocity: " << fastest << ", " << shown(speed, "m/s") << " (" << pipes
                  << " pipes calculated)\n";
    else
        std::cout << "Largest pipe velocity: not calculated\n";
}

// Prints the report; the exit status.
int report(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: demoreport <table path prefix>\n";
        return 2;
    }
    const std::string prefix = argv[1];
    using tevra::dbf::CalculationTableSuffix;
    auto oid = openTable(prefix, CalculationTableSuffix("oid"));
    auto pos = openTable(prefix, CalculationTableSuffix("pos"));
    auto pot = openTable(prefix, CalculationTableSuffix("pot"));
    auto uch = openTable(prefix, CalculationTableSuffix("uch"));
    if (!oid || !pos || !pot || !uch)
        return 1;
    reportErrorCode(*oid);
    reportSources(*pos);
    reportLowestConsumer(*pot);
    reportFastestPipe(*uch);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A write past the file size limit fails and is reported instead of ending the process.
    tevra::IgnoreFileSizeSignal();
    // A report lost on the way out (a full disk, a file size limit) is said, and the run failed.
    return tevra::FinishStandardOutput("demoreport", report(argc, argv));
}
