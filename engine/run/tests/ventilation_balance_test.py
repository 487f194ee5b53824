#!/usr/bin/python3
"""The heat balance of a calculated network with ventilation loads, read back
with python3-dbfread: the source's heat output equals what the consumers take
plus what the pipes lose, and every consumer's reported heat equals its flow
times the temperature drop of its water. An air heater kept at its first
rating in the later passes must still cool the water it reports heat for.

usage: ventilation_balance_test.py NETCALC NETFIXTURE DESCRIPTION
"""
import os
import subprocess
import sys
import tempfile

from dbfread import DBF

NETCALC, NETFIXTURE, DESCRIPTION = sys.argv[1:4]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def number(raw):
    return float(raw.strip())


def records(prefix, table):
    return list(DBF(prefix + table + ".dbf", raw=True))


with tempfile.TemporaryDirectory() as directory:
    prefix = os.path.join(directory, "V")
    subprocess.run([NETFIXTURE, DESCRIPTION, prefix], check=True)
    run = subprocess.run([NETCALC, prefix], cwd=directory, capture_output=True)
    check(run.returncode == 0, f"exit status {run.returncode}")
    check(records(prefix, "oid")[0]["O_ARTSET"].strip() == b"0", "error code")

    # Loads in Gcal/h, flows in t/h: heat = flow * temperature difference / 1000.
    source = records(prefix, "pos")[0]
    source_heat = number(source["TEPL_MOCSN"])
    check(abs(source_heat - number(source["SUM_RASH"]) *
              (number(source["TEMP_F"]) - number(source["TEMP_B"])) / 1000) < 0.001,
          "source heat against its flow and temperatures")

    consumer_heat = 0.0
    ventilated = 0
    for consumer in records(prefix, "pot"):
        name = consumer["NAIM"].decode("cp866").strip()
        heating, ventilation = number(consumer["N_OTOPL"]), number(consumer["N_VENT"])
        flow, drop = number(consumer["SUM_RASH"]), number(consumer["TEMP_F"]) - number(consumer["TEMP_B"])
        # temperatures carry two decimals: allow their rounding on the flow
        tolerance = flow * 0.01 / 1000 + 0.0002
        check(abs(heating + ventilation - flow * drop / 1000) <= tolerance,
              f"{name}: heat {heating + ventilation:.4f} against its water {flow * drop / 1000:.4f}")
        if ventilation > 0 and heating == 0:
            ventilated += 1
            check(abs(ventilation - number(consumer["R_VENT"]) * drop / 1000) <= tolerance,
                  f"{name}: N_VENT {ventilation} against R_VENT x (TEMP_F - TEMP_B)")
        consumer_heat += heating + ventilation
    check(ventilated == 1, "the fixture has one ventilation-only consumer")

    pipe_loss = 0.0
    for section in records(prefix, "uch"):
        for pipe in ("F_", "B_"):
            pipe_loss += abs(number(section[pipe + "RASH"]) * number(section[pipe + "RAZN_T"])) / 1000

    balance = consumer_heat + pipe_loss
    print(f"source {source_heat:.4f} Gcal/h, consumers {consumer_heat:.4f} + pipes {pipe_loss:.4f} = {balance:.4f}")
    check(abs(source_heat - balance) <= 0.001 * source_heat,
          f"heat balance: source {source_heat} against consumers and pipes {balance:.4f}")

if failures:
    sys.exit(1)
