#!/usr/bin/env python3
"""The built programs under a file size limit (`prlimit --fsize`), as a user on a machine with
such a limit starts them: a write past the limit fails, and the program says so its own way and
ends with its own exit status; none is ended by the signal SIGXFSZ.

- netcalc calculates a copy of the demo tables under an 8 KB limit: exit status 1 (a fatal file
  error) and its standard error names the table it could not write and why ("File too large"),
  once.
- Each console program (netcalc, launcherctl and the tools) writes its standard error into a file
  on a disk at the limit: it ends with the status it ends with without the limit, and the file
  stays empty (without the limit the same run writes into it, so its write was refused).
- The GUI programs (Tevraed, QvPv) ignore SIGXFSZ from their start: /proc/<pid>/status lists it
  among the signals the running process ignores.

    programs_under_limit.py <folder of the built programs> <demo table prefix>
"""
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# A loaded machine starts a sanitized program slowly; the wait ends as soon as the answer is in.
START_WITHIN_SECONDS = 300


def limited(size):
    """A preexec_fn that sets the file size limit of the child (its hard limit stays)."""
    def apply():
        _, hard = resource.getrlimit(resource.RLIMIT_FSIZE)
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, hard))
    return apply


def how_it_ended(returncode):
    if returncode < 0:
        return f'killed by {signal.Signals(-returncode).name}'
    return f'exit status {returncode}'


def netcalc_under_limit(bin_dir, demo_prefix, work, failures):
    run_dir = os.path.join(work, 'netcalc')
    os.makedirs(run_dir)
    source_dir, code = os.path.split(demo_prefix)
    for name in os.listdir(source_dir):
        if name.startswith(code):
            shutil.copy(os.path.join(source_dir, name), run_dir)
    done = subprocess.run([os.path.join(bin_dir, 'netcalc'), os.path.join(run_dir, code)], cwd=run_dir,
                          capture_output=True, preexec_fn=limited(8192), timeout=600)
    error = done.stderr.decode('utf-8', 'replace')
    if done.returncode != 1:
        failures.append(f'netcalc under an 8 KB limit: {how_it_ended(done.returncode)}, not 1; {error!r}')
    elif 'File too large' not in error or run_dir not in error:
        failures.append(f'netcalc under an 8 KB limit does not name the file it could not write: {error!r}')
    elif error.count('File too large') != 1:
        failures.append(f'netcalc under an 8 KB limit says the failed write more than once: {error!r}')


def console_runs(bin_dir, work):
    """(name, command, working directory): each writes to its standard error and ends."""
    empty = os.path.join(work, 'empty')
    os.makedirs(empty)
    tool = lambda name: os.path.join(bin_dir, name)
    return [
        ('netcalc without tables', [tool('netcalc'), os.path.join(empty, 'NONE')], empty),
        ('launcherctl usage', [tool('launcherctl')], empty),
        ('dbfutil usage', [tool('dbfutil')], empty),
        ('demoreport usage', [tool('demoreport')], empty),
        ('netfixture with a missing description', [tool('netfixture'), os.path.join(empty, 'none.net'),
                                                   os.path.join(empty, 'NET')], empty),
        ('demoscheme usage', [tool('demoscheme')], empty),
        ('graphshow usage', [tool('graphshow')], empty),
    ]


def console_output_at_limit(bin_dir, work, failures):
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
    for name, command, cwd in console_runs(bin_dir, work):
        ends = []
        for size, log in ((resource.RLIM_INFINITY, 'free'), (0, 'limited')):
            path = os.path.join(work, f'{name}.{log}.txt'.replace(' ', '_'))
            with open(path, 'wb') as output:
                done = subprocess.run(command, cwd=cwd, env=env, stdout=output, stderr=output,
                                      preexec_fn=limited(size), timeout=600)
            ends.append((done.returncode, os.path.getsize(path)))
        (free_status, free_size), (limited_status, limited_size) = ends
        if free_size == 0:
            failures.append(f'{name}: writes nothing to its standard error, so the limit tests nothing')
        if limited_status != free_status:
            failures.append(f'{name} at the limit: {how_it_ended(limited_status)}, '
                            f'not the {how_it_ended(free_status)} it ends with otherwise')
        if limited_size != 0:
            failures.append(f'{name} at the limit: {limited_size} bytes went past a limit of 0')


def ignored_signals(pid):
    with open(f'/proc/{pid}/status') as status:
        for line in status:
            if line.startswith('SigIgn:'):
                return int(line.split()[1], 16)
    return 0


def gui_ignores_from_start(bin_dir, work, failures):
    bit = 1 << (signal.SIGXFSZ - 1)
    for program in ('Tevraed', 'QvPv'):
        folder = os.path.join(work, program)
        runtime = os.path.join(folder, 'runtime')
        os.makedirs(runtime, mode=0o700)
        path = os.path.join(bin_dir, program)
        if program == 'QvPv':
            # A copy of its own: the viewer hands a start to one already running from the same
            # program file, which would end this one at once.
            path = shutil.copy(path, folder)
        env = dict(os.environ, QT_QPA_PLATFORM='offscreen', XDG_RUNTIME_DIR=runtime)
        started = subprocess.Popen([path], cwd=folder, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + START_WITHIN_SECONDS
            ignores = False
            while not ignores and started.poll() is None and time.monotonic() < deadline:
                try:
                    ignores = bool(ignored_signals(started.pid) & bit)
                except FileNotFoundError:
                    break
                time.sleep(0.05)
            if not ignores:
                failures.append(f'{program} does not ignore SIGXFSZ once started')
        finally:
            started.terminate()
            started.wait(timeout=60)


def main():
    bin_dir, demo_prefix = sys.argv[1:3]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        netcalc_under_limit(bin_dir, demo_prefix, work, failures)
        console_output_at_limit(bin_dir, work, failures)
        gui_ignores_from_start(bin_dir, work, failures)
    for failure in failures:
        print('FAIL', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
