// The 23 output fields of the common-data table oid and the values the run
// stores in them at its finish (`WRITE_OID`).
#pragma once

#include "engine/tables/table_context.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace netcalc {

inline constexpr int kOidOutputCount = 23;

// In the order `WRITE_OID` locates and writes them (and `CLEAR_OID` clears them).
inline constexpr std::array<std::string_view, kOidOutputCount> kOidOutputNames = {
    "O_ARTSET",  "O_KAM_TK",   "O_KAM_POS", "O_KAM_PK",   "O_KAM_POT", "O_KAM_CTP",  "O_KAM_ZDV", "O_KAM_NAS",
    "O_KAM_KRD", "O_KAM_OBP",  "O_KOL_U_F", "O_KOL_U_B",  "O_KOL_Z_F", "O_KOL_Z_B",  "MODE_NAS",  "MODE_RD",
    "MODE_OPR",  "MODE_UNLIM", "MODE_OPOR", "MODE_PROCH", "MODE_PODS", "MODE_SCKIP", "MODE_NEDOS"};

// The run's counts and findings, in the order of `kOidOutputNames` after `O_ARTSET`.
struct RunStatistics {
    int16_t O_KAM_TK = 0;
    int16_t O_KAM_POS = 0;
    int16_t O_KAM_PK = 0;
    int16_t O_KAM_POT = 0;
    int16_t O_KAM_CTP = 0;
    int16_t O_KAM_ZDV = 0;
    int16_t O_KAM_NAS = 0;
    int16_t O_KAM_KRD = 0;
    int16_t O_KAM_OBP = 0;
    int16_t O_KOL_U_F = 0;
    int16_t O_KOL_U_B = 0;
    int16_t O_KOL_Z_F = 0;
    int16_t O_KOL_Z_B = 0;
    int16_t MODE_NAS = 0;
    int16_t MODE_RD = 0;
    int16_t MODE_OPR = 0;
    int16_t MODE_UNLIM = 0;
    int16_t MODE_OPOR = 0;
    int16_t MODE_PROCH = 0;
    int16_t MODE_PODS = 0;
    int16_t MODE_SCKIP = 0;
    int16_t MODE_NEDOS = 0;

    std::array<int16_t, kOidOutputCount - 1> inWriteOrder() const;
};

// Writes `IERR` into `O_ARTSET` of the first live oid record and, when it
// is 0, the 22 statistics. A locator failure writes nothing further.
void WRITE_OID(TableContext& context, int16_t errorCode, const RunStatistics& statistics);

} // namespace netcalc
