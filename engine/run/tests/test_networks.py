"""Test networks with one simplified source, written as the fixture builder's
network descriptions: the common data, the chart and the object defaults the
engine's script tests share, and a small class for chambers, consumers,
sections and other objects."""

# Common data, chart and object defaults shared by the fixtures.
HEADER = """
common REZIM=Расчетный SPOS_RAS=Нет PODBOR_EL=Оптимальный T_NV=-26 R_T_NV=-26 \\
       R_S_T_NV=3.8 RAZN_T_W_G=5 R_S_T_G=5 R_T_GVS=60 R_T_HV=5 R_T_W_A_P=90 R_T_W_A_O=50 \\
       D_MIN_SOP=3 D_MIN_DIAF=3 ABS_SHER=0.5 GOD_RAC=2026 PROC_NORM=160
chart 150-70  8 70 35   2 70 41.7   -14 117.1 58.9   -26 150 70
defaults consumer POLOG_ZADV=Открыта chart=150-70 T_VN=20 VYSOTA=15 PROC_N_PR=60 \\
       SOPR_AB=Нет POT_OTOPL=1.5 KT_T_P_AR=95 SHEMA_OTOP=Непосред. SHEMA_GVS=Нет
defaults section POLOG=Открыта NAL=Нет SPOSOB=Канальный P_SHER=0.01 P_TEPLO=1 \\
       GODZAKL=2026 F_Q_NORM=0 B_Q_NORM=0
"""
SOURCE_LEVEL, OUTLET, INLET = 100.0, 65.0, 25.0


class Network:
    """Chambers, consumers and sections of a test network with one source."""

    def __init__(self, name):
        self.name = name
        self.nodes = []        # chambers
        self.consumers = {}    # name -> heating load, Gcal/h
        self.sections = []     # (from, to, outer, wall, length, zeta)
        self.extra = []
        self.before_source = []  # objects read before the main source
        self.jumpers = {}        # name -> (outer, wall, length, zeta): a pipe from supply to return
        self.source = None       # the main source's fields after its level; None: given by its heads

    def description(self):
        source = self.source or (f"PRIZN_IST=Основ. SP_INF=Упрощ. PRESS_OUT={OUTLET} PRESS_IN={INLET} "
                                 "T_WATER=5 chart=150-70")
        lines = [HEADER, *self.before_source, f"source ИСТ GEO_OTM={SOURCE_LEVEL} {source}"]
        lines += [f"node {n} GEO_OTM={SOURCE_LEVEL}" for n in self.nodes]
        lines += [f"jumper {j} GEO_OTM={SOURCE_LEVEL} POLOG_ZADV=Открыта DLINA={length} pipe={outer}x{wall} "
                  f"SUMSOPR={zeta}" for j, (outer, wall, length, zeta) in self.jumpers.items()]
        lines += [f"consumer {c} GEO_OTM={SOURCE_LEVEL} NAGR_OTOPL={q}" for c, q in self.consumers.items()]
        for a, b, outer, wall, length, zeta, *more in self.sections:
            lines.append(f"section {a} {b} DLINA={length} pipe={outer}x{wall} SUMSOPR={zeta} {' '.join(more)}")
        return "\n".join(lines + self.extra) + "\n"
