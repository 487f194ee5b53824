#!/usr/bin/env python3
"""The editor and a controller in two processes: the controller connects over the editor's
endpoint, a wrong thread id gets no reply, copy-data before a connect and from a window that did
not connect is not acted on (result 0), and after the connect every request is (result 1)."""
import os
import subprocess
import sys
import tempfile
import time

ANSWER_WITHIN_SECONDS = 300


def run(ctl, target, *commands):
    done = subprocess.run([ctl, str(target), *commands], capture_output=True, text=True, timeout=60)
    return done.stdout.split('\n')[:-1]


def main():
    editor_path, ctl = sys.argv[1], sys.argv[2]
    failures = []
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
                (('connect-as', str(pid + 1)), ['sent 0', 'no reply']),
                (('connect-as', str(pid | 0x80000000)), ['sent 0', 'no reply']),
                (('tevra', '/before/connect/'), ['sent 0']),
                (('connect', 'tevra', '/opt/tevra/', 'name', 'Сеть', 'controlled'),
                 ['sent 1', f'reply {pid}', 'sent 1', 'sent 1', 'sent 1']),
            ]
            for commands, expected in expectations:
                got = run(ctl, pid, *commands)
                if got != expected:
                    failures.append(f'{commands}: {got} != {expected}')
            # Another controller process has not connected: its copy-data is not acted on.
            got = run(ctl, pid, 'name', 'x')
            if got != ['sent 0']:
                failures.append(f'copy-data from a window that did not connect: {got}')
        finally:
            editor.terminate()
            editor.wait(timeout=30)
    for failure in failures:
        print('FAIL', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
