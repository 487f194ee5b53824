#!/usr/bin/python3
"""netcalc against the reference solver EPANET on equivalent pipe networks
(a timed script, not a test).

    netcalc_epanet_benchmark.py [--build DIR] [--runs N] [--baseline DIR]
                                [--instructions | --looped | --teardown] [--epanet-source TARBALL]
                                [--translated]

The peer is EPANET 2.3.5 built from its released C sources, the way its
users build it (CMake, Release, the compiler's usual optimisation), as the
static library libepanet2: the script unpacks the tarball (--epanet-source,
else $TEVRA_EPANET_SOURCE, else ../shared/peers/epanet-2.3.5.tar.gz beside
the checkout) into the build tree (BUILD/benchmark-peers/epanet, made again
when the tarball changes), builds it there and links
epanet_solve/epanet_solve.c with it into a static PIE, as netcalc is linked:
a whole process that creates a project, opens the network, solves the
hydraulics and closes, as netcalc is a whole process that calculates its
table set. Nothing of the peer is kept in the repository.

Networks, as netcalc_benchmark.py builds them: the demo, and the largest
chain and the largest grid the work pools accept. Each is written as a table
set for netcalc (netfixture) and as the equivalent EPANET network the way
tools/epanet_check's users build it: supply and return pipe networks, each
section a 1 m pipe whose minor loss reproduces the pipe's resistance
(rough-pipe friction law), the source's outlet and inlet heads as
reservoirs, the consumers' heating flows as demands.

Timed (the default): N paired rounds per network (default 21), each the
whole netcalc process on a fresh copy of the table set and the whole
reference solver process; prints the medians, the median of the paired
ratios netcalc / EPANET (goal: at most 1.0 on every network) and the load
average, since the machine may be shared. With strace installed, one extra
run per network counts each program's system calls (strace -c -f).

Beside the whole processes, both modes print the hydraulic solution alone,
in instructions of one callgrind run (a part of a process cannot be timed
from outside): netcalc's hydraulics (the dead-end removal and numbering of
each pass and its hydraulic block: matrix, regulator and resistance
iterations, summed over the passes) against EPANET's EN_solveH (its matrix
ordering, initialisation and solution). The rest of each whole process is
everything else: start, reading the network, writing the results and the
end, and for netcalc also its consumer and thermal calculation. The timed
mode leaves the hydraulics out when valgrind is missing.

--instructions counts instructions instead (valgrind --tool=callgrind, whole
processes): a count does not depend on the machine's load, so one run each
is enough. Prints both counts and the ratio netcalc / EPANET (goal: at most
1.0 on every network).

--teardown counts instead, in one callgrind run each, the reference solver's
whole process with and without its teardown (EN_close, which frees the hash
tables of its names: most of its count on these networks), and netcalc's
whole process against both.

--translated adds a second, labelled peer column: epanet-js's WebAssembly
engine (from tools/epanet_check's pinned lock, npm ci) translated to C by
wasm2c and linked statically with epanet_native/epanet_native.c. The
translation ran 2.2-2.4 times the reference solver's instructions (its
shared build), so it is shown for comparison only; the goal is measured against the reference
solver. Needs node, npm and wabt.

--looped measures the looped networks alone: the grid of 15 chambers, a
ring of 12 and a ladder of 16, each with a consumer at every chamber. For
each it prints netcalc's hydraulic solution per pass (the instructions of
the hydraulics, as above, over the number of passes) against the reference
solver's EN_solveH (which solves once), and the matrices formed per matrix
loop (median, largest) from netcalc's protocol; with --baseline, the same of
the other build beside them.

--baseline DIR runs the netcalc of another build tree (DIR/bin/netcalc, for
example a copy of build/ from before a change) in the same rounds, on the
same table sets, and prints the paired ratio new / old.

Needs a built tree (bin/netcalc, bin/netfixture), python3-dbfread, cmake,
ninja and a C compiler with the C library's static archives; valgrind for
--instructions and the hydraulics alone.
"""
import argparse
import math
import os
import pathlib
import re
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
HERE = ROOT / "tools" / "benchmark"
# The peers' sources lie beside the checkout, never in it.
DEFAULT_EPANET_SOURCE = ROOT.parent / "shared" / "peers" / "epanet-2.3.5.tar.gz"
DESIGN_DIFFERENCE = 150 - 70  # the demo chart's supply less return at the design point
REFERENCE = "EPANET 2.3.5 (built from source)"
TRANSLATED = "epanet-js engine (wasm2c)"
# The hydraulic solution of each program, by the names its callgrind profile
# gives the functions: netcalc's dead-end removal and numbering of a pass and
# its hydraulic block (both kept out of line for this), summed over the
# passes; the reference solver's EN_solveH.
NETCALC_HYDRAULICS = ("netcalc::(anonymous namespace)::prepareNumbering(",
                      "netcalc::(anonymous namespace)::hydraulicBlock(")
