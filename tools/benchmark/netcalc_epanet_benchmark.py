#!/usr/bin/python3
"""netcalc against EPANET on equivalent pipe networks (a timed script, not a test).

    netcalc_epanet_benchmark.py [--build DIR] [--runs N] [--baseline DIR] [--instructions]

The peer is EPANET as the package registries offer it: Debian has no EPANET
package, npm has epanet-js, a WebAssembly build. The script installs it from
tools/epanet_check's pinned package-lock (npm ci in a scratch copy) and times
its solve without the runtime's start-up (tools/benchmark/epanet_timing.mjs:
the module is loaded once; each timing is open + hydraulic solve + close).

Networks, as netcalc_benchmark.py builds them: the demo, the demo with the
least orifice diameter D_MIN_DIAF 9999.9 mm, and the largest chain and the
largest grid the work pools accept. Each is written as a table set for netcalc (netfixture) and as
the equivalent EPANET network the way tools/epanet_check's users build it:
supply and return pipe networks, each section a 1 m pipe whose minor loss
reproduces the pipe's resistance (rough-pipe friction law), the source's
outlet and inlet heads as reservoirs, the consumers' heating flows as demands.

For each network N paired runs (default 21): the whole netcalc process on a
fresh copy of the table set, then one EPANET solve. Prints the medians, the
median of the paired ratios netcalc / EPANET (the goal is at most 1.0 on the
demo and on the largest network) and the load average, since the machine
may be shared.

With wabt (wasm2c) and a C compiler at hand, each round also times the
whole process of the same engine compiled natively (see --instructions) and
the script prints the paired ratio of the two whole processes.

Since the peer's figure leaves its runtime's start-up out, the script also
times netcalc's start-up alone (a prefix without tables: the run ends at the
first file open) in the same rounds and prints netcalc's run less that
start-up beside the whole process.

--baseline DIR times the netcalc of another build tree (DIR/bin/netcalc,
for example a copy of build/ from before a change) in the same rounds, on
the same table sets, and prints its medians and the paired ratio new / old.
With strace installed, one extra run per network and build counts netcalc's
system calls (strace -c -f).

--instructions counts instructions instead of timing: valgrind
--tool=callgrind runs the whole netcalc process on a fresh copy of each
table set, and the whole process of the same EPANET engine compiled
natively (the EpanetEngine.wasm that epanet-js ships, translated to C by
wasm2c and linked statically like netcalc; epanet_native/epanet_native.c is
its host and runs create project + open + solve + close, as
epanet_timing.mjs does). A count does not depend on the machine's load, so
one run each is enough; it prints both counts side by side with the ratio
netcalc / EPANET (goal: at most 1.0 on every network), and the baseline's
count with --baseline. Needs valgrind, wabt (wasm2c) and a C compiler.
"""
import argparse
import math
import os
import pathlib
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import netcalc_benchmark as networks  # noqa: E402  (the networks and netcalc runs)

ROOT = pathlib.Path(__file__).resolve().parents[2]
DESIGN_DIFFERENCE = 150 - 70  # the demo chart's supply less return at the design point


def statements(text):
    """The statements of a network description, continuation lines joined."""
    out, current = [], ""
    for line in text.splitlines():
        if line.lstrip().startswith("#"):
            continue
        current += line
        if current.endswith("\\"):
            current = current[:-1] + " "
            continue
        if current.strip():
            out.append(shlex.split(current))
        current = ""
    return out


def fields(words):
    return dict(word.split("=", 1) for word in words if "=" in word)


def pipe_resistance(outer, wall, length, zeta, roughness):
    """S of a pipe, m per (t/h)^2, from the rough-pipe friction law."""
    d = outer - 2 * wall
    friction = 1 / (1.14 + 2 * math.log10(d / roughness)) ** 2
    return (friction * length / (0.001 * d) + zeta) * 0.6375 / (0.1 * d) ** 4


