#!/usr/bin/python3
"""A sweep of generated meshed networks through netcalc.

  mesh_sweep_test.py NETCALC NETFIXTURE [COUNT [SEED]]

Generates COUNT (300 unless given) meshed networks from SEED: rings of 3 to 8
chambers fed from the source through one line, the same rings closed at the
source, and grids of chambers fed at a corner; each with or without a
pressure regulator in the ring, a booster station on the feed (with a
characteristic or with a flat one), and a jumper between the lines at a
chamber; pipes from 57x3.5 to 273x7, lengths 50 to 500 m, a consumer of 0.1
to 0.5 Gcal/h on most chambers. Each is written with the fixture builder,
calculated with netcalc, and checked:
- the protocol never says the matrix loop ran out;
- both invariants of node_balance.py hold on the written tables (every node
  balanced, every loop's head losses closed).
It prints the matrices formed per matrix loop (median, largest) and exits 1
on any limit line or invariant failure. Run it with an older netcalc to see
the figures before a change.
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from matrix_loops import MATRIX_LIMIT_LINE, matrix_loops  # noqa: E402
from node_balance import check_invariants  # noqa: E402
from test_networks import SOURCE_LEVEL, Network  # noqa: E402

PIPES = [(57, 3.5), (76, 3.5), (89, 4), (108, 4), (133, 4), (159, 4.5), (219, 6), (273, 7)]


def pipe(rng):
    outer, wall = rng.choice(PIPES)
    return outer, wall, rng.randrange(50, 501, 10), rng.choice((0, 1, 2, 3))


def ring_network(rng, name, at_source):
    """A ring of 3 to 8 chambers, fed through one line or closed at the source."""
    net = Network(name)
    count = rng.randint(3, 8)
    chambers = [f"К{i}" for i in range(1, count + 1)]
    net.nodes = list(chambers)
    ring = ["ИСТ", *chambers, "ИСТ"] if at_source else [*chambers, chambers[0]]
    if not at_source:
        net.sections.append(("ИСТ", chambers[0], *pipe(rng)))
    net.sections += [(a, b, *pipe(rng)) for a, b in zip(ring, ring[1:])]
    return net, ring


def grid_network(rng, name):
    """A grid of 2 x 2 to 3 x 4 chambers fed at a corner."""
    net = Network(name)
    rows, columns = rng.randint(2, 3), rng.randint(2, 4)
    cell = {(r, c): f"Г{r}{c}" for r in range(rows) for c in range(columns)}
    net.nodes = list(cell.values())
    net.sections.append(("ИСТ", cell[(0, 0)], *pipe(rng)))
    for (r, c), name_ in cell.items():
        if c + 1 < columns:
            net.sections.append((name_, cell[(r, c + 1)], *pipe(rng)))
        if r + 1 < rows:
            net.sections.append((name_, cell[(r + 1, c)], *pipe(rng)))
    return net, [cell[(0, 0)], cell[(0, 1)], cell[(1, 1)], cell[(1, 0)], cell[(0, 0)]]


def add_consumers(rng, net):
    for chamber in net.nodes:
        if rng.random() < 0.85:
            consumer = "Д" + chamber
            net.consumers[consumer] = round(rng.uniform(0.1, 0.5), 3)
            net.sections.append((chamber, consumer, rng.choice(PIPES[:4])[0], 4 if rng.random() < 0.5 else 3.5,
                                 rng.randrange(20, 81, 10), 2))
    if not net.consumers:
        net.consumers["Д" + net.nodes[0]] = 0.3
        net.sections.append((net.nodes[0], "Д" + net.nodes[0], 89, 4, 40, 2))


def add_regulator(rng, net, ring):
    """A supply regulator on a ring section between two chambers."""
    pairs = [(a, b) for a, b in zip(ring, ring[1:]) if a != "ИСТ" and b != "ИСТ"]
    if not pairs:
        return
    a, b = rng.choice(pairs)
    for k, section in enumerate(net.sections):
        if section[:2] == (a, b):
            outer, wall, length, zeta = section[2:6]
            net.sections[k:k + 1] = [(a, "РД", outer, wall, length, zeta), ("РД", b, outer, wall, 20, 0)]
            break
    net.extra.append(f'regulator РД GEO_OTM={SOURCE_LEVEL} MODE_R_F=Установ. MODE_R_B="Не устан." NAIM_F={b} '
                     f'PRESS_R_F={rng.randint(50, 62)} PROPUSK_F=50 ZONA_F=0.5 MAX_PR_F=100')


def add_booster(rng, net):
    """A booster station on the source's feed, with or without a characteristic."""
    first = net.sections[0]
    if first[0] != "ИСТ":
        return
    net.sections[0:1] = [("ИСТ", "НС", *first[2:6]), ("НС", first[1], *first[2:4], 20, 0)]
    points = "X1_G1=10 X1_H1=20 X1_G2=40 X1_H2=12" if rng.random() < 0.5 else "X1_G1=10 X1_H1=10 X1_G2=40 X1_H2=10"
    net.extra.append(f"booster НС GEO_OTM={SOURCE_LEVEL} NAIM_F={first[1]} X1_KOL=1 X1_KOL_R=1 {points} "
                     "KAVIT_1=5 W_PRESS_1=150")