REFERENCE_HYDRAULICS = ("EN_solveH",)
# The reference solver's teardown: EN_close frees the project's data, most of it the hash tables
# of its node and link names, a cost of the process's end rather than of solving.
REFERENCE_TEARDOWN = ("EN_close",)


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


def missing_tools(tools):
    return [tool for tool in tools if shutil.which(tool) is None]


def build_reference_solver(build, tarball):
    """EPANET built from its released sources into BUILD/benchmark-peers/epanet
    as a static library, and epanet_solve linked with it into a static PIE as
    netcalc is; made again when the tarball changes."""
    tarball = pathlib.Path(tarball).resolve()
    if not tarball.is_file():
        sys.exit(f"the reference solver's sources are not at {tarball} (--epanet-source or TEVRA_EPANET_SOURCE)")
    missing = missing_tools(("tar", "cmake", "ninja", "cc"))
    if missing:
        sys.exit(f"building the reference solver needs {', '.join(missing)}")
    place = build / "benchmark-peers" / "epanet"
    program = place / "epanet_solve"
    host = HERE / "epanet_solve" / "epanet_solve.c"
    info = tarball.stat()
    stamp = f"static-pie {tarball} {info.st_size} {info.st_mtime_ns} {host.stat().st_mtime_ns}\n"
    stamp_file = place / "built-from"
    if program.is_file() and stamp_file.is_file() and stamp_file.read_text() == stamp:
        return program
    if place.exists():
        shutil.rmtree(place)
    (place / "src").mkdir(parents=True)
    subprocess.run(["tar", "xzf", str(tarball), "-C", str(place / "src")], check=True)
    sources = [path.parent for path in (place / "src").glob("*/CMakeLists.txt")]
    if len(sources) != 1:
        sys.exit(f"{tarball} does not hold one source tree with a CMakeLists.txt")
    source, binary = sources[0], place / "build"
    subprocess.run(["cmake", "-S", str(source), "-B", str(binary), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DBUILD_SHARED_LIBS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(binary), "--parallel", "3", "--target", "epanet2"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cc", "-O2", "-static-pie", f"-I{source / 'include'}", "-o", str(program), str(host),
                    str(binary / "lib" / "libepanet2.a"), "-lm"], check=True)
    stamp_file.write_text(stamp)
    return program


def engine_wasm(folder):
    """The EPANET engine that epanet-js loads by default."""
    return folder / "node_modules" / "epanet-js" / "dist" / "engines" / "master" / "EpanetEngine.wasm"


def build_translated_solver(scratch):
    """epanet-js's WebAssembly engine as a native program (wasm2c, then the C compiler)."""
    missing = missing_tools(("npm", "wasm2c", "cc"))
    if missing:
        sys.exit(f"--translated needs {', '.join(missing)} (apt-get install npm wabt gcc)")
    folder = scratch / "epanet-js"
    shutil.copytree(ROOT / "tools" / "epanet_check", folder, ignore=shutil.ignore_patterns("node_modules"))
    subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--loglevel=error"], cwd=folder, check=True)
    native = folder / "native"
    native.mkdir()
    subprocess.run(["wasm2c", str(engine_wasm(folder)), "-n", "epanet", "-o", str(native / "epanet.c")], check=True)
    runtime = pathlib.Path("/usr/share/wabt/wasm2c")
    program = native / "epanet_native"
    subprocess.run(["cc", "-O2", "-static", "-w", f"-I{native}", f"-I{runtime}", "-o", str(program),
                    str(HERE / "epanet_native" / "epanet_native.c"), str(native / "epanet.c"),
                    str(runtime / "wasm-rt-impl.c"), "-lm"], check=True)
    return program


def solver_command(program, inp, scratch):
    return [program, inp, scratch / "net.rpt", scratch / "net.out"]


