// WRITE_KRD.
#include "engine/table_io/write/write_regulator_results.h"

#include "engine/table_io/write/write_node_results.h"
#include "engine/tables/field_locators.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace netcalc {
namespace {

// A resistance above this reads as nearly shut in regulatorState.
constexpr float kNearlyShutResistance = 100.0f;
constexpr int kExponentDigits = 6;
constexpr int kGroupsPerStation = 3;

enum RegulatorField { kSopr, kPotN, kRash, kSostR, kSostP1, kSostP2, kPressKt, kFieldsPerSide };

// Per side: supply fields first in each pair of names.
constexpr std::array<std::array<std::string_view, 2>, kFieldsPerSide> kFieldNames = {{
    {"POD_SOPR", "OBR_SOPR"},
    {"POD_POT_N", "OBR_POT_N"},
    {"POD_RASH", "OBR_RASH"},
    {"SOST_R_F", "SOST_R_B"},
    {"SOST_P1_F", "SOST_P1_B"},
    {"SOST_P2_F", "SOST_P2_B"},
    {"PRESS_KT_F", "PRESS_KT_B"},
}};

} // namespace

// The exponent is the count of digits before the point, which keeps the mantissa in [0.1, 1). For
// example, 1234.5 gives exponent 4 and mantissa 0.123450, and in width 13 one space precedes
// 0.123450E+04. A zero value is written as 0.000000E+00.
std::string exponentForm(double value, int width)
{
    int exponent = 0;
    double scaled = 0;
    if (value != 0) {
        exponent = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
        scaled = std::fabs(value) / std::pow(10.0, exponent);
        // Rounding to six digits can reach 1.0: then the exponent grows.
        if (std::nearbyint(scaled * 1e6) >= 1e6) {
            // For 999999.7 the mantissa 0.9999997 rounds to 1000000. It becomes 0.09999997 with
            // exponent 7 and is written as 0.100000E+07.
            scaled /= 10;
            ++exponent;
        }
    }
    const auto room = static_cast<size_t>(width);
    // A three-digit exponent cannot keep the two-digit form, so the whole field is filled with
    // asterisks.
    if (std::abs(exponent) > 99)
        return std::string(room, '*');
    // The text is put together in a small buffer: a sign, "0.", six digits
    // of the mantissa (a whole number below 10^6, zero-padded), the letter
    // E, the exponent's sign and at least two of its digits (zero-padded).
    std::array<char, 24> text;
    size_t length = 0;
    const auto put = [&](char c) { text[length++] = c; };
    const auto putDigits = [&](int64_t number, size_t least) {
        std::array<char, 20> digits;
        const auto count = static_cast<size_t>(std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr -
                                               digits.data());
        for (size_t pad = count; pad < least; ++pad)
            put('0');
        for (size_t i = 0; i < count; ++i)
            put(digits[i]);
    };
    if (value < 0)
        put('-');
    put('0');
    put('.');
    putDigits(static_cast<int64_t>(std::nearbyint(scaled * 1e6)), kExponentDigits);
    put('E');
    put(exponent < 0 ? '-' : '+');
    putDigits(std::abs(exponent), 2);
    // The text takes at most 13 characters. A narrower field, such as width 12 for a negative
    // value, gets asterisks instead.
    if (length > room)
        return std::string(room, '*');
    std::string result(room - length, ' ');
    result.append(text.data(), length);
    return result;
}

// Zero resistance means fully open, above 100 nearly shut, and anything between throttling; for
// example, S 0.05 gives kThrottling.
int regulatorState(float S)
{
    if (S == 0)
        return regulator_state::kFullyOpen;
    return S > kNearlyShutResistance ? regulator_state::kNearlyShut : regulator_state::kThrottling;
}

int writeRegulatorResults(TableContext& context, SubschemeResults& results)
{
    std::array<std::array<FLD_LOC, 2>, kFieldsPerSide> cells{};
    auto locate = [&](TableContext& c, const TableHeader& header) {
        for (size_t f = 0; f < kFieldsPerSide; ++f)
            for (size_t side = 0; side < 2; ++side) {
                // SOPR is located as a character field because exponentForm writes it as text; the
                // other six are reals.
                const FieldKind kind = f == kSopr ? FieldKind::C : FieldKind::R;
                if (DBF_LOCOUT(c, kFieldNames[f][side], kind, header, cells[f][side]) != 0)
                    return 1;
            }
        return 0;
    };
    auto write = [&](ByteFile& channel, NodeRecord& r) {
        const TableCountsForResults& n = results.counts;
        // Elements come in this order: three groups per pos, ctp and doubled nas station, then one
        // per jumper, then two per regulator record. With npos 1, nzdv 2 and no others, record 2's
        // supply element is 8 and its return element is 9.
        const int base =
            kGroupsPerStation * (n.npos + n.nctp + 2 * n.nnas) + n.nzdv + 2 * static_cast<int>(r.index - 1);
        for (size_t side = 0; side < 2; ++side) {
            const ElementResult* e = results.elementAtCursor(base + static_cast<int>(side) + 1);
            // A side without an element or without a regulator row keeps its fields, and the
            // cursor does not move.
            if (e == nullptr || e->regulatorRow < 1)
                continue;
            // regulatorRow counts from 1 in the regulator arrays.
            const auto row = static_cast<size_t>(e->regulatorRow - 1);
            const float G = e->flow;
            // The throttled head and the flow give S = |dH/G²|; dH 5 at G 10 gives 0.05.
            const float dH = results.regulators.throttleLoss[row];
            // Without a flow the regulator shows no resistance of its own.
            const float S = G != 0 ? std::fabs(dH / (G * G)) : 0.0f;
            const double nodeHead = side == 0 ? r.supplyHead : r.returnHead;
            // The first state flag is 1 when the node's pressure head on this side exceeds the
            // row's MAX_PR. The second flag is always written as 0.
            const int p1 = nodeHead - r.level > results.regulators.MAX_PR[row] ? 1 : 0;
            double controlHead = 0;
            // Whether head finds the controlled node is not checked; controlHead starts at 0.
            results.head(results.regulators.controlNode[row], controlHead);
            ++results.cursor;
            const auto put = [&](RegulatorField f, float value) {
                DBF_PUTR(channel, value, r.position, cells[f][side]);
            };
            DBF_PUTC(channel, exponentForm(S, cells[kSopr][side].WIDTH), r.position, cells[kSopr][side]);
            put(kPotN, dH);
            put(kRash, G);
            put(kSostR, static_cast<float>(regulatorState(S)));
            put(kSostP1, static_cast<float>(p1));
            put(kSostP2, 0.0f);
            put(kPressKt, static_cast<float>(controlHead));
        }
    };
    // Each regulator record spans two node pairs counted from krdBase, while its level is taken
    // after every nas object.
    const int16_t base = results.counts.krdBase();
    const int16_t objects = static_cast<int16_t>(results.counts.nasBase() + results.counts.nnas);
    return writeNodeTable(context, {TableId::krd, base, 2, objects}, results, locate, write);
}

} // namespace netcalc
