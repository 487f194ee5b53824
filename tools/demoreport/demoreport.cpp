// demoreport PREFIX: reads the calculated tables PREFIX + "oid.dbf",
// "pos.dbf", "pot.dbf" and "uch.dbf" and prints, in UTF-8, the results an
// engineer looks at first: the error code of the run, each source's heads
// and flow, the consumer with the lowest available head, and the pipe with
// the largest water speed. A field that still holds the engine's
// not-calculated mark (tevra/dbf/not_calculated.h) is reported as such.
// Exit status 0, or 1 when a table cannot be read.
#include "platform/bytes/NumberText.h"
#include "platform/codepage/CodePage.h"
#include "tevra/dbf/not_calculated.h"
#include "tevra/dbf/table.h"
#include "platform/process/FileSizeSignal.h"
#include "platform/process/StandardOutput.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

using tevra::dbf::Table;

namespace {

// A field's value, or nothing when the field is missing, not calculated, blank or too wide.
std::optional<double> number(Table& table, const char* name)
{
    const int i = table.field_index(name);
    if (i < 0)
        return std::nullopt;
    const std::string text = table.field_text(i);
    if (text.find_first_not_of(' ') == std::string::npos || tevra::dbf::is_not_calculated_mark(text) ||
        text.find('*') != std::string::npos)
        return std::nullopt;
    return table.field_number(i);
}

std::string name(Table& table, const char* field)
{
    const int i = table.field_index(field);
    if (i < 0)
        return "?";
    std::string text = tevra::toUtf8(tevra::CodePage::Oem866, table.field_text(i));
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

std::unique_ptr<Table> openTable(const std::string& prefix, const char* suffix)
{
    tevra::dbf::OpenOptions options;
    options.read_only = true;
    options.open_index = false;
    auto table = Table::open(prefix + suffix, options);
    if (!table)
        std::cerr << "demoreport: cannot read " << prefix << suffix << "\n";
    return table;
}

// Calls `visit` on every live record.
template <typename Visit>
void forLiveRecords(Table& table, Visit visit)
{
    using tevra::dbf::ErrorCode;
    ErrorCode moved = table.top();
    for (; moved == ErrorCode::Ok && !table.eof(); moved = table.skip())
        if (!table.deleted())
            visit();
    // A report of part of the records would pass for the whole table.
    if (moved != ErrorCode::Ok) {
        std::cerr << table.file_name() << ": " << tevra::dbf::error_text(moved) << "\n";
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
    forLiveRecords(oid, [&] {
        if (!code)
            code = number(oid, "O_ARTSET");
    });
    if (code)
        std::cout << "Error code O_ARTSET: " << static_cast<long>(*code) << " ("
                  << errorMeaning(static_cast<long>(*code)) << ")\n";
    else
        std::cout << "Error code O_ARTSET: not written (the run stopped before its finish)\n";
}

// A network's water is never at 0 °C or below: such a temperature means the
// thermal stage gave no value.
std::optional<double> waterTemperature(Table& table, const char* name)
{
    const auto t = number(table, name);
    return t && *t > 0 ? t : std::nullopt;
}

// The heat output needs the temperatures.
std::optional<double> heatOutput(Table& pos)
{
    return waterTemperature(pos, "TEMP_F") ? number(pos, "TEPL_MOCSN") : std::nullopt;
}

void reportSources(Table& pos)
{
    forLiveRecords(pos, [&] {
        std::cout << "Source " << name(pos, "NAIM") << ": supply head " << shown(number(pos, "PRESS_F"), "m")
                  << ", return head " << shown(number(pos, "PRESS_B"), "m") << ", flow "
                  << shown(number(pos, "SUM_RASH"), "t/h") << ", supply temperature "
                  << shown(waterTemperature(pos, "TEMP_F"), "C", 1) << ", return temperature "
                  << shown(waterTemperature(pos, "TEMP_B"), "C", 1) << ", heat output "
                  << shown(heatOutput(pos), "Gcal/h", 3) << "\n";
    });
}

void reportLowestConsumer(Table& pot)
{
    std::string lowest;
    std::optional<double> lowestHead;
    int consumers = 0, calculated = 0;
    forLiveRecords(pot, [&] {
        ++consumers;
        const auto supply = number(pot, "PRESS_F"), ret = number(pot, "PRESS_B");
        if (!supply || !ret)
            return;
        ++calculated;
        if (!lowestHead || *supply - *ret < *lowestHead) {
            lowestHead = *supply - *ret;
            lowest = name(pot, "NAIM");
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
    forLiveRecords(uch, [&] {
        for (const char* field : {"F_SKOR", "B_SKOR"}) {
            const auto v = number(uch, field);
            if (!v)
                continue;
            ++pipes;
            if (!speed || *v > *speed) {
                speed = *v;
                fastest =
                    name(uch, "NAIM1") + " - " + name(uch, "NAIM2") + (field[0] == 'F' ? " (supply)" : " (return)");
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
    auto oid = openTable(prefix, "oid.dbf");
    auto pos = openTable(prefix, "pos.dbf");
    auto pot = openTable(prefix, "pot.dbf");
    auto uch = openTable(prefix, "uch.dbf");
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