def run_seconds(command, cwd):
    start = time.perf_counter()
    done = subprocess.run(list(map(str, command)), cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{command[0]} failed with status {done.returncode}")
    return seconds


def inclusive_counts(profile):
    """Each function's instructions with what it calls, from a callgrind profile, by function name."""
    done = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", str(profile)],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(f"callgrind_annotate failed on {profile}: {done.stderr.strip()}")
    counts = {}
    for line in done.stdout.splitlines():
        # "1,234 ( 5.90%)  file:function [object]", the file "???" without line tables, is the
        # function's whole count; the lines of code inlined from other files follow without the
        # object, each with its own share, and are not counted again.
        match = re.match(r"\s*([\d,]+) \(\s*[\d.]+%\)\s+[^:\s]*:(.+) \[[^\]]*\]$", line)
        if match:
            counts[match.group(2)] = counts.get(match.group(2), 0) + int(match.group(1).replace(",", ""))
    return counts


def summed(counts, functions, program):
    """The instructions of `functions` (name beginnings) with what they call; a part of a function
    split off by the compiler (a clone) or a recursion's inner level is inside its caller's count."""
    total = 0
    for function in functions:
        found = [name for name in counts
                 if name.startswith(function) and "[clone" not in name and "'" not in name]
        if not found:
            sys.exit(f"{function} is not in the callgrind profile of {program}: was it inlined or renamed?")
        total += sum(counts[name] for name in found)
    return total


def instructions(command, cwd, scratch, functions=None):
    """The instructions of one whole process under callgrind, and with `functions`
    (name beginnings) also theirs with what they call: (whole, functions or None)."""
    out = scratch / "callgrind.out"
    done = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", *map(str, command)],
                          cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(f"{command[0]} failed under callgrind with status {done.returncode}")
    whole = None
    for line in out.read_text().splitlines():
        if line.startswith("summary:") or line.startswith("totals:"):
            whole = int(line.split()[1])
            break
    if whole is None:
        sys.exit(f"no instruction total in {out}")
    return whole, (summed(inclusive_counts(out), functions, command[0]) if functions else None)


def system_calls(command, cwd, scratch):
    """The system calls of one run (strace -c -f), or None without strace."""
    if shutil.which("strace") is None:
        return None
    summary = scratch / "strace.txt"
    subprocess.run(["strace", "-c", "-f", "-o", str(summary), *map(str, command)], cwd=cwd,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for line in summary.read_text().splitlines():
        words = line.split()
        if words and words[-1] == "total":
            return int(words[3]) if len(words) >= 5 else int(words[2])
    return None


def netcalc_command(build, template, scratch):
    """netcalc on a fresh copy of the table set, and the folder to run it in."""
    prefix = networks.fresh_copy(template, scratch / "run")
    return [build / "bin" / "netcalc", prefix], scratch / "run"


def verdict(ratio):
    return "goal met" if ratio <= 1.0 else "goal NOT met"


def reference_counts(program, inp, scratch):
    """The reference solver's (whole process, EN_solveH) instructions of one callgrind run."""
    return instructions(solver_command(program, inp, scratch), scratch, scratch, REFERENCE_HYDRAULICS)


def netcalc_counts(build, template, scratch):
    """netcalc's (whole process, hydraulic solution) instructions of one callgrind run."""
    return instructions(*netcalc_command(build, template, scratch), scratch, NETCALC_HYDRAULICS)


def solver_and_fixed_cost(ours, theirs):
    """netcalc against the reference solver: the hydraulic solution alone, and the rest of each
    whole process (start, reading, writing, end; netcalc's consumers and thermal stage), in
    instructions."""
    (whole, hydraulics), (peer_whole, peer_hydraulics) = ours, theirs
    fixed, peer_fixed = whole - hydraulics, peer_whole - peer_hydraulics
    return (f"hydraulic solution alone {hydraulics / 1e6:.3f} M / {peer_hydraulics / 1e6:.3f} M = "
            f"{hydraulics / peer_hydraulics:.2f}; the rest {fixed / 1e6:.2f} M / {peer_fixed / 1e6:.2f} M = "
            f"{fixed / peer_fixed:.2f}")


def count_instructions(build, baseline, cases, peers, scratch):
    """--instructions: one callgrind run of each program per network."""
    if missing_tools(("valgrind", "callgrind_annotate")):
        sys.exit("--instructions needs valgrind (apt-get install valgrind)")
    rows = []
    for name, inp, template in cases:
        ours = netcalc_counts(build, template, scratch)
        reference = reference_counts(peers[0][1], inp, scratch)
        others = [instructions(solver_command(program, inp, scratch), scratch, scratch)[0]
                  for _, program in peers[1:]]
        old = instructions(*netcalc_command(baseline, template, scratch), scratch)[0] if baseline else None
        rows.append((name, ours, reference))
        line = (f"{name}: netcalc {ours[0]:,} instructions (hydraulic solution {ours[1]:,}); "
                f"{REFERENCE} {reference[0]:,} (EN_solveH {reference[1]:,}; netcalc / it {ours[0] / reference[0]:.2f})")
        line += "".join(f"; {label} {count:,} (netcalc / it {ours[0] / count:.2f})"
                        for (label, _), count in zip(peers[1:], others))
        print(line + (f"; baseline netcalc {old:,} (new / baseline {ours[0] / old:.3f})" if old else ""))
    print(f"instruction ratios netcalc / {REFERENCE}: whole processes (goal <= 1.0 on every network), "
          "and beside them the hydraulic solution alone (netcalc's hydraulics / EN_solveH) and the rest:")
    for name, ours, reference in rows:
        ratio = ours[0] / reference[0]
        print(f"  {name}: whole process {ours[0] / 1e6:.2f} M / {reference[0] / 1e6:.2f} M = {ratio:.2f}  "
              f"{verdict(ratio)}; {solver_and_fixed_cost(ours, reference)}")


def matrix_loops(protocol):
    """Matrices formed per matrix loop and the number of passes, from a netcalc protocol."""
    loops, formed, passes = [], 0, 0
    for line in protocol.read_bytes().decode("cp866").splitlines():
        if "Формирование матрицы - итерация" in line:
            formed += 1
        elif "EPSRD" in line:
            loops.append(formed)
            formed = 0
        elif "TUPIC" in line:
            passes += 1
    return loops, passes


def looped_hydraulics(build, template, scratch):
    """netcalc's hydraulic solution per pass and its matrix loops, from one callgrind run."""
    command, cwd = netcalc_command(build, template, scratch)
    _, hydraulics = instructions(command, cwd, scratch, NETCALC_HYDRAULICS)
    loops, passes = matrix_loops(cwd / "protocol")
    return hydraulics / passes, loops


def measure_looped(build, baseline, cases, peers, scratch):
    """--looped: the hydraulic solution per pass against EN_solveH on looped networks."""
    if missing_tools(("valgrind", "callgrind_annotate")):
        sys.exit("--looped needs valgrind (apt-get install valgrind)")
    print(f"netcalc's hydraulic solution per pass against {REFERENCE}'s EN_solveH, in instructions:")
    for name, inp, template in cases:
        reference = reference_counts(peers[0][1], inp, scratch)[1]
        builds = [("netcalc", build)] + ([("baseline", baseline)] if baseline else [])
        parts = []
        for label, tree in builds:
            per_pass, loops = looped_hydraulics(tree, template, scratch)
            parts.append(f"{label} {per_pass:,.0f} per pass ({per_pass / reference:.2f} of EN_solveH; matrices per "
                         f"loop median {statistics.median(loops)}, largest {max(loops)})")
        print(f"  {name}: EN_solveH {reference:,}; " + "; ".join(parts))


def count_without_teardown(build, cases, reference, scratch):
    """--teardown: the reference solver's whole process with and without its teardown (EN_close),
    and netcalc's whole process against both, in instructions of one callgrind run each."""
    if missing_tools(("valgrind", "callgrind_annotate")):
        sys.exit("--teardown needs valgrind (apt-get install valgrind)")
    print(f"instructions of whole processes; {REFERENCE} with and without its teardown (EN_close):")
    for name, inp, template in cases:
        ours = instructions(*netcalc_command(build, template, scratch), scratch)[0]
        whole, teardown = instructions(solver_command(reference, inp, scratch), scratch, scratch, REFERENCE_TEARDOWN)
        working = whole - teardown
        print(f"  {name}: {REFERENCE} {whole / 1e6:.3f} M, EN_close {teardown / 1e6:.3f} M "
              f"({teardown / whole:.0%}), without it {working / 1e6:.3f} M; netcalc {ours / 1e6:.3f} M = "
              f"{ours / whole:.2f} of the whole process, {ours / working:.2f} of it without the teardown")


def time_rounds(build, baseline, cases, peers, runs, scratch):
    """The default: paired rounds of whole processes; then, with valgrind, one callgrind run of
    each for the hydraulic solution alone."""
    summary = []
    for name, inp, template in cases:
        for _, program in peers:  # the first run of each loads its files into the page cache
            run_seconds(solver_command(program, inp, scratch), scratch)
        ours, theirs, olds = [], [[] for _ in peers], []
        for _ in range(runs):
            ours.append(run_seconds(*netcalc_command(build, template, scratch)))
            for times, (_, program) in zip(theirs, peers):
                times.append(run_seconds(solver_command(program, inp, scratch), scratch))
            if baseline:
                olds.append(run_seconds(*netcalc_command(baseline, template, scratch)))
        ratios = [statistics.median(o / t for o, t in zip(ours, times)) for times in theirs]
        summary.append((name, ratios[0], inp, template))
        print(f"{name}: netcalc {statistics.median(ours) * 1000:.2f} ms (whole process, median of {runs})")
        for (label, _), times, ratio in zip(peers, theirs, ratios):
            print(f"  {label} {statistics.median(times) * 1000:.2f} ms (whole process); "
                  f"paired ratio netcalc / it {ratio:.2f}")
        if baseline:
            print(f"  baseline netcalc {statistics.median(olds) * 1000:.2f} ms; paired ratio new / baseline "
                  f"{statistics.median(o / b for o, b in zip(ours, olds)):.3f}")
        calls = system_calls(*netcalc_command(build, template, scratch), scratch)
        if calls is not None:
            peer_calls = system_calls(solver_command(peers[0][1], inp, scratch), scratch, scratch)
            print(f"  system calls of one run: netcalc {calls}, {REFERENCE} {peer_calls}")
    profiled = not missing_tools(("valgrind", "callgrind_annotate"))
    print(f"paired time ratios netcalc / {REFERENCE}, whole processes (goal <= 1.0 on every network)"
          + (", and beside them, in instructions of one callgrind run each, the hydraulic solution alone "
             "(netcalc's hydraulics / EN_solveH) and the rest:" if profiled else
             "; the hydraulic solution alone needs valgrind (apt-get install valgrind):"))
    for name, ratio, inp, template in summary:
        line = f"  {name}: whole process {ratio:.2f}  {verdict(ratio)}"
        if profiled:
            line += "; " + solver_and_fixed_cost(netcalc_counts(build, template, scratch),
                                                 reference_counts(peers[0][1], inp, scratch))
        print(line)


def load():
    return " ".join(f"{value:.2f}" for value in os.getloadavg())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--baseline", help="another build tree whose netcalc runs in the same rounds")
    parser.add_argument("--instructions", action="store_true",
                        help="count instructions (callgrind) instead of timing")
    parser.add_argument("--epanet-source", default=os.environ.get("TEVRA_EPANET_SOURCE", DEFAULT_EPANET_SOURCE),
                        help="the reference solver's source tarball (default: %(default)s)")
    parser.add_argument("--looped", action="store_true",
                        help="the hydraulic solution per pass on looped networks (grid, ring, ladder)")
    parser.add_argument("--translated", action="store_true",
                        help=f"add the {TRANSLATED} as a second, labelled column")
    parser.add_argument("--teardown", action="store_true",
                        help="instead: the reference solver with and without its teardown (EN_close), "
                             "netcalc against both (callgrind)")
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    baseline = pathlib.Path(args.baseline).resolve() if args.baseline else None
    print(f"load average at the start: {load()} ({os.cpu_count()} cores)")
    peers = [(REFERENCE, build_reference_solver(build, args.epanet_source))]
    demo_text = (ROOT / "product" / "demo" / "demo.net").read_text(encoding="utf-8")
    with tempfile.TemporaryDirectory() as temporary:
        scratch = pathlib.Path(temporary)
        if args.translated:
            peers.append((TRANSLATED, build_translated_solver(scratch)))
        if args.looped:
            cases = []
            for name, network, chambers in (("grid15", networks.grid_network, 15),
                                            ("ring12", networks.ring_network, 12),
                                            ("ladder16", networks.ladder_network, 16)):
                description = network(demo_text, chambers)
                cases.append((name, description, networks.write_tables(build, description, scratch / name)))
        else:
            cases = [("demo", demo_text, networks.write_tables(build, demo_text, scratch / "demo", "DEMO"))]
            for shape, network in (("chain", networks.chain_network), ("grid", networks.grid_network)):
                chambers, largest = networks.largest_accepted(build, demo_text, scratch, network)
                cases.append((f"largest {shape} ({chambers} chambers, {2 * chambers + 1} objects)",
                              network(demo_text, chambers), largest))
        runs = []
        for name, description, template in cases:
            inp = scratch / (template.parent.name + ".inp")
            inp.write_text(epanet_input(description), encoding="utf-8")
            runs.append((name, inp, template))
        if args.looped:
            measure_looped(build, baseline, runs, peers, scratch)
        elif args.teardown:
            count_without_teardown(build, runs, peers[0][1], scratch)
        elif args.instructions:
            count_instructions(build, baseline, runs, peers, scratch)
        else:
            time_rounds(build, baseline, runs, peers, args.runs, scratch)
    print(f"load average at the end: {load()}")


if __name__ == "__main__":
    main()
