#!/usr/bin/env python3
"""Every program that prints its results says so when they are lost on the way out, and ends with
a non-zero exit status instead of 0: one table of cases, each program run three ways.

- free: standard output into a file without a limit: the case's exit status (0, but for a
  launcherctl that reaches no program and says so) and its results there (more than a few bytes,
  so that the next way cuts them);
- limited: the same under `prlimit --fsize` at half of what it printed free, as a user's shell with
  a file size limit (`ulimit -f`) starts it: only a piece of the results reaches the file;
- full: standard output on "/dev/full", which takes no byte (a full disk).

A lost output must be said on standard error, once ("<program>: cannot write the standard output",
followed by the reason the system gave where the refused write was the program's last), with a
non-zero exit status. A program that writes files of its own as
well (netcalc its tables and log, demoscheme a scheme) meets any size limit there first, so it is
run the full way only. netfixture and graphshow print nothing on standard output (they write
tables and a picture), so they have no case here; they end through the same check.

    lost_standard_output.py <folder of the built programs> <demo table prefix> <no-load network
                            description> <product directory>
"""
import os
import shutil
import subprocess
import sys
import tempfile

REASONS = {'limited': 'File too large', 'full': 'No space left on device'}


def cases(bin_dir, demo_prefix, spine, product, work):
    """(name, program, arguments, working directory, ways, exit status when free): the programs
    that print results."""
    tool = lambda name: os.path.join(bin_dir, name)
    demo_table = demo_prefix + 'pos.dbf'
    runtime = os.path.join(work, 'runtime')
    os.makedirs(runtime, mode=0o700)
    # netcalc on a set whose consumer draws nothing: it stops with the line saying why on its console.
    no_load = os.path.join(work, 'noload')
    os.makedirs(no_load)
    subprocess.run([tool('netfixture'), spine, os.path.join(no_load, 'SPN')], check=True)
    product_copy = os.path.join(work, 'product')
    shutil.copytree(product, product_copy, symlinks=True)
    both = ('limited', 'full')
    return [
        ('demoreport', 'demoreport', [demo_prefix], work, both, 0),
        # Thread id 1 is no program of the complex: every command prints "unreachable", and the
        # exit status says the requests were not done.
        ('launcherctl', 'launcherctl', ['1', 'restore', 'controlled', 'restore'], work, both, 1),
        # A dump longer than stdio's buffer: refused part-way through, not only at its end.
        ('dbfutil dump', 'dbfutil', ['dump', demo_prefix + 'uch.dbf'], work, both, 0),
        ('dbfutil structure', 'dbfutil', ['structure', demo_table], work, both, 0),
        ('netcalc', 'netcalc', [os.path.join(no_load, 'SPN')], no_load, ('full',), 0),
        ('demoscheme', 'demoscheme', [demo_prefix, product_copy], work, ('full',), 0),
    ], runtime


def run(bin_dir, program, arguments, cwd, env, way, work, limit=None):
    """Runs one case one way: (exit status, bytes that reached the output file, standard error)."""
    command = [os.path.join(bin_dir, program)] + arguments
    if way == 'limited':
        command = ['prlimit', f'--fsize={limit}'] + command
    target = '/dev/full' if way == 'full' else os.path.join(work, f'{program}.{way}.out')
    with open(target, 'wb') as output:
        done = subprocess.run(command, cwd=cwd, env=env, stdout=output, stderr=subprocess.PIPE, timeout=600)
    printed = b'' if way == 'full' else open(target, 'rb').read()
    return done.returncode, printed, done.stderr.decode('utf-8', 'replace')


def main():
    bin_dir, demo_prefix, spine, product = (os.path.abspath(arg) for arg in sys.argv[1:5])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        table, runtime = cases(bin_dir, demo_prefix, spine, product, work)
        env = dict(os.environ, QT_QPA_PLATFORM='offscreen', XDG_RUNTIME_DIR=runtime)
        for name, program, arguments, cwd, ways, done_status in table:
            status, printed, error = run(bin_dir, program, arguments, cwd, env, 'free', work)
            if status != done_status or len(printed) < 8:
                failures.append(f'{name} free: exit status {status}, {len(printed)} bytes printed; {error!r}')
                continue
            for way in ways:
                lost_status, kept, said = run(bin_dir, program, arguments, cwd, env, way, work, len(printed) // 2)
                # The reason follows where the write that met it was the program's last (a refusal
                # inside a long output leaves stdio only its error flag).
                said_lines = [line for line in said.splitlines()
                              if line.startswith(f'{program}: cannot write the standard output')]
                expected = (f'{program}: cannot write the standard output',
                            f'{program}: cannot write the standard output: {REASONS[way]}')
                if way == 'limited' and len(kept) >= len(printed):
                    failures.append(f'{name} {way}: the limit cut nothing ({len(kept)} bytes)')
                if lost_status == 0:
                    failures.append(f'{name} {way}: exit status 0 with its output lost; {said!r}')
                if len(said_lines) != 1 or said_lines[0] not in expected:
                    failures.append(f'{name} {way}: standard error does not say {expected[1]!r} once: {said!r}')
    for failure in failures:
        print('FAIL', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
