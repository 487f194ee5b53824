#!/usr/bin/python3
"""Start-up of the editor and of the viewer to an opened demo scheme (a timed
script, not a test).

    startup_benchmark.py [--build DIR] [--baseline DIR] [--runs N] [--scheme PATH] [--profile]
                         [--instructions]

Times `Tevraed <scheme>` from process start until the opened scheme has been
painted: the program runs offscreen (QT_QPA_PLATFORM=offscreen) with
TEVRAED_QUIT_AFTER_FIRST_PAINT=1, which ends its process once an editor
window's drawing has been painted for the first time, without the program's
usual end, so the figure is the whole process from its start to the first
paint. In the same rounds it times `QvPv <table path prefix>` on the same
scheme's tables the same way: with QVPV_QUIT_AFTER_FIRST_PAINT=1 the viewer
ends once the names of the scheme's object choice window have been painted
for the first time. The scheme is the demo scheme the build writes
(build/product/Project/DEMO/DEMO.wgrf and its tables, target demo_scheme);
every run opens a fresh copy of its folder, and the copy is not timed. One
warm-up run each is not counted. Prints the median, the fastest and the
slowest of N runs (default 21), the median processor time (user + system,
which depends less on the machine's load than the wall time), the editor's
goal (under 250 ms) and the load average before and after.
With --baseline DIR, the Tevraed and QvPv of another build tree (the current
main branch, say) run in the same loop, alternating with this build's, on
the same copy of the scheme, and their figures are printed beside.
With --profile, records one more run of each program with
`perf record --call-graph dwarf` and prints the functions that take most of
the time (children included).

The absolute figures swing with the machine's load, so every round also runs
the yardstick, build/bench/startup_yardstick (tools/benchmark/startup_yardstick.cpp,
target startup_yardstick): a bare Qt Widgets program that shows one main
window with a menu bar and ends its process on its first paint, offscreen
like the editor. The script prints the median of the paired ratios
program / yardstick of the wall and the processor time (goal for the editor:
at most 1.6). With --instructions it also counts the whole processes'
instructions once under valgrind's callgrind, which the load does not change,
and prints the editor's ratio to the yardstick (goal: at most 1.6) and the
viewer's to the editor (goal: at most 1.0; apt-get install valgrind). It counts
them twice: offscreen, and on an X server, an Xvfb of the script's own
(QT_QPA_PLATFORM=xcb, no window manager), where the programs also talk to the
server and Qt reads the desktop's settings (icon themes among them), which
offscreen it does not; without Xvfb that part is left out and said so. Beside
each count it prints the instructions of the program's own code (its file,
without the libraries it calls) and the rest, what Qt, the font libraries, the
C library and the loader do for it, against the yardstick; and the editor's
instructions by object file against the yardstick's.
"""
import argparse
import collections
import contextlib
import os
import resource
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
GOAL_SECONDS = 0.25
# The editor's start-up against the yardstick's, in paired wall time and in instructions: what
# the toolkit and the system's libraries do for the editor's first screen and its scheme (1.45 of
# the yardstick on X11, 1.48 offscreen) and the editor's own code (0.07, 0.08), rounded up to the
# next 0.05 (tools/benchmark/README.md).
GOAL_RATIO = 1.6
# The viewer's start-up against the editor's, in instructions.
GOAL_VIEWER_RATIO = 1.0
# A run that has not ended by then is stuck (a message box waits for an answer offscreen).
RUN_TIMEOUT_SECONDS = 30


class Program:
    """One program the rounds run: its label, its file and what it opens of a copy of the scheme."""

    def __init__(self, label, path, opens):
        self.label = label
        self.path = path
        self.opens = opens

    def command(self, scheme_path):
        return [str(self.path)] + ([self.opens(scheme_path)] if scheme_path is not None else [])


def editor(label, build):
    """The editor opens the scheme file."""
    return Program(label, build / "bin" / "Tevraed", str)


def viewer(label, build):
    """The viewer opens the scheme's tables by their path prefix: the scheme file's path without ".wgrf"."""
    return Program(label, build / "bin" / "QvPv", lambda scheme_path: str(scheme_path.with_suffix("")))


