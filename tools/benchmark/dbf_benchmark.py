#!/usr/bin/python3
"""The table engine against python3-dbfread (a timed script, not a test).

    dbf_benchmark.py [--build DIR] [--runs N]

Writes a table of 20 000 records x 30 fields (the layout of the engine's own
benchmark: two 20-byte and one 10-byte character fields, a status and 26
numbers) with dbfutil, then, N times in turn on the same file:
  - the engine's dump (BM_DumpRecords of build/bench/dbf_benchmark: every
    record in natural order read a block of records at a time through
    RecordScan, the path every visit of a whole table takes, every field
    copied out as raw bytes), and
  - python3-dbfread iterating the same file with raw=True (every field as
    raw bytes, the same work) and with its default decoding.
Prints the medians and the median of the paired ratios engine / dbfread; the
goal is at most 0.5 against the raw iteration. Then runs BM_Seek20000 (20 000
keyed seeks in a 20 000-record tag) and prints the time per seek; the goal is
at most 5 microseconds. The load average is printed with the figures, since
the machine may be shared.
"""
import argparse
import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

from dbfread import DBF

ROOT = pathlib.Path(__file__).resolve().parents[2]
RECORDS = 20000


def field_specs():
    specs = ["ENTITYID:C:20", "SHAPEID:C:20", "STATUS:N:2", "NAIM:C:10"]
    specs += [f"VALUE{i}:N:10:3" for i in range(26)]
    return specs


def rows():
    for i in range(RECORDS):
        values = [str(20260000000000 + i * 7919 % 1000003), "1", str(i % 4), f"N{i % 5000}"]
        values += [f"{i * 0.001 * f:.3f}" for f in range(4, 30)]
        yield "\t".join(values)


def make_table(build, directory):
    name = directory / "dump"
    dbfutil = str(build / "bin" / "dbfutil")
    subprocess.run([dbfutil, "create", str(name), *field_specs()], check=True)
    subprocess.run([dbfutil, "append", str(name)], input="\n".join(rows()) + "\n", text=True, check=True)
    return pathlib.Path(str(name) + ".dbf")


def engine_run(build, benchmark_filter, environment=None):
    """One run of the engine's benchmark; its JSON entry for the filter."""
    result = subprocess.run([str(build / "bench" / "dbf_benchmark"), f"--benchmark_filter={benchmark_filter}",
                             "--benchmark_format=json"], capture_output=True, text=True, check=True,
                            env={**os.environ, **(environment or {})})
    entries = json.loads(result.stdout)["benchmarks"]
    if not entries or entries[0].get("error_occurred"):
        sys.exit(f"dbf_benchmark: {benchmark_filter} did not run: {entries}")
    return entries[0]


def seconds(entry, key="real_time"):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[entry["time_unit"]]
    return entry[key] * scale


def dbfread_pass(path, raw):
    start = time.perf_counter()
    count = 0
    for record in DBF(str(path), encoding="cp866", raw=raw):
        count += len(record)
    elapsed = time.perf_counter() - start
    if count != RECORDS * 30:
        sys.exit(f"dbfread read {count} fields, not {RECORDS * 30}")
    return elapsed


def load():
    return " ".join(f"{value:.2f}" for value in os.getloadavg())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--runs", type=int, default=9)
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    print(f"load average at the start: {load()} ({os.cpu_count()} cores)")
    with tempfile.TemporaryDirectory() as temporary:
        path = make_table(build, pathlib.Path(temporary))
        environment = {"TEVRA_DBF_DUMP_FILE": str(path)}
        engine, engine_cpu, raw, decoded = [], [], [], []
        for _ in range(args.runs):
            entry = engine_run(build, "BM_DumpRecords", environment)
            engine.append(seconds(entry))
            engine_cpu.append(seconds(entry, "cpu_time"))
            raw.append(dbfread_pass(path, True))
            decoded.append(dbfread_pass(path, False))
        ratios_raw = [e / r for e, r in zip(engine, raw)]
        ratios_decoded = [e / d for e, d in zip(engine, decoded)]
        print(f"dump of {RECORDS} records x 30 fields, {args.runs} paired runs (medians):")
        print(f"  engine (BM_DumpRecords)     {statistics.median(engine) * 1000:8.1f} ms "
              f"(cpu {statistics.median(engine_cpu) * 1000:.1f} ms)")
        print(f"  python3-dbfread, raw=True   {statistics.median(raw) * 1000:8.1f} ms")
        print(f"  python3-dbfread, decoding   {statistics.median(decoded) * 1000:8.1f} ms")
        print(f"  ratio engine / dbfread raw      {statistics.median(ratios_raw):.3f} (goal <= 0.5)")
        print(f"  ratio engine / dbfread decoding {statistics.median(ratios_decoded):.3f}")
    seeks = [engine_run(build, "BM_Seek20000/20000") for _ in range(max(1, args.runs // 3))]
    per_seek = [seconds(entry) / 20000 * 1e6 for entry in seeks]
    per_seek_cpu = [seconds(entry, "cpu_time") / 20000 * 1e6 for entry in seeks]
    print(f"20 000 keyed seeks in a 20 000-record tag: {statistics.median(per_seek):.2f} us per seek "
          f"(cpu {statistics.median(per_seek_cpu):.2f} us; goal <= 5)")
    print(f"load average at the end: {load()}")


if __name__ == "__main__":
    main()
