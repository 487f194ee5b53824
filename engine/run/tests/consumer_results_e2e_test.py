#!/usr/bin/python3
"""netcalc end to end on the demo network with a generalised consumer added,
in the design mode: the consumer and generalised-consumer results read back
with python3-dbfread are checked against relations worked out here from the
tables alone (flows, resistance, findings, orifices 10 sqrt(G / sqrt(h)),
sized elevator nozzles 9.6 (G^2 / dH)^(1/4)), and a run with flow correction
ends within its 17 steps; every run's node balance (node_balance.py).

    consumer_results_e2e_test.py NETCALC NETFIXTURE DEMO_NET
"""
import math
import pathlib
import re
import subprocess
import sys
import tempfile

from dbfread import DBF

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from node_balance import check_invariants  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def num(record, field):
    text = record[field].decode("cp866").strip()
    if not text or "N" in text or "*" in text:
        return None
    return float(text)


def text(record, field):
    return record[field].decode("cp866").strip()


GENERAL = """
defaults general POLOG_ZADV=Открыта chart=150-70 VYSOTA=20 PROC_N_PR=60 POT_OTOPL=4
general Квартал GEO_OTM=124 NAGR_OTOPL=0.8 TEPL_N_VEN=0.1 MAX_N_GVS=0.3 KOEF_NERAV=2.4 SHEMA_GVS=Закрытая
section ТК-4 Квартал DLINA=80 pipe=133x4 SUMSOPR=3 GODZAKL=1995 F_Q_NORM=5000 B_Q_NORM=3000 \\
        POLOG=Открыта NAL=Нет SPOSOB=Канальный P_SHER=0.01 P_TEPLO=1 TYPE_UCH=Магистральный
"""


def run(netcalc, netfixture, description, directory):
    directory.mkdir()
    (directory / "net.net").write_text(description, encoding="utf-8")
    subprocess.run([netfixture, str(directory / "net.net"), str(directory / "T")], check=True)
    done = subprocess.run([netcalc, str(directory / "T")], cwd=directory, capture_output=True)
    check(done.returncode == 0, f"{directory.name}: netcalc exit status {done.returncode}")
    oid = next(iter(DBF(str(directory / "Toid.dbf"), raw=True)))
    check(text(oid, "O_ARTSET") == "0", f"{directory.name}: O_ARTSET {text(oid, 'O_ARTSET')}")
    for failure in check_invariants(str(directory / "T"), directory.name):
        check(False, failure)
    return directory / "T"


def check_consumer(r, common):
    name = text(r, "NAIM")
    if text(r, "PRIZN_F") != "0" or text(r, "PRIZN_B") != "0":
        check(text(r, "SOPR_AB") == "Нет", f"{name}: SOPR_AB of an uncalculated consumer")
        return
    go, gv, gh = num(r, "R_OTOPL"), num(r, "R_VENT"), num(r, "R_GVS")
    check(None not in (go, gv, gh), f"{name}: flows missing")
    check(abs(num(r, "SUM_RASH") - (go + gv + gh)) < 0.003, f"{name}: SUM_RASH is not the sum of the flows")
    dh = num(r, "PRESS_F") - num(r, "PRESS_B")
    p = num(r, "PRESS_B") - num(r, "GEO_OTM")
    if go > 0:
        s = float(text(r, "SOPR_AB"))
        check(abs(s - dh / go ** 2) <= 5e-3 * s, f"{name}: SOPR_AB {s} against dH / G^2 {dh / go ** 2}")
    scheme = text(r, "SHEMA_OTOP")
    dependent = not scheme.startswith("Незав")
    check(num(r, "OPR_CIRK") == (1 if dh < 0 else 0), f"{name}: OPR_CIRK")
    if go != 0 and dependent:
        check(num(r, "UNLIM_PROC") == (1 if p > num(r, "PROC_N_PR") else 0), f"{name}: UNLIM_PROC")
        check(num(r, "OPOR_SYS") == (1 if num(r, "VYSOTA") + 5 > p else 0), f"{name}: OPOR_SYS")
    else:
        check(num(r, "UNLIM_PROC") == 0 and num(r, "OPOR_SYS") == 0, f"{name}: pressure findings of {scheme}")
    heating_loss = 0.0
    if scheme.startswith("Элеватор") and num(r, "KOEF_SMES") > 0 and go > 0:
        number, nozzle, loss = num(r, "NOM_ELEV"), num(r, "DIAM_SOPLO"), num(r, "POT_ELEV")
        check(number is not None and 1 <= number <= 7, f"{name}: NOM_ELEV {number}")
        check(nozzle is not None and loss is not None, f"{name}: nozzle missing")
        heating_loss = loss
        if common["PODBOR_EL"].startswith("Р"):
            # the sized nozzle takes the available head: d = 9.6 (G^2 / dH)^(1/4)
            expected = max(9.6 * (go ** 2 / dh) ** 0.25, num(common["oid"], "D_MIN_SOP"))
            check(abs(nozzle - expected) < 0.06, f"{name}: nozzle {nozzle}, by hand {expected:.3f}")
            check(abs(loss - (9.6 / expected) ** 4 * go ** 2) < 0.01 + 1e-3 * loss, f"{name}: nozzle loss {loss}")
    elif scheme.startswith(("Незав", "Непос")) and go > 0:
        heating_loss = go ** 2 * num(r, "POT_OTOPL") / num(r, "R_OTOPL_R") ** 2
    count, diameter, share = num(r, "KOL_D_OT"), num(r, "DIAM_D_OT"), num(r, "POT_D_OTOP")
    if count is not None:
        # each orifice takes its share of the excess: d = 10 sqrt(G / sqrt(h))
        check(abs(count * share - (dh - heating_loss)) < 0.02 * count + 0.01, f"{name}: orifices take the excess")
        check(abs(diameter - 10 * math.sqrt(go / math.sqrt(share))) < 0.06 + 0.01 * diameter,
              f"{name}: orifice diameter {diameter}")
        check(diameter > num(common["oid"], "D_MIN_DIAF"), f"{name}: orifice not above the least diameter")
    shortage = dh - max(heating_loss, num(r, "POT_VENT") if gv else 0.0) < -0.1
    check(num(r, "NEDOS_NAP") == (1 if shortage else 0), f"{name}: NEDOS_NAP")