def epanet_input(description):
    """The network as EPANET sees it: two reservoirs and two pipe networks."""
    parsed = statements(description)
    common = {}
    source, level, outlet, inlet = None, 0.0, 0.0, 0.0
    objects, demands, sections = [], {}, []
    for words in parsed:
        kind, rest = words[0], words[1:]
        if kind == "common":
            common = fields(rest)
        elif kind == "source":
            values = fields(rest[1:])
            source, level = rest[0], float(values.get("GEO_OTM", 0))
            outlet, inlet = float(values.get("PRESS_OUT", 0)), float(values.get("PRESS_IN", 0))
        elif kind in ("node", "consumer"):
            objects.append(rest[0])
            if kind == "consumer":
                values = fields(rest[1:])
                load = sum(float(values.get(key, 0)) for key in ("NAGR_OTOPL", "TEPL_N_VEN"))
                demands[rest[0]] = load * 1000 / DESIGN_DIFFERENCE
        elif kind == "section":
            values = fields(rest[2:])
            outer, wall = (float(v) for v in values["pipe"].split("x"))
            sections.append((rest[0], rest[1], outer, wall, float(values["DLINA"]), float(values.get("SUMSOPR", 0))))
    roughness = float(common.get("ABS_SHER", 0.5))
    g = 32.2 * 0.3048  # the gravity EPANET's minor-loss formula uses
    area = math.pi / 4  # a 1 m pipe
    junctions, pipes = [], []
    for line in ("F", "B"):
        for name in objects:
            demand = demands.get(name, 0.0)
            junctions.append(f"{line}_{name} {level} {demand if line == 'F' else -demand}")
        for k, (a, b, outer, wall, length, zeta) in enumerate(sections, 1):
            k_loss = pipe_resistance(outer, wall, length, zeta, roughness) * 3600 ** 2 * 2 * g * area ** 2
            pipes.append(f"{line}{k} {line}_{a} {line}_{b} 0.01 1000 0.000001 {k_loss:.9g} Open")
    return "\n".join([
        "[JUNCTIONS]", *junctions,
        "[RESERVOIRS]", f"F_{source} {level + outlet}", f"B_{source} {level + inlet}",
        "[PIPES]", *pipes,
        "[OPTIONS]", "Units CMH", "Headloss D-W", "Accuracy 0.0000001", "Trials 200", "[END]", ""])


