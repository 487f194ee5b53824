// The consumer card's load formulas.
#include "editor/cards/routines/LoadFormulas.h"

#include "editor/data/tables/RecordOperations.h"
#include "editor/common/GeneralFloat.h"
#include "platform/bytes/NumberText.h"
#include "platform/codepage/CodePage.h"

#include <cmath>

namespace tevra::cards {

namespace {

// A text of this file in the tables' code page.
std::string oem(const char* utf8)
{
    return fromUtf8(CodePage::Oem866, utf8);
}

bool contains(const std::string& text, const char* utf8)
{
    // The match is by substring, so a type such as "Стальные трубы" counts as containing "трубы".
    return text.find(oem(utf8)) != std::string::npos;
}

std::string roundedText(double value)
{
    // std::nearbyint uses the current rounding mode, which by default rounds halves to even: 2.5
    // gives "2" and 3.5 gives "4".
    return FormatGeneralFloat(std::nearbyint(value));
}

// The specific characteristic of a building type in the catalogue between its volumes V1 and V2.
double catalogueCharacteristic(DataSet& types, const std::string& type, double volume, const std::string& kind)
{
    // The scan starts at the first row and moves the cursor of `types`. The first row whose
    // trimmed "typ" equals `type` decides the result, and later rows with the same type are never
    // read.
    for (types.first(); !types.eof(); types.next()) {
        if (storage::TrimBlanks(types.fieldByName("typ").asString()) != type)
            continue;
        double v1 = types.fieldByName("V1").asFloat();
        double v2 = types.fieldByName("V2").asFloat();
        double q1 = types.fieldByName("q_ud_" + kind + "1").asFloat();
        double q2 = types.fieldByName("q_ud_" + kind + "2").asFloat();
        // Below V1 the result is q1 and from V2 upward it is q2. In between it is interpolated
        // linearly: V1 5, V2 10, q1 0.4, q2 0.3 and volume 7.5 give 0.4 + (-0.1 / 5) x 2.5 = 0.35.
        if (volume < v1)
            return q1;
        if (volume >= v2)
            return q2;
        return q1 + (q2 - q1) / (v2 - v1) * (volume - v1);
    }
    // An unknown type gives 0, which makes the whole load 0.
    return 0;
}

} // namespace

bool CalcLoadByVolume(DataSet& consumer, DataSet& buildingTypes, const VolumeLoadFields& fields, double coefficient,
                      const std::string& result, const std::string& kind)
{
    const double volume = consumer.fieldByName(fields.volume).asFloat();
    double q = 0;
    // A volume of 0 leaves q at 0, and neither the formula nor the catalogue is consulted.
    if (volume != 0) {
        const std::string type = consumer.fieldByName(fields.buildingType).asString();
        if (contains(type, "Жилой дом")) {
            // A residential house gets q only for kind "o". For any other kind q stays 0, so its
            // load is 0.
            if (kind == "o") {
                double base = volume * 1000;
                // For volume 10, base is 10000 and 10000^0.125 = 3.1623, so q = 1.3 / 3.1623 =
                // 0.411.
                double x = base > 0 ? std::pow(base, 0.125) : 0;
                if (x != 0)
                    q = 1.3 / x;
            }
        } else {
            // The type is trimmed before lookup because the catalogue's "typ" is compared trimmed.
            q = catalogueCharacteristic(buildingTypes, storage::TrimBlanks(type), volume, kind);
        }
    }
    const double outdoor = consumer.fieldByName(fields.outdoorDesign).asFloat();
    const double indoor = consumer.fieldByName(fields.indoor).asFloat();
    // Equal temperatures leave no correction and no load.
    const double a = indoor != outdoor ? (outdoor + 30) / (indoor - outdoor) * 0.6 + 1 : 0;
    // For volume 10, a 1, q 0.411, indoor 20, outdoor -30 and coefficient 1, the load is 10 x
    // 0.411 x 50 x 0.001 = 0.2055.
    double load = volume * a * q * (indoor - outdoor) * 0.001 * coefficient;
    // A NaN or infinite result, for example from non-numeric inputs, is stored as 0.
    if (!std::isfinite(load))
        load = 0;
    consumer.edit();
    consumer.fieldByName(result).setAsFloat(load);
    // No path returns false.
    return true;
}

void CalcPipeDeviceOutput(DataSet& consumer, const PipeDeviceFields& fields)
{
    // A device whose type lacks "трубы" keeps output 0 and this single-blank description.
    std::string description = " ";
    double output = 0;
    const std::string type = consumer.fieldByName(fields.deviceType).asString();
    if (contains(type, "трубы")) {
        const double rowsCount = consumer.fieldByName(fields.rows).asFloat();
        const double length = consumer.fieldByName(fields.pipeLength).asFloat();
        const std::string diameterText = consumer.fieldByName(fields.diameter).asString();
        double surface = 0;
        if (contains(type, "ребрист.")) {
            // One row gives c = 1 and two rows give 0.8624. Any other count, 0 included, gives
            // 0.3211. Rows 2 and length 10 give surface 10 x 1.3792 x 1.8624 = 25.69.
            double c = rowsCount == 1 ? 1.0 : rowsCount == 2 ? 0.8624 : 0.3211;
            surface = length * 1.3792 * ((rowsCount - 1) + c);
            description = oem("РРТ ");
        } else {
            // Smooth pipes use c = 1 for one row and 0.6621 for any other count.
            double c = rowsCount == 1 ? 1.0 : 0.6621;
            // A designation that is not a plain number (the user typed something else) counts as 0.
            double diameter = 0;
            // The result is forced to 0 on failure whatever the parser left in `diameter`.
            if (!parseDecimalNumber(storage::TrimBlanks(diameterText), DecimalSeparator::Dot, diameter))
                diameter = 0;
            // Length 10, diameter 50 and one row give surface 10 x 0.24504 x 1 = 2.45.
            surface = length * (diameter * 4.900884539600077 / 1000) * ((rowsCount - 1) + c);
            description = oem("РГТ ");
        }
        const double mean =
            (consumer.fieldByName(fields.supply).asFloat() + consumer.fieldByName(fields.returned).asFloat()) / 2;
        const double indoor = consumer.fieldByName(fields.indoor).asFloat();
        const double count = consumer.fieldByName(fields.count).asFloat();
        // With supply 95 and return 70 the mean is 82.5. Indoor 20 then gives 62.5 x 7.9671 -
        // 78.711 = 419.23 per unit of surface. A mean less than about 9.88 above indoor makes the
        // output negative.
        output = count * ((mean - indoor) * 7.9671 - 78.711) * surface;
        // The text uses the diameter as typed, not the parsed number. Rows 2, "50", length 10 and
        // count 3 give "РГТ 2x50x10 3шт.".
        description += roundedText(rowsCount) + "x" + storage::TrimBlanks(diameterText) + "x" +
                       storage::TrimBlanks(FormatGeneralFloat(length)) +
                       (count > 1 ? " " + roundedText(count) + oem("шт.") : std::string(" "));
    }
    consumer.edit();
    consumer.fieldByName(fields.result).setAsFloat(output);
    Field& name = consumer.fieldByName("naim_abon");
    const std::string current = storage::TrimBlanks(name.asString());
    // Only an empty name or one containing "РГТ" or "РРТ" is replaced, so a name the user typed
    // survives. A generated name on a device no longer of pipes becomes the single blank.
    bool generated = contains(current, "РГТ") || contains(current, "РРТ");
    // Comparing against the trimmed description avoids rewriting a name that already matches.
    if ((current.empty() || generated) && current != storage::TrimBlanks(description))
        name.setAsString(description);
}

void CalcHotWaterLoad(DataSet& consumer, const DataSet& commonData, const std::string& residents,
                      const std::string& norm, const std::string& result)
{
    // The data set is put into editing first because the norm field may be written just below.
    consumer.edit();
    Field& normField = consumer.fieldByName(norm);
    // A null norm is stored as 0 so the card shows 0 afterwards, not an empty field.
    if (normField.isNull())
        normField.setAsFloat(0);
    const double hot = commonData.fieldByName("r_t_gvs").asFloat();
    const double cold = commonData.fieldByName("r_t_hv").asFloat();
    const double people = consumer.fieldByName(residents).asFloat();
    double load = 0;
    // Zero or negative residents give load 0, and this also keeps pow from dividing by 0.
    if (people > 0) {
        // For 100 residents, 100^0.6169 = 17.13 and k = 3.644. With norm 105, hot 55 and cold 5
        // this gives 105 x 100 x 1e-6 / 24 x 6.044 x 50 = 0.132.
        double k = 62.432 / std::pow(people, 0.6169);
        load = normField.asFloat() * people * 0.000001 / 24 * (2.4 + k) * (hot - cold);
    }
    consumer.fieldByName(result).setAsFloat(load);
}

} // namespace tevra::cards