def program_environment(runtime_dir):
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = "offscreen"
    env["TEVRAED_QUIT_AFTER_FIRST_PAINT"] = "1"
    env["QVPV_QUIT_AFTER_FIRST_PAINT"] = "1"
    # Qt warns on stderr without a runtime directory; give it one of our own.
    env["XDG_RUNTIME_DIR"] = str(runtime_dir)
    return env


def fresh_copy(scheme, work):
    """A new copy of the scheme's folder; the path of the scheme file in it."""
    target = work / "scheme"
    if target.exists():
        shutil.rmtree(target)
    shutil.copytree(scheme.parent, target)
    return target / scheme.name


def children_cpu_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def timed_run(program, scheme_path, env):
    """(wall seconds, processor seconds) from process start to exit; exits on a failed or stuck run."""
    cpu_before = children_cpu_seconds()
    started = time.perf_counter()
    try:
        result = subprocess.run(program.command(scheme_path), env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=RUN_TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        sys.exit(f"{program.path} did not end within {RUN_TIMEOUT_SECONDS} s on {scheme_path} "
                 "(a message box waiting offscreen?)")
    elapsed = time.perf_counter() - started
    cpu = children_cpu_seconds() - cpu_before
    if result.returncode != 0:
        sys.exit(f"{program.path} ended with {result.returncode}:\n{result.stderr.decode(errors='replace')}")
    if result.stdout:
        sys.exit(f"{program.path} printed on stdout: {result.stdout.decode(errors='replace')!r}")
    return elapsed, cpu


def describe(label, runs):
    walls = [wall for wall, _ in runs]
    cpus = [cpu for _, cpu in runs]
    median = statistics.median(walls)
    print(f"  {label}: median {median * 1000:.0f} ms, fastest {min(walls) * 1000:.0f} ms, "
          f"slowest {max(walls) * 1000:.0f} ms; processor time median {statistics.median(cpus) * 1000:.0f} ms")
    return median


def paired_ratios(label, runs, yardstick_runs):
    """Prints the medians of the per-round ratios of wall and processor time; returns the wall one."""
    walls = statistics.median(run[0] / base[0] for run, base in zip(runs, yardstick_runs))
    cpus = statistics.median(run[1] / max(base[1], 1e-9) for run, base in zip(runs, yardstick_runs))
    print(f"  {label} / yardstick, median of the paired ratios: wall {walls:.2f}, processor time {cpus:.2f}")
    return walls


class Count:
    """One callgrind count of a whole process: its instructions and each object file's own share."""

    def __init__(self, total, by_object):
        self.total = total
        self.by_object = by_object

    def own(self, program):
        """The instructions of the program's own code, without the libraries it calls."""
        return sum(count for name, count in self.by_object.items()
                   if pathlib.Path(name).name == program.path.name)


def instructions_by_object(text):
    """Each object file's exclusive instructions in a callgrind output (the program's file, each
    library, the loader): the costs of the functions it holds, less the calls they make."""
    names = {}
    counts = collections.Counter()
    current = None
    call_cost_follows = False
    for line in text.splitlines():
        if line.startswith(("ob=", "cob=")):
            value = line.partition("=")[2]
            key, _, name = value.partition(" ") if value.startswith("(") else (value, "", value)
            # Compressed names: "(n) name" where a name first comes, "(n)" after.
            if name:
                names[key] = name
            if line.startswith("ob="):
                current = names.get(key, key)
        elif line.startswith("calls="):
            call_cost_follows = True
        elif line[:1].isdigit() or line[:1] in "+-*":
            fields = line.split()
            if call_cost_follows:
                call_cost_follows = False
            elif len(fields) > 1:
                counts[current] += int(fields[1])
    return counts


def instructions(program, scheme_path, env, work):
    """The whole process's instructions under callgrind."""
    out = work / "callgrind.out"
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] +
                   program.command(scheme_path), env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30 * RUN_TIMEOUT_SECONDS)
    text = out.read_text()
    for line in text.splitlines():
        if line.startswith("summary:") or line.startswith("totals:"):
            return Count(int(line.split()[1]), instructions_by_object(text))
    sys.exit(f"no instruction count in {out}")