def add_jumper(rng, net):
    """A jumper between the lines behind a chamber, with a consumer on it."""
    chamber = rng.choice(net.nodes)
    net.jumpers["П"] = (57, 3, 5, 20)
    net.sections.append((chamber, "П", *pipe(rng)))
    net.consumers["Д-П"] = round(rng.uniform(0.1, 0.5), 3)
    net.sections.append(("П", "Д-П", 89, 4, 40, 2))


def generate(rng, index):
    kind = ("ring", "atsource", "grid")[index % 3]
    name = f"s{index:03d}"
    if kind == "grid":
        net, ring = grid_network(rng, name)
    else:
        net, ring = ring_network(rng, name, kind == "atsource")
    add_consumers(rng, net)
    if rng.random() < 0.3:
        add_regulator(rng, net, ring)
    if kind != "atsource" and rng.random() < 0.3:
        add_booster(rng, net)
    if rng.random() < 0.3:
        add_jumper(rng, net)
    return net, kind


def main(argv):
    netcalc, netfixture = (os.path.abspath(p) for p in argv[:2])
    count = int(argv[2]) if len(argv) > 2 else 300
    seed = int(argv[3]) if len(argv) > 3 else 83
    rng = random.Random(seed)
    loops, limits, failures, by_kind = [], [], [], {}
    with tempfile.TemporaryDirectory() as directory:
        for index in range(count):
            net, kind = generate(rng, index)
            path = os.path.join(directory, net.name + ".net")
            with open(path, "w", encoding="utf-8") as f:
                f.write(net.description())
            prefix = os.path.join(directory, net.name)
            subprocess.run([netfixture, path, prefix], check=True, capture_output=True)
            result = subprocess.run([netcalc, prefix], cwd=directory, capture_output=True)
            with open(os.path.join(directory, "protocol"), "rb") as f:
                log = f.read().decode("cp866")
            if result.returncode != 0:
                failures.append(f"{net.name}: exit status {result.returncode}")
                continue
            these = matrix_loops(log)
            loops += these
            by_kind.setdefault(kind, []).extend(these)
            if MATRIX_LIMIT_LINE in log:
                limits.append(f"{net.name} ({kind}): matrices per loop {these}")
            failures += check_invariants(prefix, net.name)
    for line in limits:
        print("LIMIT: " + line)
    for line in failures:
        print("FAIL: " + line)
    print(f"{count} networks, {len(loops)} matrix loops: matrices formed per loop median "
          f"{statistics.median(loops)}, largest {max(loops)}; {len(limits)} with the limit line, "
          f"{len(failures)} invariant failures")
    for kind, values in sorted(by_kind.items()):
        print(f"  {kind}: {len(values)} loops, median {statistics.median(values)}, largest {max(values)}")
    return 1 if limits or failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
