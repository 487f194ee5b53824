#!/usr/bin/python3
"""Benchmark of netcalc on whole table sets (a timed script, not a test).

    netcalc_benchmark.py [--build DIR] [--runs N] [--profile]

Times the whole process (start to exit) on
  1. the demo network (product/demo/demo.net), also with the least orifice
     diameter D_MIN_DIAF 9999.9 mm (orifice counts of 10^11 to 10^14), and
  2. the largest network the engine's work pools accept: a chain of chambers,
     each with one consumer, built from the demo's common data, chart, source
     and defaults, made as long as the pools allow (found by bisection on the
     error code that netcalc stores in O_ARTSET: 8 means refused),
and the start-up alone (netcalc on a prefix without tables, which ends at the
first file open). Every run starts from a fresh copy of the table set; the
copy is not timed. Prints the median and the spread of N runs (default 9).
With --profile, runs each network once under valgrind --tool=callgrind and
prints the functions that take most of the instructions.
"""
import argparse
import math
import os
import pathlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from dbfread import DBF

ROOT = pathlib.Path(__file__).resolve().parents[2]


def calculation_tables():
    """The suffixes of the ten calculation tables, from the one list the
    programs are built with (platform/dbf/include/tevra/dbf/calculation_tables.h)."""
    header = ROOT / "platform" / "dbf" / "include" / "tevra" / "dbf" / "calculation_tables.h"
    listed = re.search(r"kCalculationTableSuffixes = \{([^}]*)\}", header.read_text(encoding="utf-8"))
    return tuple(re.findall(r'"([^"]+)"', listed.group(1)))


TABLES = calculation_tables()


def table_file(prefix, suffix):
    """The file of the calculation table `suffix` of the set at `prefix`; a
    suffix the one list does not hold is refused."""
    if suffix not in TABLES:
        raise ValueError(f"{suffix!r} is none of the calculation tables {TABLES}")
    return f"{prefix}{suffix}.dbf"


def header_statements(demo_text):
    """The demo's statements other than objects and sections, continuation lines joined."""
    keep = ("scheme", "common", "chart", "source", "defaults")
    out, current = [], ""
    for line in demo_text.splitlines():
        current += line
        if line.endswith("\\"):
            current = current[:-1] + " "
            continue
        if current.split(" ", 1)[0] in keep:
            out.append(current)
        current = ""
    return out


def chain_network(demo_text, chambers):
    """Source -> chamber 1 -> ... -> chamber n, one consumer at every chamber."""
    lines = header_statements(demo_text)
    loads = ["NAGR_OTOPL=0.30 SHEMA_OTOP=Элеватор.",
             "NAGR_OTOPL=0.40 SHEMA_OTOP=Независ. RASH_MSOR=16 MAX_N_GVS=0.15 SHEMA_GVS=Парал.",
             "NAGR_OTOPL=0.25 SHEMA_OTOP=Непосред. TEPL_N_VEN=0.05"]
    for i in range(1, chambers + 1):
        lines.append(f"node К{i} GEO_OTM={120 + i % 7}")
        lines.append(f"consumer П{i} GEO_OTM={121 + i % 7} VYSOTA=15 {loads[i % len(loads)]}")
    previous = "Котельная"
    for i in range(1, chambers + 1):
        lines.append(f"section {previous} К{i} DLINA=150 pipe=273x7 SUMSOPR=3 GODZAKL=1990 F_Q_NORM=14000 B_Q_NORM=9000")
        lines.append(f"section К{i} П{i} DLINA=40 pipe=89x4 SUMSOPR=2 GODZAKL=1995 F_Q_NORM=1800 B_Q_NORM=1200")
        previous = f"К{i}"
    return "\n".join(lines) + "\n"