def print_floor(program, count, base):
    """The program's own code, and the rest against the yardstick: what the toolkit and the system's
    libraries do for it, which no change to the program's own code takes away."""
    own = count.own(program)
    print(f"    {program.label}: its own code {own / 1e6:.1f} M; Qt, the font libraries, the C library and "
          f"the loader {(count.total - own) / 1e6:.1f} M, {(count.total - own) / base.total:.2f} x the yardstick")


def print_differences_by_object(program, count, base, least=300_000):
    """The program's exclusive instructions by object file against the yardstick's, largest first."""
    print(f"    {program.label} - yardstick by object file (exclusive; differences of {least / 1e6:.1f} M or more):")
    names = sorted(set(count.by_object) | set(base.by_object),
                   key=lambda name: -abs(count.by_object[name] - base.by_object[name]))
    for name in names:
        difference = count.by_object[name] - base.by_object[name]
        if abs(difference) >= least:
            print(f"      {pathlib.Path(name).name}: {count.by_object[name] / 1e6:.1f} M - "
                  f"{base.by_object[name] / 1e6:.1f} M = {difference / 1e6:+.1f} M")


def verdict(met):
    return "met" if met else "NOT met"


def count_instructions(pairs, yardstick, scheme, env, work, platform):
    """One callgrind run of each program; `pairs` holds (editor, viewer) per build tree."""
    print(f"\ninstructions (callgrind, whole process to the first paint, one run each, {platform}):")
    base = instructions(yardstick, None, env, work)
    print(f"  yardstick: {base.total / 1e6:.1f} M")
    verdicts = []
    counts = []
    for editor_program, viewer_program in pairs:
        edited = instructions(editor_program, fresh_copy(scheme, work), env, work)
        viewed = instructions(viewer_program, fresh_copy(scheme, work), env, work)
        print(f"  {editor_program.label}: {edited.total / 1e6:.1f} M, {edited.total / base.total:.2f} x the yardstick; "
              f"{viewer_program.label}: {viewed.total / 1e6:.1f} M, {viewed.total / base.total:.2f} x the yardstick, "
              f"{viewed.total / edited.total:.2f} x the editor")
        print_floor(editor_program, edited, base)
        print_floor(viewer_program, viewed, base)
        verdicts.append((edited.total / base.total, viewed.total / edited.total))
        counts.append(edited)
    print_differences_by_object(pairs[0][0], counts[0], base)
    editor_ratio, viewer_ratio = verdicts[0]
    print(f"  goal: the editor at most {GOAL_RATIO} x the yardstick -> {verdict(editor_ratio <= GOAL_RATIO)}")
    print(f"  goal: the viewer at most {GOAL_VIEWER_RATIO} x the editor -> "
          f"{verdict(viewer_ratio <= GOAL_VIEWER_RATIO)}")


@contextlib.contextmanager
def own_x_server(work):
    """An Xvfb of the script's own for the block; yields its display (":N"), or None without Xvfb."""
    if shutil.which("Xvfb") is None:
        yield None
        return
    display_file = work / "display"
    with open(display_file, "w+") as numbers:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(numbers.fileno()), "-screen", "0", "1280x800x24",
                                   "-nolisten", "tcp", "-noreset"], pass_fds=(numbers.fileno(),),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 30
        display = ""
        while not display and time.monotonic() < deadline and server.poll() is None:
            time.sleep(0.1)
            display = display_file.read_text().strip()
        if not display:
            sys.exit("Xvfb named no display")
        yield ":" + display
    finally:
        server.terminate()
        server.wait()


def count_instructions_on_both(pairs, yardstick, scheme, env, work):
    """The counts offscreen, then on an X server of the script's own."""
    count_instructions(pairs, yardstick, scheme, env, work, "offscreen")
    with own_x_server(work) as display:
        if display is None:
            print("\ninstructions on X11: left out, Xvfb is missing (apt-get install xvfb)")
            return
        x11 = dict(env, QT_QPA_PLATFORM="xcb", DISPLAY=display)
        count_instructions(pairs, yardstick, scheme, x11, work, f"X11, Xvfb {display}")