def check_general(r, common):
    name = text(r, "NAIM")
    check(text(r, "PRIZN_F") == "0" and text(r, "PRIZN_B") == "0", f"{name}: not calculated")
    go, gv, gh = num(r, "R_OTOPL"), num(r, "R_VENT"), num(r, "R_GVS")
    check(num(r, "N_OTOPL") == 0 and num(r, "N_VENT") == 0, f"{name}: N_OTOPL and N_VENT are 0")
    total = go + gv + gh
    check(abs(num(r, "SUM_RASH") - total) < 0.003, f"{name}: SUM_RASH")
    dh = num(r, "PRESS_F") - num(r, "PRESS_B")
    loss = num(r, "POT_OTOPL")
    check(num(r, "OPR_CIRK") == (1 if dh < 0 else 0), f"{name}: OPR_CIRK")
    check(num(r, "NEDOS_NAP") == (1 if 0 <= dh < loss else 0), f"{name}: NEDOS_NAP")
    for field in ("UNLIM_PROC", "OPOR_SYS"):
        check(num(r, field) in (0, 1), f"{name}: {field}")
    if dh > loss:
        count, diameter, share = num(r, "KOL_D_OT"), num(r, "DIAM_D_OT"), num(r, "POT_D_OTOP")
        check(count is not None, f"{name}: no orifice for {dh - loss:.2f} m of excess")
        if count is not None:
            check(abs(count * share - (dh - loss)) < 0.02 * count + 0.01, f"{name}: orifices take the excess")
            check(abs(diameter - 10 * math.sqrt(total / math.sqrt(share))) < 0.06 + 0.01 * diameter,
                  f"{name}: orifice diameter")


def main():
    netcalc, netfixture, demo = sys.argv[1:4]
    base = pathlib.Path(demo).read_text(encoding="utf-8") + GENERAL
    with tempfile.TemporaryDirectory() as temporary:
        root = pathlib.Path(temporary)
        variants = {
            "standard": base,
            "sized": base.replace("PODBOR_EL=Оптимальный", "PODBOR_EL=Расчетный"),
        }
        for label, description in variants.items():
            prefix = run(netcalc, netfixture, description, root / label)
            oid = next(iter(DBF(str(prefix) + "oid.dbf", raw=True)))
            common = {"PODBOR_EL": text(oid, "PODBOR_EL"), "oid": oid}
            consumers = list(DBF(str(prefix) + "pot.dbf", raw=True))
            for record in consumers:
                check_consumer(record, common)
            for record in DBF(str(prefix) + "obp.dbf", raw=True):
                check_general(record, common)
            findings = sum(int(num(r, "NEDOS_NAP") or 0) for r in consumers)
            print(f"done: {label} elevators, {len(consumers)} consumers, {findings} with a shortage of head")

        corrected = run(netcalc, netfixture, base.replace("SPOS_RAS=Нет", "SPOS_RAS=Да"), root / "corrected")
        log = (corrected.parent / "protocol").read_bytes().decode("cp866")
        steps = re.findall(r"Шаг\s+(\d+) nall=\s*(\d+) ngood=\s*(\d+)", log)
        check(1 <= len(steps) <= 17, f"flow correction made {len(steps)} steps")
        if steps:
            step, nall, ngood = map(int, steps[-1])
            check(ngood >= nall or step == 16, f"flow correction ended unsettled at step {step}")
        print(f"done: flow correction in {len(steps)} steps")
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