def grid_network(demo_text, chambers):
    """Chambers in rows of ceil(sqrt(n)), each joined to its left and upper
    neighbours (a mesh of loops), the source at the first, one consumer at
    every chamber."""
    width = math.isqrt(chambers - 1) + 1 if chambers > 1 else 1
    lines = chain_network(demo_text, chambers).splitlines()
    lines = [line for line in lines if not line.startswith("section ")]
    main = "DLINA=150 pipe=273x7 SUMSOPR=3 GODZAKL=1990 F_Q_NORM=14000 B_Q_NORM=9000"
    lines.append(f"section Котельная К1 {main}")
    for i in range(1, chambers + 1):
        if i > 1 and (i - 1) % width != 0:
            lines.append(f"section К{i - 1} К{i} {main}")
        if i > width:
            lines.append(f"section К{i - width} К{i} {main}")
        lines.append(f"section К{i} П{i} DLINA=40 pipe=89x4 SUMSOPR=2 GODZAKL=1995 F_Q_NORM=1800 B_Q_NORM=1200")
    return "\n".join(lines) + "\n"


def ring_network(demo_text, chambers):
    """Source -> chamber 1, and chambers 1 ... n in a ring back to chamber 1,
    one consumer at every chamber."""
    lines = [line for line in chain_network(demo_text, chambers).splitlines() if not line.startswith("section ")]
    main = "DLINA=150 pipe=273x7 SUMSOPR=3 GODZAKL=1990 F_Q_NORM=14000 B_Q_NORM=9000"
    lines.append(f"section Котельная К1 {main}")
    for i in range(1, chambers + 1):
        lines.append(f"section К{i} К{i % chambers + 1} {main}")
        lines.append(f"section К{i} П{i} DLINA=40 pipe=89x4 SUMSOPR=2 GODZAKL=1995 F_Q_NORM=1800 B_Q_NORM=1200")
    return "\n".join(lines) + "\n"


def ladder_network(demo_text, chambers):
    """Two rails of chambers (odd and even numbers) joined at every step by a
    rung, the source at the first rail's first chamber, one consumer at every
    chamber."""
    lines = [line for line in chain_network(demo_text, chambers).splitlines() if not line.startswith("section ")]
    main = "DLINA=150 pipe=273x7 SUMSOPR=3 GODZAKL=1990 F_Q_NORM=14000 B_Q_NORM=9000"
    lines.append(f"section Котельная К1 {main}")
    for i in range(1, chambers + 1):
        if i + 2 <= chambers:
            lines.append(f"section К{i} К{i + 2} {main}")
        if i % 2 == 1 and i + 1 <= chambers:
            lines.append(f"section К{i} К{i + 1} {main}")
        lines.append(f"section К{i} П{i} DLINA=40 pipe=89x4 SUMSOPR=2 GODZAKL=1995 F_Q_NORM=1800 B_Q_NORM=1200")
    return "\n".join(lines) + "\n"


def write_tables(build, description_text, directory, prefix="NET"):
    directory.mkdir(parents=True, exist_ok=True)
    description = directory / "network.net"
    description.write_text(description_text, encoding="utf-8")
    subprocess.run([str(build / "bin" / "netfixture"), str(description), str(directory / prefix)], check=True)
    return directory / prefix


def fresh_copy(template, work):
    if work.exists():
        shutil.rmtree(work)
    work.mkdir(parents=True)
    for path in template.parent.glob(template.name + "*"):
        shutil.copy(path, work / path.name)
    return work / template.name


