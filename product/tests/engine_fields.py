"""The fields the calculation engine reads and writes, table by table, with
the kind it expects of each (C a character field, I a numeric field with 0
decimals, R a numeric field; R0 a numeric field located as R but written as
an integer, so it needs 0 decimals). Written from the engine's table
exchange, independently of product/schema."""

NODE_RESULTS = {
    "PRIZN_F": "I", "PRIZN_B": "I", "PRESS_F": "R", "PRESS_B": "R",
    "PR_NAS_F": "R", "PR_NAS_B": "R", "TEMP_F": "R", "TEMP_B": "R",
    "F_PROC": "I", "B_PROC": "I", "F_PODSOS": "I", "B_PODSOS": "I",
    "F_SCKIP": "I", "B_SCKIP": "I",
}

CHART = {p + s: "R" for p in ("NO_", "IG_", "SR_", "KT_") for s in ("T_N", "T_POD", "T_OBR")}


def pump_groups(groups):
    fields = {}
    for g in groups:
        fields.update({
            f"X{g}_KOL_R": "I", f"KAVIT_{g}": "R", f"W_PRESS_{g}": "R",
            f"X{g}_G1": "R", f"X{g}_H1": "R", f"X{g}_G2": "R", f"X{g}_H2": "R",
            f"SUM_RASH_{g}": "R", f"FACT_NAP_{g}": "R", f"MODE_{g}": "I",
        })
    return fields


def heater_inputs(stage):
    k = str(stage)
    return {
        "DVN_PDG" + k: "R", "DN_TR" + k: "R", "DVN_TR" + k: "R", "Z_TR" + k: "I",
        "FN" + k: "R", "KOEF_ZAGR" + k: "R", "NGR" + k: "I", "Z_S" + k: "I",
        "TR_PROF" + k: "C", "OPOR_VVP" + k: "C", "NAKIP" + k: "R",
    }


def heater_outputs(stage):
    k = str(stage)
    names = ["Q_", "T_SV_IN_", "T_SV_OUT_", "RASH_SV_", "SKOR_SV_", "POT_SV_",
             "T_VV_IN_", "T_VV_OUT_", "RASH_VV_", "SKOR_VV_", "POT_VV_"]
    return {n + k: "R" for n in names}


def pipe(p):
    return {
        p + "DLINA": "R", p + "POLOG": "C", p + "DIAM": "R", p + "D_N": "R", p + "STENKA": "R",
        p + "DIAF_RAS": "R", p + "DIAF_POT": "R", p + "D_DIAF": "R", p + "SUMSOPR": "R",
        p + "SPOSOB": "C", p + "GODZAKL": "I", p + "P_SHER": "R", p + "Q_NORM": "R",
        p + "NUM": "I", p + "RASH": "R", p + "SKOR": "R", p + "RAZN_T": "R", p + "POT": "R",
        p + "POT_MS": "R", p + "POT_DIAF": "R", p + "POT_UD": "R",
        p + "PROC": "I", p + "PODSOS": "I", p + "SCKIP": "I",
    }


OID = {n: "R" for n in ("T_NV", "R_T_NV", "R_T_GVS", "R_T_HV", "RAZN_T_W_G", "R_T_W_A_P",
                         "R_T_W_A_O", "R_S_T_G", "R_S_T_NV", "ABS_SHER", "PROC_NORM",
                         "D_MIN_SOP", "D_MIN_DIAF")}
OID.update({"GOD_RAC": "I", "REZIM": "C", "SPOS_RAS": "C", "PODBOR_EL": "C"})
OID.update({n: "I" for n in (
    "O_ARTSET", "O_KAM_TK", "O_KAM_POS", "O_KAM_PK", "O_KAM_POT", "O_KAM_CTP", "O_KAM_ZDV",
    "O_KAM_NAS", "O_KAM_KRD", "O_KAM_OBP", "O_KOL_U_F", "O_KOL_U_B", "O_KOL_Z_F", "O_KOL_Z_B",
    "MODE_NAS", "MODE_RD", "MODE_OPR", "MODE_UNLIM", "MODE_OPOR", "MODE_PROCH", "MODE_PODS",
    "MODE_SCKIP", "MODE_NEDOS")})

POS = {"NAIM": "C", "GEO_OTM": "R", "PRESS_IN": "R", "T_WATER": "R", "PRIZN_IST": "C",
       "SP_INF": "C", "PRESS_OUT": "R", "RASH_WATER": "R", "RASH_NOMIN": "R",
       "POT_NOMIN": "R", "SUM_RASH": "R", "TEPL_MOCSN": "R"}
POS.update(CHART, **pump_groups((1, 2, 3)), **NODE_RESULTS)

CTP = {"NAIM": "C", "GEO_OTM": "R", "RASH_NOMIN": "R", "POT_NOMIN": "R", "SUM_RASH": "R"}
CTP.update(pump_groups((1, 2, 3)), **NODE_RESULTS)

NAS = {"NAIM": "C", "GEO_OTM": "R", "NAIM_F": "C", "NAIM_B": "C",
       "SUM_RASH_F": "R", "SUM_RASH_B": "R"}
NAS.update(pump_groups((1, 2, 3, 4, 5, 6)), **NODE_RESULTS)

ZDV = {"NAIM": "C", "GEO_OTM": "R", "POLOG_ZADV": "C", "DLINA": "R", "D_N": "R",
       "STENKA": "R", "SUMSOPR": "R", "RASH_WATER": "R", "SKOR": "R"}
ZDV.update(NODE_RESULTS)

TK = {"NAIM": "C", "GEO_OTM": "R"}
TK.update(NODE_RESULTS)