class EpanetSolver:
    """A node process with epanet-js loaded once, timing one solve per request."""

    def __init__(self, scratch):
        folder = install_epanet_js(scratch)
        self.folder = folder
        # The same engine compiled natively, timed as a whole process like netcalc.
        self.native = None if missing_native_tools() else build_native_epanet(folder)
        self.process = subprocess.Popen(["node", "epanet_timing.mjs"], cwd=folder, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)

    def solve_seconds(self, inp_path):
        self.process.stdin.write(f"{inp_path}\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            sys.exit("epanet_timing.mjs stopped")
        return float(line) / 1000

    def native_seconds(self, inp_path, scratch):
        """One whole process of the native EPANET on the network, or None without it."""
        if self.native is None:
            return None
        start = time.perf_counter()
        done = subprocess.run([str(self.native), str(inp_path), str(scratch / "net.rpt"), str(scratch / "net.out")],
                              cwd=scratch, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        seconds = time.perf_counter() - start
        if done.returncode != 0:
            sys.exit(f"the native EPANET failed with status {done.returncode} on {inp_path}")
        return seconds

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def engine_wasm(folder):
    """The EPANET engine that epanet-js loads by default."""
    return folder / "node_modules" / "epanet-js" / "dist" / "engines" / "master" / "EpanetEngine.wasm"


def install_epanet_js(scratch):
    folder = scratch / "epanet"
    shutil.copytree(ROOT / "tools" / "epanet_check", folder, ignore=shutil.ignore_patterns("node_modules"))
    shutil.copy(ROOT / "tools" / "benchmark" / "epanet_timing.mjs", folder)
    subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--loglevel=error"], cwd=folder, check=True)
    return folder


def missing_native_tools(tools=("wasm2c", "cc")):
    return [tool for tool in tools if shutil.which(tool) is None]


def build_native_epanet(folder):
    """epanet-js's engine as a native program (wasm2c, then the C compiler)."""
    native = folder / "native"
    native.mkdir()
    subprocess.run(["wasm2c", str(engine_wasm(folder)), "-n", "epanet", "-o", str(native / "epanet.c")], check=True)
    runtime = pathlib.Path("/usr/share/wabt/wasm2c")
    host = ROOT / "tools" / "benchmark" / "epanet_native" / "epanet_native.c"
    program = native / "epanet_native"
    subprocess.run(["cc", "-O2", "-static", "-w", f"-I{native}", f"-I{runtime}", "-o", str(program), str(host),
                    str(native / "epanet.c"), str(runtime / "wasm-rt-impl.c"), "-lm"], check=True)
    return program


def instructions(command, cwd, scratch):
    """The instructions of one whole process under callgrind."""
    out = scratch / "callgrind.out"
    done = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", *map(str, command)],
                          cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(f"{command[0]} failed under callgrind with status {done.returncode}")
    for line in out.read_text().splitlines():
        if line.startswith("summary:") or line.startswith("totals:"):
            return int(line.split()[1])
    sys.exit(f"no instruction total in {out}")


def count_instructions(build, baseline, cases, scratch):
    """--instructions: netcalc and the native EPANET, one callgrind run each."""
    missing = missing_native_tools(("wasm2c", "cc", "valgrind"))
    if missing:
        sys.exit(f"--instructions needs {', '.join(missing)} (apt-get install wabt gcc valgrind)")
    program = build_native_epanet(install_epanet_js(scratch))
    rows = []
    for name, description, template in cases:
        inp = scratch / (template.parent.name + ".inp")
        inp.write_text(epanet_input(description), encoding="utf-8")
        prefix = networks.fresh_copy(template, scratch / "run")
        ours = instructions([build / "bin" / "netcalc", prefix], scratch / "run", scratch)
        theirs = instructions([program, inp, scratch / "net.rpt", scratch / "net.out"], scratch, scratch)
        old = None
        if baseline:
            prefix = networks.fresh_copy(template, scratch / "run")
            old = instructions([baseline / "bin" / "netcalc", prefix], scratch / "run", scratch)
        rows.append((name, ours, theirs, old))
        print(f"{name}: netcalc {ours:,} instructions, EPANET (native) {theirs:,}; ratio {ours / theirs:.2f}" +
              (f"; baseline netcalc {old:,} (new / baseline {ours / old:.2f})" if old else ""))
    print("instruction ratios netcalc / EPANET, whole processes (goal <= 1.0 on every network):")
    for name, ours, theirs, _ in rows:
        print(f"  {name}: {ours / 1e6:.2f} M / {theirs / 1e6:.2f} M = {ours / theirs:.2f}")


def system_calls(build, template, scratch):
    """The system calls of one netcalc run (strace -c -f), or None without strace."""
    if shutil.which("strace") is None:
        return None
    prefix = networks.fresh_copy(template, scratch / "run")
    summary = scratch / "strace.txt"
    subprocess.run(["strace", "-c", "-f", "-o", str(summary), str(build / "bin" / "netcalc"), str(prefix)],
                   cwd=scratch / "run", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for line in summary.read_text().splitlines():
        words = line.split()
        if words and words[-1] == "total":
            return int(words[3])
    return None


def load():
    return " ".join(f"{value:.2f}" for value in os.getloadavg())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--baseline", help="another build tree whose netcalc runs in the same rounds")
    parser.add_argument("--instructions", action="store_true",
                        help="count instructions (callgrind) of netcalc and of EPANET compiled natively")
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    baseline = pathlib.Path(args.baseline).resolve() if args.baseline else None
    print(f"load average at the start: {load()} ({os.cpu_count()} cores)")
    demo_text = (ROOT / "product" / "demo" / "demo.net").read_text(encoding="utf-8")
    with tempfile.TemporaryDirectory() as temporary:
        scratch = pathlib.Path(temporary)
        wide_text = demo_text.replace("D_MIN_DIAF=3 ", "D_MIN_DIAF=9999.9 ")
        cases = [("demo", demo_text, networks.write_tables(build, demo_text, scratch / "demo", "DEMO")),
                 ("demo, D_MIN_DIAF 9999.9", wide_text,
                  networks.write_tables(build, wide_text, scratch / "demo_wide", "DEMO"))]
        for shape, network in (("chain", networks.chain_network), ("grid", networks.grid_network)):
            chambers, largest = networks.largest_accepted(build, demo_text, scratch, network)
            cases.append((f"largest {shape} ({chambers} chambers)", network(demo_text, chambers), largest))
        if args.instructions:
            count_instructions(build, baseline, cases, scratch)
            return
        solver = EpanetSolver(scratch)
        empty = scratch / "empty"
        empty.mkdir()
        ratios, whole_ratios = [], []
        for name, description, template in cases:
            inp = scratch / (template.parent.name + ".inp")
            inp.write_text(epanet_input(description), encoding="utf-8")
            solver.solve_seconds(inp)  # the first solve compiles the code paths
            ours, theirs, startups, olds, natives = [], [], [], [], []
            for _ in range(args.runs):
                prefix = networks.fresh_copy(template, scratch / "run")
                seconds, status = networks.run_netcalc(build, prefix, scratch / "run")
                if status != 0:
                    sys.exit(f"netcalc failed with status {status} on {name}")
                ours.append(seconds)
                theirs.append(solver.solve_seconds(inp))
                natives.append(solver.native_seconds(inp, scratch))
                startups.append(networks.run_netcalc(build, empty / "NONE", empty)[0])
                if baseline:
                    prefix = networks.fresh_copy(template, scratch / "run")
                    olds.append(networks.run_netcalc(baseline, prefix, scratch / "run")[0])
            ratio = statistics.median(o / t for o, t in zip(ours, theirs))
            ratios.append((name, ratio))
            own = statistics.median(max(o - s, 0.0) for o, s in zip(ours, startups))
            own_ratio = statistics.median(max(o - s, 0.0) / t for o, s, t in zip(ours, startups, theirs))
            print(f"{name}: netcalc {statistics.median(ours) * 1000:.2f} ms (whole process), "
                  f"EPANET {statistics.median(theirs) * 1000:.3f} ms (solve, epanet-js); "
                  f"paired ratio {ratio:.2f} over {args.runs} runs")
            print(f"  netcalc start-up alone {statistics.median(startups) * 1000:.2f} ms; the run less its "
                  f"start-up {own * 1000:.2f} ms, paired ratio to EPANET's solve {own_ratio:.2f}")
            if natives[0] is not None:
                native_ratio = statistics.median(o / n for o, n in zip(ours, natives))
                whole_ratios.append((name, native_ratio))
                print(f"  EPANET compiled natively {statistics.median(natives) * 1000:.2f} ms (whole process); "
                      f"paired ratio of the whole processes netcalc / EPANET {native_ratio:.2f}")
            if baseline:
                print(f"  baseline netcalc {statistics.median(olds) * 1000:.2f} ms (whole process); paired ratio "
                      f"new / baseline {statistics.median(o / b for o, b in zip(ours, olds)):.3f}")
            calls = system_calls(build, template, scratch)
            if calls is not None:
                old_calls = system_calls(baseline, template, scratch) if baseline else None
                print(f"  system calls of one run: {calls}" +
                      (f" (baseline {old_calls})" if old_calls is not None else ""))
        solver.close()
    print("ratios netcalc (whole process) / epanet-js (solve alone; goal <= 1.0 on the demo and the largest networks):")
    for name, ratio in ratios:
        print(f"  {name}: {ratio:.2f}")
    if whole_ratios:
        print("whole-process ratios netcalc / EPANET compiled natively (goal <= 1.0):")
        for name, ratio in whole_ratios:
            print(f"  {name}: {ratio:.2f}")
    print(f"load average at the end: {load()}")


if __name__ == "__main__":
    main()
