#!/usr/bin/env python3
"""How long a controller waits, and how much memory the editor takes, while another peer floods
the editor's endpoint with restore requests on one connection.

Starts the editor (offscreen unless DISPLAY is set), then for each kind of flood — a peer that
never reads its answers, and one that reads them — sends the frames in one go from a thread and,
while it goes on, times a controller's restore request (a fresh connection each, as launcherctl
makes) every 50 ms. Prints the controller's answer times, how far the flood got, and the
editor's resident memory before, at its peak and after.

usage: flood_benchmark.py <Tevraed> [frames]      (default 20000 frames)"""
import os
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time


def registered_id(name):
    value = 2166136261
    for byte in name.encode():
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return 0xC000 + value % 0x4000


RESTORE = struct.pack('<4I', registered_id('LumisolRestoreMsgID'), 0, 0, 0)


def resident_kb(pid):
    with open(f'/proc/{pid}/status') as status:
        for line in status:
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
    return 0


def controller_request(path, timeout):
    """Seconds a restore request takes to be answered, or None."""
    started = time.monotonic()
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.settimeout(timeout)
        try:
            s.connect(path)
            s.sendall(RESTORE)
            answer = b''
            while len(answer) < 4:
                got = s.recv(4 - len(answer))
                if not got:
                    return None
                answer += got
        except OSError:
            return None
    return time.monotonic() - started


class Flood:
    def __init__(self, path, frames, reads_answers):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.socket.settimeout(0.2)
        self.frames, self.sent_bytes, self.answers = frames, 0, 0
        self.stop, self.done_at = False, None
        self.started = time.monotonic()
        self.threads = [threading.Thread(target=self.send)]
        if reads_answers:
            self.threads.append(threading.Thread(target=self.read))
        for thread in self.threads:
            thread.start()

    def send(self):
        data = RESTORE * self.frames
        while self.sent_bytes < len(data) and not self.stop:
            try:
                self.sent_bytes += self.socket.send(data[self.sent_bytes:self.sent_bytes + 65536])
            except socket.timeout:
                pass
            except OSError:
                return

    def read(self):
        while self.answers < self.frames and not self.stop:
            try:
                got = self.socket.recv(65536)
            except socket.timeout:
                continue
            except OSError:
                return
            if not got:
                return
            self.answers += len(got) // 4
        self.done_at = time.monotonic()

    def finish(self):
        self.stop = True
        for thread in self.threads:
            thread.join()
        self.socket.close()


def measure(pid, path, frames, reads_answers, seconds=20.0):
    before = resident_kb(pid)
    peak = before
    waits, lost = [], 0
    flood = Flood(path, frames, reads_answers)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and (flood.done_at is None):
        wait = controller_request(path, 30.0)
        if wait is None:
            lost += 1
        else:
            waits.append(wait)
        peak = max(peak, resident_kb(pid))
        time.sleep(0.05)
    flood_sent = flood.sent_bytes // len(RESTORE)
    done_in = None if flood.done_at is None else flood.done_at - flood.started
    flood.finish()
    time.sleep(1.0)
    after = resident_kb(pid)
    kind = 'reads its answers' if reads_answers else 'reads no answers'
    print(f'flood of {frames} frames, a peer that {kind}:')
    if waits:
        print(f'  controller answered {len(waits)} times, unanswered {lost}: median '
              f'{statistics.median(waits) * 1000:.1f} ms, longest {max(waits) * 1000:.1f} ms')
    else:
        print(f'  controller never answered ({lost} tries)')
    answered = f', {flood.answers} answers read' if reads_answers else ''
    finished = f', all answered in {done_in:.1f} s' if done_in is not None else ', not finished'
    print(f'  flood: {flood_sent} frames taken by the editor{answered}{finished}')
    print(f'  editor memory: {before / 1024:.1f} MB before, {peak / 1024:.1f} MB at most, '
          f'{after / 1024:.1f} MB after')


def main():
    editor = sys.argv[1]
    frames = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    runtime = tempfile.mkdtemp()
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    env.setdefault('QT_QPA_PLATFORM', 'offscreen' if 'DISPLAY' not in env else 'xcb')
    process = subprocess.Popen([editor], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        path = os.path.join(runtime, 'tevra', f'endpoint-{process.pid}')
        deadline = time.monotonic() + 300
        while controller_request(path, 5.0) is None:
            if time.monotonic() > deadline:
                print('the editor never answered')
                return 1
            time.sleep(0.2)
        time.sleep(2.0)  # settled after its start
        for reads_answers in (False, True):
            measure(process.pid, path, frames, reads_answers)
    finally:
        process.terminate()
        process.wait(timeout=60)
    return 0


if __name__ == '__main__':
    sys.exit(main())
