#!/usr/bin/env python3
"""The editor and a controller in two processes: the controller connects over the editor's
endpoint, a wrong thread id gets no reply, copy-data before a connect and from a window that did
not connect is not acted on (result 0), and after the connect every request is (result 1).
launcherctl's exit status says whether it did what it was asked: 0 when every request was
accepted, 1 when one was not (sent 0, no reply) or the program was unreachable, 2 for a command
line it cannot use."""
import os
import subprocess
import sys
import tempfile
import time

ANSWER_WITHIN_SECONDS = 300


def run_with_status(ctl, target, *commands):
    done = subprocess.run([ctl, str(target), *commands], capture_output=True, text=True, timeout=60)
    return done.stdout.split('\n')[:-1], done.returncode


def run(ctl, target, *commands):
    return run_with_status(ctl, target, *commands)[0]


def unreachable_and_usage(ctl):
    """Outcomes that need no program: nothing listens for a thread id (this script's own process
    has no endpoint), a command line launcherctl cannot use."""
    failures = []
    expectations = [
        ((os.getpid(), 'restore', 'controlled'), ['unreachable', 'unreachable'], 1),
        ((os.getpid(), 'connect'), ['unreachable', 'no reply'], 1),
        ((os.getpid(),), [], 2),
        ((os.getpid(), 'jump'), [], 2),
        (('not-a-pid', 'restore'), [], 2),
    ]
    for (target, *commands), lines, status in expectations:
        got = run_with_status(ctl, target, *commands)
        if got != (lines, status):
            failures.append(f'{(target, *commands)}: {got} != {(lines, status)}')
    return failures


def main():
    editor_path, ctl = sys.argv[1], sys.argv[2]
    failures = unreachable_and_usage(ctl)
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        env = dict(os.environ, QT_QPA_PLATFORM='offscreen', XDG_RUNTIME_DIR=runtime)
        os.environ['XDG_RUNTIME_DIR'] = runtime
        editor = subprocess.Popen([editor_path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            pid = editor.pid
            # The editor's start-up takes a second or two alone; on a loaded machine, far longer.
            deadline = time.monotonic() + ANSWER_WITHIN_SECONDS
            while run(ctl, pid, 'restore') != ['sent 1']:
                if time.monotonic() > deadline:
                    failures.append(f'the editor never answered within {ANSWER_WITHIN_SECONDS} s')
                    break
                time.sleep(0.1)
            expectations = [
                (('connect-as', str(pid + 1)), ['sent 0', 'no reply'], 1),
                (('connect-as', str(pid | 0x80000000)), ['sent 0', 'no reply'], 1),
                (('tevra', '/before/connect/'), ['sent 0'], 1),
                (('connect', 'tevra', '/opt/tevra/', 'name', 'Сеть', 'controlled'),
                 ['sent 1', f'reply {pid}', 'sent 1', 'sent 1', 'sent 1'], 0),
                # One request not accepted among accepted ones fails the whole call.
                (('restore', 'tevra', '/not/connected/', 'restore'), ['sent 1', 'sent 0', 'sent 1'], 1),
            ]
            for commands, expected, status in expectations:
                got = run_with_status(ctl, pid, *commands)
                if got != (expected, status):
                    failures.append(f'{commands}: {got} != {(expected, status)}')
            # Another controller process has not connected: its copy-data is not acted on.
            got = run_with_status(ctl, pid, 'name', 'x')
            if got != (['sent 0'], 1):
                failures.append(f'copy-data from a window that did not connect: {got}')
        finally:
            editor.terminate()
            editor.wait(timeout=30)
    for failure in failures:
        print('FAIL', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
