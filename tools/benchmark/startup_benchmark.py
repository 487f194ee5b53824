#!/usr/bin/python3
"""Start-up of the editor to an opened demo scheme (a timed script, not a test).

    startup_benchmark.py [--build DIR] [--baseline DIR] [--runs N] [--scheme PATH] [--profile]

Times `Tevraed <scheme>` from process start until the opened scheme has been
painted: the program runs offscreen (QT_QPA_PLATFORM=offscreen) with
TEVRAED_QUIT_AFTER_FIRST_PAINT=1, which makes it quit once an editor window's
drawing has been painted for the first time, so the figure is the whole
process, start to exit (the exit after the paint included: an upper bound of
start-up to paint). The scheme is the demo scheme the build writes
(build/product/Project/DEMO/DEMO.wgrf, target demo_scheme); every run opens a
fresh copy of its folder, and the copy is not timed. One warm-up run is not
counted. Prints the median, the fastest and the slowest of N runs (default
21), the median processor time (user + system, which depends less on the
machine's load than the wall time), the goal (under 250 ms) and the load
average before and after.
With --baseline DIR, the Tevraed of another build tree (the current main
branch, say) runs in the same loop, alternating with this build's, on the
same copy of the scheme, and its figures are printed beside.
With --profile, records one more run with `perf record --call-graph dwarf`
and prints the functions that take most of the time (children included).
"""
import argparse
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
# A run that has not ended by then is stuck (a message box waits for an answer offscreen).
RUN_TIMEOUT_SECONDS = 30


def program_environment(runtime_dir):
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = "offscreen"
    env["TEVRAED_QUIT_AFTER_FIRST_PAINT"] = "1"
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
        result = subprocess.run([str(program), str(scheme_path)], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=RUN_TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        sys.exit(f"{program} did not end within {RUN_TIMEOUT_SECONDS} s on {scheme_path} "
                 "(a message box waiting offscreen?)")
    elapsed = time.perf_counter() - started
    cpu = children_cpu_seconds() - cpu_before
    if result.returncode != 0:
        sys.exit(f"{program} ended with {result.returncode}:\n{result.stderr.decode(errors='replace')}")
    if result.stdout:
        sys.exit(f"{program} printed on stdout: {result.stdout.decode(errors='replace')!r}")
    return elapsed, cpu


def describe(label, runs):
    walls = [wall for wall, _ in runs]
    cpus = [cpu for _, cpu in runs]
    median = statistics.median(walls)
    print(f"  {label}: median {median * 1000:.0f} ms, fastest {min(walls) * 1000:.0f} ms, "
          f"slowest {max(walls) * 1000:.0f} ms; processor time median {statistics.median(cpus) * 1000:.0f} ms")
    return median


def profile(program, scheme_path, env, work):
    data = work / "perf.data"
    subprocess.run(["perf", "record", "-q", "-F", "2000", "--call-graph", "dwarf,16384", "-o", str(data),
                    str(program), str(scheme_path)], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    report = subprocess.run(["perf", "report", "-i", str(data), "--children", "--sort", "sym", "-g", "none",
                             "--percent-limit", "2"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            check=True, text=True)
    print("\nperf, share of the run's samples with what the function calls (>= 2 %):")
    for line in report.stdout.splitlines():
        if line.strip() and not line.startswith("#"):
            print("  " + line.strip())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build"), help="the build tree (default: build/)")
    parser.add_argument("--baseline", help="another build tree whose Tevraed runs alternately, for comparison")
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--scheme", help="the scheme file (default: the build's demo scheme)")
    parser.add_argument("--profile", action="store_true", help="one more run under perf record")
    args = parser.parse_args()

    build = pathlib.Path(args.build).resolve()
    program = build / "bin" / "Tevraed"
    scheme = pathlib.Path(args.scheme).resolve() if args.scheme else build / "product/Project/DEMO/DEMO.wgrf"
    if not program.exists():
        sys.exit(f"{program} is missing: build the target Tevraed")
    baseline = pathlib.Path(args.baseline).resolve() / "bin" / "Tevraed" if args.baseline else None
    if baseline is not None and not baseline.exists():
        sys.exit(f"{baseline} is missing: build the target Tevraed in the baseline tree")
    if not scheme.exists():
        sys.exit(f"{scheme} is missing: build the target demo_scheme")
    if args.runs < 1:
        sys.exit("--runs must be at least 1")

    with tempfile.TemporaryDirectory(prefix="tevra-startup-") as temp:
        work = pathlib.Path(temp)
        runtime_dir = work / "runtime"
        runtime_dir.mkdir(mode=0o700)
        env = program_environment(runtime_dir)
        load_before = os.getloadavg()
        programs = [program] + ([baseline] if baseline is not None else [])
        for each in programs:
            timed_run(each, fresh_copy(scheme, work), env)  # warm-up: the file cache, not counted
        runs = {each: [] for each in programs}
        for _ in range(args.runs):
            for each in programs:
                runs[each].append(timed_run(each, fresh_copy(scheme, work), env))
        load_after = os.getloadavg()

        print(f"Tevraed start-up to the first paint of {scheme.name}, whole process, {args.runs} runs")
        median = describe(f"this build ({program})", runs[program])
        if baseline is not None:
            describe(f"baseline ({baseline})", runs[baseline])
        print(f"  goal: under {GOAL_SECONDS * 1000:.0f} ms -> {'met' if median < GOAL_SECONDS else 'NOT met'}")
        print(f"  load average before {load_before[0]:.2f} {load_before[1]:.2f} {load_before[2]:.2f}, "
              f"after {load_after[0]:.2f} {load_after[1]:.2f} {load_after[2]:.2f} "
              f"({os.cpu_count()} processors)")
        if args.profile:
            if shutil.which("perf") is None:
                sys.exit("perf is missing (apt-get install linux-perf)")
            profile(program, fresh_copy(scheme, work), env, work)


if __name__ == "__main__":
    main()
