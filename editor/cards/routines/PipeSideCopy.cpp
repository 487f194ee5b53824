// The copy between the two pipes of a section.
#include "editor/cards/routines/PipeSideCopy.h"

#include <utility>

namespace tevra::cards {

namespace {

// Target stem <- source stem: fittings that face the other way on the other pipe.
constexpr std::pair<const char*, const char*> kCrossedFields[] = {
    {"Sugen", "Rasch"},     {"Rasch", "Sugen"},     {"tr_vst_v", "tr_vst"}, {"tr_vst", "tr_vst_v"},
    {"to_proh", "ts_proh"}, {"ts_proh", "to_proh"}, {"to_otvl", "ts_otvl"}, {"ts_otvl", "to_otvl"},
};

// Each stem is copied to the same stem under the other prefix: with "F_" to "B_", "B_dlina" takes
// "F_dlina".
constexpr const char* kStraightFields[] = {
    "dlina",    "diam",     "nal",      "polog",    "zadv",     "v_kos",    "v_vert",   "obr_kl",   "obr_kl_z",
    "kran",     "komp_sal", "komp_p",   "otv_s_3d", "otv_s_4d", "otv_g_d",  "otv_g_3d", "otv_g_4d", "otv_1_60",
    "otv_1_45", "otv_1_30", "otv_2_90", "otv_3_90", "griaz",    "dopsopr",  "sposob",   "godzakl",  "p_sher",
    "komp_lin", "komp_sil", "p_teplo",  "d_diaf",   "diaf_ras", "diaf_pot", "komp_s_2", "komp_l_r", "filtr_m",
    "vodom",    "naim_d",   "d_n",      "stenka",   "IZOL_OSN", "IZOL_POK", "IZOL_KOR", "P_N_GAZ",  "P_P_GAZ",
    "P_N_G_V",  "P_P_G_V",  "P_N_KAN",  "P_P_KAN",  "P_N_K_D",  "P_P_K_D",  "P_N_EL",   "P_P_EL",   "P_N_VOD",
    "P_P_VOD",  "P_N_TEL",  "P_P_TEL",
};
// Compilation fails if a stem is added or removed without updating this count.
static_assert(std::size(kStraightFields) == 57);

} // namespace

void CopyPipeSideFields(DataSet& section, const std::string& sourcePrefix, const std::string& targetPrefix)
{
    // The data set is put into editing before any write and is left editing for the card to post.
    section.edit();
    auto copy = [&](const std::string& target, const std::string& source) {
        // The whole value is copied, nulls included. Only source-prefixed fields are read and only
        // target-prefixed ones written, so with different prefixes the swapped pairs do not
        // disturb each other: "B_Sugen" takes "F_Rasch" and "B_Rasch" takes "F_Sugen".
        section.fieldByName(targetPrefix + target).setValue(section.fieldByName(sourcePrefix + source).value());
    };
    for (const auto& [target, source] : kCrossedFields)
        copy(target, source);
    for (const char* stem : kStraightFields)
        copy(stem, stem);
}

} // namespace tevra::cards