KRD = {"NAIM": "C", "GEO_OTM": "R", "POD_SOPR": "C", "OBR_SOPR": "C",
       "POD_POT_N": "R", "OBR_POT_N": "R", "POD_RASH": "R", "OBR_RASH": "R",
       "SOST_R_F": "R0", "SOST_R_B": "R0", "SOST_P1_F": "R0", "SOST_P1_B": "R0",
       "SOST_P2_F": "R0", "SOST_P2_B": "R0", "PRESS_KT_F": "R", "PRESS_KT_B": "R"}
for x in ("F", "B"):
    KRD.update({"NAIM_" + x: "C", "MODE_R_" + x: "C", "PROPUSK_" + x: "R", "PRESS_R_" + x: "R",
                "PR_MIN_" + x: "R", "PR_MAX_" + x: "R", "ZONA_" + x: "R", "MAX_PR_" + x: "R",
                "TIP_R_" + x: "C"})
KRD.update(NODE_RESULTS)

UCH = {"NAIM1": "C", "NAIM2": "C"}
UCH.update(pipe("F_"), **pipe("B_"))

POT = {"NAIM": "C", "GEO_OTM": "R", "TYP_POT": "C", "POLOG_ZADV": "C", "GRFNAIM": "C",
       "NAGR_OTOPL": "R", "RASH_OTOPL": "R", "MAX_N_GVS": "R", "KOEF_NERAV": "R",
       "RASH_GVS": "R", "TEPL_N_VEN": "R", "RASH_VENT": "R", "SHEMA_GVS": "C", "SOPR_AB": "C",
       "POT_OTOPL": "R", "CIRK_RASH": "R", "ZABOR": "C", "SHEMA_OTOP": "C", "KOEF_SMES": "R",
       "RASH_MSOR": "R", "KT_T_P_AR": "R", "T_VN": "R", "KOEF_PR_G": "R",
       "PROC_N_PR": "R", "VYSOTA": "R", "POT_VENT": "R", "POT_GVS": "R",
       "N_OTOPL": "R", "R_OTOPL": "R", "R_OTOPL_R": "R", "R_GVS": "R", "N_VENT": "R",
       "R_VENT": "R", "SUM_RASH": "R", "KOL_D_OT": "I", "DIAM_D_OT": "R", "KOL_D_GVS": "I",
       "DIAM_D_GVS": "R", "KOL_D_VEN": "I", "DIAM_D_VEN": "R", "DIAM_SOPLO": "R",
       "POT_ELEV": "R", "NOM_ELEV": "R0", "POT_D_OTOP": "R", "POT_D_VEN": "R",
       "POT_D_GVS": "R", "OPR_CIRK": "I", "UNLIM_PROC": "I", "OPOR_SYS": "I",
       "NEDOS_NAP": "I", "NAME_CTP": "C", "T_OUT_OV": "R", "R_OUT_OV": "R"}
POT.update(CHART, **NODE_RESULTS)
for stage in (0, 1, 2):
    POT.update(heater_inputs(stage), **heater_outputs(stage))

OBP = {"NAIM": "C", "GEO_OTM": "R", "POLOG_ZADV": "C", "GRFNAIM": "C", "NAGR_OTOPL": "R",
       "RASH_OTOPL": "R", "MAX_N_GVS": "R", "KOEF_NERAV": "R", "RASH_GVS": "R",
       "TEPL_N_VEN": "R", "RASH_VENT": "R", "SHEMA_GVS": "C", "ZABOR": "C", "CIRK_RASH": "R",
       "POT_OTOPL": "R", "PROC_N_PR": "R", "VYSOTA": "R",
       "N_OTOPL": "R", "R_OTOPL": "R", "R_GVS": "R", "N_VENT": "R", "R_VENT": "R",
       "SUM_RASH": "R", "KOL_D_OT": "I", "DIAM_D_OT": "R", "POT_D_OTOP": "R",
       "OPR_CIRK": "I", "UNLIM_PROC": "I", "OPOR_SYS": "I", "NEDOS_NAP": "I"}
OBP.update(CHART, **NODE_RESULTS)

ENGINE_FIELDS = {"oid": OID, "pos": POS, "ctp": CTP, "zdv": ZDV, "tk": TK, "pot": POT,
                 "nas": NAS, "krd": KRD, "uch": UCH, "obp": OBP}

# The configuration keys whose _Min/_Max pair the cards read.
CONFIG_KEYS = [
    "Tt", "Tro", "Trv", "rtvg", "tpvr", "rtg", "rth", "rtvvp", "rtvvo", "U_As", "Godr",  # common data
    "Gotm", "TPvt", "R_Nom", "P_Nom", "PVyh", "PVyh1",                                  # source
    "Prd",                                                                             # regulator
    "Pvo", "Tno", "Rvo", "Vys", "Tnv", "Rvv", "K_Ner", "Rvg", "Cirk", "Tnmg",            # consumers
    "Zagr", "Nakip", "Pvv", "Pvg",
    "U_Dl", "P_Tepl", "U_Gz", "P_Sher",                                                # section
    "U_Komp", "U_Otv", "U_Tso", "U_Tsp", "U_Tdo", "U_Tdp", "U_Tvp", "U_R", "U_S", "U_Gr",  # local resistances
    "z_p",                                                                             # plate heater
]


def accepts(kind, field_type, decimals):
    """The engine's type check of a located field (dbfread field)."""
    if kind == "C":
        return field_type == "C"
    if kind == "I" or kind == "R0":
        return field_type == "N" and decimals == 0
    return field_type == "N"
