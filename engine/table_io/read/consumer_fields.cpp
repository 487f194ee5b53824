// The input fields consumers and generalised consumers share (see consumer_fields.h).
#include "engine/table_io/read/consumer_fields.h"

namespace netcalc {

using namespace consumer_input;

namespace {

constexpr FieldKind C = FieldKind::C;
constexpr FieldKind R = FieldKind::R;

// Each spec is tagged with its `consumer_input` slot, so after locating, `fields[heatingLoad]` is
// the `NAGR_OTOPL` field whatever order the list is written in.
constexpr std::array<FieldSpec, kCount> kConsumerInputs = inSlotOrder<Input>({
    {name, "NAIM", C},
    {level, "GEO_OTM", R},
    {valve, "POLOG_ZADV", C},
    {chartName, "GRFNAIM", C},
    {heatingLoad, "NAGR_OTOPL", R},
    {heatingFlow, "RASH_OTOPL", R},
    {maxHotWaterLoad, "MAX_N_GVS", R},
    {unevenness, "KOEF_NERAV", R},
    {hotWaterFlow, "RASH_GVS", R},
    {ventilationLoad, "TEPL_N_VEN", R},
    {ventilationFlow, "RASH_VENT", R},
    {hotWaterScheme, "SHEMA_GVS", C},
    {intake, "ZABOR", C},
    {circulation, "CIRK_RASH", R},
    {headLoss, "POT_OTOPL", R},
});

} // namespace

// Returns what `locateInputs` returns for the spec table: 0, or 1 at the first failure.
int locateConsumerFields(TableContext& context, const TableHeader& header, ConsumerFields& fields)
{
    return locateInputs(context, header, kConsumerInputs, fields);
}

ConsumerLoads readConsumerLoads(const RecordFields& record, const ConsumerFields& fields)
{
    // The values go into `ConsumerLoads` by position, so this order must match its members
    // (heatingLoad, heatingFlow, maxHotWater, unevenness, hotWaterFlow, ventilationLoad,
    // ventilationFlow). Only the load and flow fields are read here; name, scheme and the others
    // are left to each reader.
    return {record.real(fields[heatingLoad]),     record.real(fields[heatingFlow]),
            record.real(fields[maxHotWaterLoad]), record.real(fields[unevenness]),
            record.real(fields[hotWaterFlow]),    record.real(fields[ventilationLoad]),
            record.real(fields[ventilationFlow])};
}

} // namespace netcalc
