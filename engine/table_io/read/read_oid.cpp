// Common data input (`READ_OID`): the scheme-wide settings of a calculation
// from the first live record of oid, with the three text settings turned into codes.
#include "engine/table_io/read/table_readers.h"
#include "engine/tables/engine_messages.h"
#include "engine/tables/field_locators.h"

namespace netcalc {
namespace {

constexpr FieldKind C = FieldKind::C;
constexpr FieldKind I = FieldKind::I;
constexpr FieldKind R = FieldKind::R;

// The slots of `field`: each setting's locator sits at its enumerator, and kInputCount is the
// array size.
enum Input {
    tNv,
    rTNv,
    rTGvs,
    rTHv,
    raznTWG,
    rTWAP,
    rTWAO,
    rSTG,
    rSTNv,
    absSher,
    godRac,
    procNorm,
    rezim,
    sposRas,
    podborEl,
    dMinSop,
    dMinDiaf,
    kInputCount
};

// Each entry pairs a slot with the field name and kind that `locateInputs` looks for. A missing or
// mistyped field makes `READ_OID` return 1.
constexpr std::array<FieldSpec, kInputCount> kInputs = inSlotOrder<Input>({
    {tNv, "T_NV", R},
    {rTNv, "R_T_NV", R},
    {rTGvs, "R_T_GVS", R},
    {rTHv, "R_T_HV", R},
    {raznTWG, "RAZN_T_W_G", R},
    {rTWAP, "R_T_W_A_P", R},
    {rTWAO, "R_T_W_A_O", R},
    {rSTG, "R_S_T_G", R},
    {rSTNv, "R_S_T_NV", R},
    {absSher, "ABS_SHER", R},
    {godRac, "GOD_RAC", I},
    {procNorm, "PROC_NORM", R},
    {rezim, "REZIM", C},
    {sposRas, "SPOS_RAS", C},
    {podborEl, "PODBOR_EL", C},
    {dMinSop, "D_MIN_SOP", R},
    {dMinDiaf, "D_MIN_DIAF", R},
});

// The text settings are cut to these lengths before they are compared with their codes.
constexpr int kRezimKept = 11;
constexpr int kSposRasKept = 2;
constexpr int kPodborElKept = 15;

// Prefix matches, with design tested first. Any other text gives kModeOther.
int16_t modeCodeOf(const std::string& rezim)
{
    if (beginsWith(rezim, text_code::kModeDesign))
        return kModeDesign;
    if (beginsWith(rezim, text_code::kModeOperation))
        return kModeOperation;
    return kModeOther;
}

} // namespace

int READ_OID(TableContext& context, CommonData& data)
{
    const TableHeader& header = context.table(TableId::oid).header;
    std::array<FLD_LOC, kInputCount> field{};
    if (locateInputs(context, header, kInputs, field) != 0)
        return 1;
    ByteFile& channel = *context.oidChannel;
    int64_t position = 0;
    // The loop stops at the first live record, because the position found is non-zero. Later
    // records are never read.
    for (int64_t r = 1; r <= header.recordCount && position == 0; ++r)
        if (isLiveRecord(channel, header.recordPosition(r)))
            position = header.recordPosition(r);
    if (position == 0)
        return 0; // cannot happen: clearing oid stopped the run without a live record
    auto real = [&](Input input) { return DBF_GETR(channel, position, field[input]); };
    data.T_NV = real(tNv);
    data.R_T_NV = real(rTNv);
    data.R_T_GVS = real(rTGvs);
    data.R_T_HV = real(rTHv);
    data.RAZN_T_W_G = real(raznTWG);
    data.R_T_W_A_P = real(rTWAP);
    data.R_T_W_A_O = real(rTWAO);
    data.R_S_T_G = real(rSTG);
    data.R_S_T_NV = real(rSTNv);
    data.D_MIN_DIAF = real(dMinDiaf);
    data.D_MIN_SOP = real(dMinSop);
    data.ABS_SHER = real(absSher);
    data.GOD_RAC = static_cast<int16_t>(DBF_GETI(channel, position, field[godRac]));
    data.PROC_NORM = real(procNorm);
    data.modeCode = modeCodeOf(textPrefix(DBF_GETC(channel, position, field[rezim]), kRezimKept));
    // 1 only when the kept prefix of `SPOS_RAS` begins with the yes code; any other text gives 0.
    data.flowCorrection =
        beginsWith(textPrefix(DBF_GETC(channel, position, field[sposRas]), kSposRasKept), text_code::kYes) ? 1 : 0;
    // Only the first character of the kept `PODBOR_EL` text is stored as the rule.
    data.elevatorRule = textPrefix(DBF_GETC(channel, position, field[podborEl]), kPodborElKept)[0];
    return 0;
}

} // namespace netcalc