def run_netcalc(build, prefix, cwd):
    start = time.perf_counter()
    done = subprocess.run([str(build / "bin" / "netcalc"), str(prefix)], cwd=cwd,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start, done.returncode


def error_code(prefix):
    for record in DBF(table_file(prefix, "oid"), encoding="cp866", raw=True):
        text = record["O_ARTSET"].strip()
        return int(text) if text.isdigit() else None
    return None


def timed_runs(build, template, scratch, runs):
    times = []
    for _ in range(runs):
        prefix = fresh_copy(template, scratch)
        seconds, status = run_netcalc(build, prefix, scratch)
        if status != 0:
            sys.exit(f"netcalc failed with status {status} on {template}")
        times.append(seconds)
    return times


def largest_accepted(build, demo_text, scratch, network=chain_network):
    """The most chambers of a network shape (`chain_network`, `grid_network`)
    whose run is not refused by the pools (error code 8)."""
    def accepted(n):
        template = write_tables(build, network(demo_text, n), scratch / f"{network.__name__}{n}")
        prefix = fresh_copy(template, scratch / "probe")
        run_netcalc(build, prefix, scratch / "probe")
        return error_code(prefix) != 8, template
    low, high = 1, 2
    while accepted(high)[0]:
        low, high = high, high * 2
    while high - low > 1:
        middle = (low + high) // 2
        if accepted(middle)[0]:
            low = middle
        else:
            high = middle
    return low, accepted(low)[1]


def describe(name, times, objects):
    median = statistics.median(times)
    print(f"{name}: {objects}; median {median * 1000:.2f} ms over {len(times)} runs "
          f"(min {min(times) * 1000:.2f}, max {max(times) * 1000:.2f})")
    return median


def profile(build, template, scratch, top=12):
    """Prints the functions with the most instructions; returns the total."""
    if shutil.which("valgrind") is None:
        print("  (valgrind is not installed: apt-get install valgrind for the breakdown)")
        return None
    if template:
        prefix = fresh_copy(template, scratch)
    else:
        scratch.mkdir(parents=True, exist_ok=True)
        prefix = scratch / "NONE"
    out = scratch / "callgrind.out"
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                    str(build / "bin" / "netcalc"), str(prefix)], cwd=scratch,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    annotated = subprocess.run(["callgrind_annotate", "--inclusive=no", str(out)],
                               capture_output=True, text=True).stdout
    total = re.search(r"([\d,]+) \(100\.0%\)\s+PROGRAM TOTALS", annotated)
    if total:
        print(f"  instructions in all: {total.group(1)}")
    if top == 0:
        return int(total.group(1).replace(",", "")) if total else None
    shown = 0
    for line in annotated.splitlines():
        match = re.match(r"\s*([\d,]+) \(\s*([\d.]+)%\)\s+(\S.*)", line)
        if match and "PROGRAM TOTALS" not in line:
            print(f"  {match.group(2):>5}%  {match.group(3)[:110]}")
            shown += 1
            if shown == top:
                break
    return int(total.group(1).replace(",", "")) if total else None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--profile", action="store_true")
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    demo_text = (ROOT / "product" / "demo" / "demo.net").read_text(encoding="utf-8")
    with tempfile.TemporaryDirectory() as temporary:
        scratch = pathlib.Path(temporary)
        empty = scratch / "empty"
        empty.mkdir()
        startup = [run_netcalc(build, empty / "NONE", empty)[0] for _ in range(args.runs)]
        startup_median = describe("start-up only (no tables)", startup, "netcalc up to its first file open")

        demo = write_tables(build, demo_text, scratch / "demo", "DEMO")
        demo_median = describe("demo network", timed_runs(build, demo, scratch / "run", args.runs),
                               "1 source, 5 chambers, 12 consumers, 17 sections")
        wide_text = demo_text.replace("D_MIN_DIAF=3 ", "D_MIN_DIAF=9999.9 ")
        wide = write_tables(build, wide_text, scratch / "demo_wide_orifices", "DEMO")
        describe("demo network, D_MIN_DIAF 9999.9", timed_runs(build, wide, scratch / "run", args.runs),
                 "orifice counts of 10^11 to 10^14")
        chambers, largest = largest_accepted(build, demo_text, scratch)
        large_median = describe("largest network the pools accept",
                                timed_runs(build, largest, scratch / "run", args.runs),
                                f"1 source, {chambers} chambers, {chambers} consumers, {2 * chambers} sections")
        for name, median in (("demo", demo_median), ("largest", large_median)):
            print(f"start-up share of the {name} run: {100 * startup_median / median:.0f} %")
        if args.profile:
            print("callgrind, start-up only (no tables):")
            startup_instructions = profile(build, None, scratch / "profile", top=0)
            for name, template in (("demo network", demo), ("largest network", largest)):
                print(f"callgrind breakdown, {name} (self instructions per function):")
                total = profile(build, template, scratch / "profile")
                if total and startup_instructions:
                    print(f"  start-up share of the instructions: {100 * startup_instructions / total:.0f} %")


if __name__ == "__main__":
    main()