def profile(program, scheme_path, env, work):
    data = work / "perf.data"
    subprocess.run(["perf", "record", "-q", "-F", "2000", "--call-graph", "dwarf,16384", "-o", str(data)] +
                   program.command(scheme_path), env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    report = subprocess.run(["perf", "report", "-i", str(data), "--children", "--sort", "sym", "-g", "none",
                             "--percent-limit", "2"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            check=True, text=True)
    print(f"\nperf, {program.label}, share of the run's samples with what the function calls (>= 2 %):")
    for line in report.stdout.splitlines():
        if line.strip() and not line.startswith("#"):
            print("  " + line.strip())


def require(program, target):
    if not program.path.exists():
        sys.exit(f"{program.path} is missing: build the target {target}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build"), help="the build tree (default: build/)")
    parser.add_argument("--baseline", help="another build tree whose Tevraed and QvPv run alternately, "
                                           "for comparison")
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--scheme", help="the scheme file, its tables beside it "
                                         "(default: the build's demo scheme)")
    parser.add_argument("--profile", action="store_true", help="one more run of each program under perf record")
    parser.add_argument("--instructions", action="store_true",
                        help="count the instructions of the programs and the yardstick under callgrind")
    args = parser.parse_args()

    build = pathlib.Path(args.build).resolve()
    scheme = pathlib.Path(args.scheme).resolve() if args.scheme else build / "product/Project/DEMO/DEMO.wgrf"
    pairs = [(editor("editor", build), viewer("viewer", build))]
    if args.baseline:
        baseline = pathlib.Path(args.baseline).resolve()
        pairs.append((editor("baseline editor", baseline), viewer("baseline viewer", baseline)))
    for editor_program, viewer_program in pairs:
        require(editor_program, "Tevraed")
        require(viewer_program, "QvPv")
    yardstick = Program("yardstick", build / "bench" / "startup_yardstick", None)
    require(yardstick, "startup_yardstick")
    if args.instructions and shutil.which("valgrind") is None:
        sys.exit("valgrind is missing (apt-get install valgrind)")
    if not scheme.exists():
        sys.exit(f"{scheme} is missing: build the target demo_scheme")
    if args.runs < 1:
        sys.exit("--runs must be at least 1")

    programs = [each for pair in pairs for each in pair]
    with tempfile.TemporaryDirectory(prefix="tevra-startup-") as temp:
        work = pathlib.Path(temp)
        runtime_dir = work / "runtime"
        runtime_dir.mkdir(mode=0o700)
        env = program_environment(runtime_dir)
        load_before = os.getloadavg()
        timed_run(yardstick, None, env)  # warm-up: the file cache, not counted
        for each in programs:
            timed_run(each, fresh_copy(scheme, work), env)
        runs = {each.label: [] for each in programs + [yardstick]}
        for _ in range(args.runs):
            runs[yardstick.label].append(timed_run(yardstick, None, env))
            for each in programs:
                runs[each.label].append(timed_run(each, fresh_copy(scheme, work), env))
        load_after = os.getloadavg()

        print(f"Start-up to the first paint of {scheme.name}, whole process, {args.runs} runs")
        medians = {each.label: describe(f"{each.label} ({each.path})", runs[each.label]) for each in programs}
        describe(f"yardstick ({yardstick.path})", runs[yardstick.label])
        print(f"  goal: the editor under {GOAL_SECONDS * 1000:.0f} ms -> "
              f"{verdict(medians[pairs[0][0].label] < GOAL_SECONDS)}")
        ratios = {each.label: paired_ratios(each.label, runs[each.label], runs[yardstick.label])
                  for each in programs}
        print(f"  goal: the editor at most {GOAL_RATIO} x the yardstick -> "
              f"{verdict(ratios[pairs[0][0].label] <= GOAL_RATIO)}")
        print(f"  load average before {load_before[0]:.2f} {load_before[1]:.2f} {load_before[2]:.2f}, "
              f"after {load_after[0]:.2f} {load_after[1]:.2f} {load_after[2]:.2f} "
              f"({os.cpu_count()} processors)")
        if args.instructions:
            count_instructions_on_both(pairs, yardstick, scheme, env, work)
        if args.profile:
            if shutil.which("perf") is None:
                sys.exit("perf is missing (apt-get install linux-perf)")
            for each in pairs[0]:
                profile(each, fresh_copy(scheme, work), env, work)


if __name__ == "__main__":
    main()
