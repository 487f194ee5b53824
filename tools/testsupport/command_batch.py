"""Many runs of a command in few processes, through a batch driver (tools/testsupport/CommandBatch.h).

A sanitized process takes far longer to start and end than a short run of our programs takes, so
a test of hundreds of runs hands them to a driver that runs them one after another in one
process and reports each run's exit status. A run that ends the whole process (a crash, a fatal
error that exits at once) gets the process's exit status, as a process of its own would have,
and the runs after it go to a new driver process.

    results, failures = run_batch(DRIVER, [[argument, ...], ...], work_directory)

results[i] is (exit status, standard error bytes) of run i, with None for the status of a run
that stopped making progress (killed after STALL_SECONDS, generous enough for a loaded machine:
a run takes well under a second alone). failures lists what went wrong outside any one run: a
driver that ended badly after its last run (a leak report at exit, say).
"""
import os
import pathlib
import selectors
import subprocess

STALL_SECONDS = 180
SANITIZER_MARKS = (b"ERROR: AddressSanitizer", b"ERROR: LeakSanitizer", b"runtime error:",
                   b"ERROR: UndefinedBehaviorSanitizer")


def sanitizer_report(stderr):
    """True when the bytes hold a sanitizer's report."""
    return any(mark in stderr for mark in SANITIZER_MARKS)


class _Lines:
    """Lines of a pipe, each awaited at most `seconds`; None at the end of the pipe or on a stall."""

    def __init__(self, pipe):
        self.pipe = pipe
        self.buffer = b""
        self.selector = selectors.DefaultSelector()
        self.selector.register(pipe, selectors.EVENT_READ)

    def next(self, seconds):
        while b"\n" not in self.buffer:
            if not self.selector.select(seconds):
                return None, True
            chunk = os.read(self.pipe.fileno(), 65536)
            if not chunk:
                return None, False
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode(), False


def _one_process(driver, runs, first, work, results):
    """Runs runs[first:] in one driver process; returns the index to go on from and a failure or None."""
    listing = work / f"batch{first}.list"
    errors = [work / f"run{index}.stderr" for index in range(first, len(runs))]
    with open(listing, "w", encoding="utf-8", newline="\n") as out:
        for error, arguments in zip(errors, runs[first:]):
            if any("\t" in a or "\n" in a for a in arguments):
                raise ValueError(f"an argument holds a TAB or a line break: {arguments!r}")
            out.write("\t".join([str(error)] + [str(a) for a in arguments]) + "\n")
    own_errors = work / f"batch{first}.stderr"
    with open(own_errors, "wb") as own:
        process = subprocess.Popen([str(driver), str(listing)], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=own)
    lines = _Lines(process.stdout)
    running = None
    stalled = False
    while True:
        line, stalled = lines.next(STALL_SECONDS)
        if line is None:
            break
        word, number, *status = line.split()
        if word == "begin":
            running = first + int(number)
        elif word == "end":
            results[running] = (int(status[0]), errors[running - first].read_bytes())
            running = None
    if stalled:
        process.kill()
    exit_status = process.wait()
    process.stdout.close()
    if running is not None:
        results[running] = (None if stalled else exit_status, errors[running - first].read_bytes())
        return running + 1, None
    own_text = own_errors.read_bytes()
    if exit_status != 0 or sanitizer_report(own_text):
        return len(runs), f"{driver} ended with {exit_status} after its last run: {own_text[-2000:]!r}"
    if any(result is None for result in results[first:]):
        return len(runs), f"{driver} ended with {exit_status} before every run was done: {own_text[-2000:]!r}"
    return len(runs), None


def run_batch(driver, runs, work):
    work = pathlib.Path(work)
    results = [None] * len(runs)
    failures = []
    at = 0
    while at < len(runs):
        at, failure = _one_process(driver, runs, at, work, results)
        if failure:
            failures.append(failure)
    return results, failures
