#!/usr/bin/env python3
"""Another user on the same machine cannot stand in for the editor or the viewer.

1. Without a runtime folder the sockets' folder lies in the temporary folder under a name anyone
   can guess. User nobody makes those names first, open to all: the program refuses them (its
   error output names the folder) and makes nothing there; nobody then listens where the
   program's endpoint would be, and the owner's launcherctl sends it nothing.
2. A listener of user nobody stands at an endpoint's place in the owner's own private folder:
   launcherctl refuses it (saying whose it is), sends it nothing and ends with exit status 1.

Needs root, to act as nobody; exits 77 (skipped) otherwise.
usage: foreign_user.py <Tevraed> <QvPv> <launcherctl>"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

NOBODY = 65534
START_WITHIN_SECONDS = 300  # a loaded machine starts the programs slowly

# A listener at argv[1]: bound as the user that runs it, then (with argv[2] == 'drop') turned
# into user nobody before it listens, so that its peers see nobody. Prints "ready", counts the
# bytes of every connection until its input closes, then prints the count.
LISTENER = r'''
import os, select, socket, sys
path, drop = sys.argv[1], sys.argv[2] == 'drop'
os.makedirs(os.path.dirname(path), mode=0o700 if drop else 0o777, exist_ok=True)
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
os.chmod(path, 0o777)
if drop:
    os.setgid(65534)
    os.setuid(65534)
server.listen(8)
print('ready', flush=True)
watched, total = [sys.stdin, server], 0
while True:
    readable, _, _ = select.select(watched, [], [])
    if sys.stdin in readable and not sys.stdin.readline():
        break
    for s in readable:
        if s is server:
            connection, _ = server.accept()
            watched.append(connection)
        elif s is not sys.stdin:
            got = s.recv(4096)
            total += len(got)
            if got:
                s.send(b'\1\0\0\0')
            else:
                watched.remove(s)
print(total, flush=True)
'''

AS_NOBODY = ['setpriv', f'--reuid={NOBODY}', f'--regid={NOBODY}', '--clear-groups']


def start_listener(path, as_nobody):
    command = (AS_NOBODY if as_nobody else []) + [sys.executable, '-c', LISTENER, path,
                                                  'keep' if as_nobody else 'drop']
    listener = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    if listener.stdout.readline().strip() != 'ready':
        raise RuntimeError(f'the listener at {path} did not start')
    return listener


def bytes_received(listener):
    listener.stdin.close()
    count = int(listener.stdout.readline())
    listener.wait(timeout=30)
    return count


def run_ctl(ctl, env, target, *commands):
    done = subprocess.run([ctl, str(target), *commands], capture_output=True, text=True, timeout=120,
                          env=env)
    return done.stdout.split('\n')[:-1], done.stderr, done.returncode


def wait_for_refusal(program, env, log_path, folder):
    """Starts `program`; returns its process once its error output has refused `folder`, or a
    failure text when it never did (or made its socket there instead)."""
    log = open(log_path, 'w')
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=log)
    deadline = time.monotonic() + START_WITHIN_SECONDS
    expected = f'no local sockets: the folder {folder} belongs to user {NOBODY}'
    while time.monotonic() < deadline:
        with open(log_path) as written:
            if expected in written.read():
                return process, None
        if os.listdir(folder):
            return process, f'{program} made {os.listdir(folder)} in {folder}, which nobody made'
        if process.poll() is not None:
            return process, f'{program} ended with {process.returncode}'
        time.sleep(0.1)
    return process, f'{program} never refused {folder}'


def taken_fallback_folder(programs, ctl):
    failures = []
    for program in programs:
        name = os.path.basename(program)
        shared = tempfile.mkdtemp()  # stands for /tmp
        os.chmod(shared, 0o1777)
        env = {k: v for k, v in os.environ.items() if k != 'XDG_RUNTIME_DIR'}
        env.update(TMPDIR=shared, QT_QPA_PLATFORM='offscreen')
        # Both names a fallback may take: ours and the one Qt's runtime folder falls back to.
        taken = [os.path.join(shared, f'tevra-{os.getuid()}'), os.path.join(shared, 'runtime-root')]
        for folder in taken:
            subprocess.run(AS_NOBODY + ['mkdir', '-m', '0777', folder], check=True)
        process, failure = wait_for_refusal(program, env, os.path.join(shared, name + '.log'), taken[0])
        try:
            if failure:
                failures.append(failure)
                continue
            impostor = start_listener(os.path.join(taken[0], 'tevra', f'endpoint-{process.pid}'), True)
            lines, errors, status = run_ctl(ctl, env, process.pid, 'connect', 'restore')
            received = bytes_received(impostor)
            if received != 0:
                failures.append(f'{name}: the impostor received {received} bytes ({lines})')
            if any(line.startswith('sent') for line in lines):
                failures.append(f'{name}: launcherctl sent to the impostor: {lines}')
            if status != 1:
                failures.append(f'{name}: launcherctl refused the folder and ended with {status}')
            if f'the folder {taken[0]} belongs to user {NOBODY}' not in errors:
                failures.append(f'{name}: launcherctl did not say which folder it refused: {errors!r}')
        finally:
            process.terminate()
            process.wait(timeout=60)
            shutil.rmtree(shared, ignore_errors=True)
    return failures


def foreign_listener_in_own_folder(ctl):
    failures = []
    runtime = tempfile.mkdtemp()  # the owner's private runtime folder
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM='offscreen')
    target = 0x7A000000 + os.getpid() % 0x100000
    try:
        listener = start_listener(os.path.join(runtime, 'tevra', f'endpoint-{target}'), False)
        lines, errors, status = run_ctl(ctl, env, target, 'connect', 'restore')
        received = bytes_received(listener)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    if received != 0:
        failures.append(f'the listener of user nobody received {received} bytes ({lines})')
    if lines != ['unreachable', 'no reply', 'unreachable'] or status != 1:
        failures.append(f'launcherctl with a listener of user nobody: {lines}, exit status {status}')
    if f'it is served by user {NOBODY}' not in errors:
        failures.append(f'launcherctl did not say whose listener it refused: {errors!r}')
    return failures


def main():
    if os.geteuid() != 0:
        print('skipped: acting as another user needs root')
        return 77
    editor, viewer, ctl = sys.argv[1:4]
    failures = taken_fallback_folder([editor, viewer], ctl) + foreign_listener_in_own_folder(ctl)
    for failure in failures:
        print('FAIL', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
