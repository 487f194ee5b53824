#!/usr/bin/python3
"""netcalc's hydraulic solution end to end, read back with python3-dbfread.

  hydraulics_runs_test.py NETCALC NETFIXTURE EPANET_TOOL_DIR DEMO_PREFIX

- Meshed pipe networks (a 5-node mesh, a 2-loop network of 12 branches on
  each line, a jumper joining both lines, a ring through a consumer, and
  loops at the source, with two parallel sections and without)
  are written with the fixture builder, calculated by netcalc and compared
  with EPANET 2.2 (epanet-js) on the equivalent network: every section pipe
  a short 1 m pipe whose minor loss reproduces the pipe's resistance S
  (computed here from the rough-pipe friction law, independently of the
  engine), the source's outlet and inlet heads as reservoirs, the consumers'
  heating flows as demands.
- Mass balance at every calculated node of every fixture, and both
  invariants of node_balance.py (the node balance, sources and stations
  included, and the head losses closed around every loop); the loop
  invariant also sees two parallel sections' flows exchanged, and 0.02 m
  added to one pipe's loss or to the throttled head on a ring through a
  pressure regulator.
- Every meshed network, rings fed through one line and closed at the source
  among them, balances long before the matrix loop's limit: no limit line in
  the protocol, at most 40 matrices in any matrix loop.
- Networks looped at the source (a consumer fed directly and through a
  chamber, two parallel sections to the chamber, a ring at the source, two
  parallel sections straight to one consumer) and a tree: the source's flow
  and heat output, and EPANET's outflow of the source's outlet reservoir.
- Two main sources on separate networks: each subscheme's consumers keep
  their resistances (SOPR_AB) in the design mode.
- Error 2 (a loop without load hanging on one chamber) and error 12 (two
  main sources on one network) reach O_ARTSET with their log lines.
- A network without load (one pump branch or parallel pump groups at the
  source; or only the second subscheme) stops the run on the console.
- A source whose two pump groups each hold a different head: every matrix
  loop runs to its limit with its limit line; the run writes the last
  values without an error code.
- The demo network: heads, pump head and pipe flows.
"""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

import dbfread

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from matrix_loops import MATRIX_LIMIT_LINE, matrix_loops  # noqa: E402
from node_balance import check_invariants  # noqa: E402
from test_networks import INLET, OUTLET, SOURCE_LEVEL, Network  # noqa: E402

NETCALC, NETFIXTURE, EPANET_DIR, DEMO_PREFIX = sys.argv[1:5]
FAILURES = []

# The balance rule of the matrix iterations: every node within 0.5 t/h.
BALANCE = 0.5
# netcalc stops when every node is within BALANCE; EPANET solves to 1e-7.
# The flows may then differ by the balance rule; a flow difference dG moves
# a head by 2 S G dG along a path, a few centimetres in these networks.
FLOW_TOLERANCE = BALANCE  # t/h
HEAD_TOLERANCE = 0.05     # m

ROUGHNESS, YEAR = 0.5, 2026
DESIGN_DIFFERENCE = 150 - 70  # chart supply less return at the design point


def check(condition, message):
    if not condition:
        FAILURES.append(message)
        print("FAIL: " + message)


def pipe_resistance(outer, wall, length, zeta):
    """S of a pipe, m per (t/h)^2, from the rough-pipe friction law."""
    d = outer - 2 * wall
    friction = 1 / (1.14 + 2 * math.log10(d / ROUGHNESS)) ** 2
    return (friction * length / (0.001 * d) + zeta) * 0.6375 / (0.1 * d) ** 4


def run_netcalc(directory, network):
    path = os.path.join(directory, network.name + ".net")
    with open(path, "w", encoding="utf-8") as f:
        f.write(network.description())
    prefix = os.path.join(directory, network.name)
    subprocess.run([NETFIXTURE, path, prefix], check=True)
    result = subprocess.run([NETCALC, prefix], cwd=directory, capture_output=True)
    check(result.returncode == 0, f"{network.name}: exit status {result.returncode} {result.stderr!r}")
    with open(os.path.join(directory, "protocol"), "rb") as f:
        log = f.read().decode("cp866")
    return prefix, log


def records(prefix, table):
    return list(dbfread.DBF(prefix + table + ".dbf", encoding="cp866", raw=True))


def number(raw):
    text = raw.decode("cp866").strip()
    return float(text) if text and not text.startswith("N") else None


def text(raw):
    return raw.decode("cp866").strip()


def error_code(prefix):
    return text(records(prefix, "oid")[0]["O_ARTSET"])


def node_heads(prefix):
    """Supply and return heads by object name, of every calculated object."""
    heads = {}
    for table in ("pos", "tk", "zdv"):
        for r in records(prefix, table):
            if text(r["PRIZN_F"]) == "0" and text(r["PRIZN_B"]) == "0":
                heads[text(r["NAIM"])] = (number(r["PRESS_F"]), number(r["PRESS_B"]))
    return heads


def section_flows(prefix):
    """(first object, second object, supply flow, return flow) of each
    section with a calculated pipe; None for a pipe not calculated."""
    flows = []
    for r in records(prefix, "uch"):
        supply = number(r["F_RASH"]) if text(r["F_NUM"]) == "1" else None
        back = number(r["B_RASH"]) if text(r["B_NUM"]) == "1" else None
        if supply is not None or back is not None:
            flows.append((text(r["NAIM1"]), text(r["NAIM2"]), supply, back))
    return flows


def check_mass_balance(name, prefix, network):
    """At every chamber the sections balance; at every consumer they carry its flow.

    A section's flow is positive from its second object to its first, so it
    leaves the second object and enters the first."""
    flows = section_flows(prefix)
    # Jumpers and mixing-station pumps join an object's supply and return node.
    jumper_flows = {text(r["NAIM"]): number(r["RASH_WATER"]) for r in records(prefix, "zdv")}
    jumper_flows.update({text(r["NAIM"]): number(r["SUM_RASH"]) for r in records(prefix, "ctp")})
    objects = set(network.nodes) | set(network.consumers) | set(jumper_flows)
    for obj in objects:
        for line, column in (("supply", 2), ("return", 3)):
            # A jumper's flow is positive from its return node to its supply node.
            jumper = jumper_flows.get(obj) or 0.0
            net_out = -jumper if line == "supply" else jumper
            for f in flows:
                flow = f[column] or 0.0  # a shut pipe carries nothing
                if f[1] == obj:
                    net_out += flow
                if f[0] == obj:
                    net_out -= flow
            # A consumer takes its flow out of the supply line and gives it back to the return line.
            demand = network.consumers.get(obj, 0) * 1000 / DESIGN_DIFFERENCE
            expected = -demand if line == "supply" else demand
            check(abs(net_out - expected) <= BALANCE,
                  f"{name}: {line} balance at {obj}: {net_out:.3f} t/h leave, {expected:.3f} expected")
    for failure in check_invariants(prefix, name):
        check(False, failure)


def epanet_input(network):
    """The network as EPANET sees it: two reservoirs and two pipe networks."""
    g = 32.2 * 0.3048  # the gravity EPANET's minor-loss formula uses
    area = math.pi / 4  # a 1 m pipe
    junctions, pipes = [], []
    for line in ("F", "B"):
        for n in network.nodes:
            junctions.append(f"{line}_{n} {SOURCE_LEVEL} 0")
        for j in network.jumpers:
            junctions.append(f"{line}_{j} {SOURCE_LEVEL} 0")
        for c, q in network.consumers.items():
            demand = q * 1000 / DESIGN_DIFFERENCE
            junctions.append(f"{line}_{c} {SOURCE_LEVEL} {demand if line == 'F' else -demand}")
        for k, (a, b, outer, wall, length, zeta, *_more) in enumerate(network.sections, 1):
            S = pipe_resistance(outer, wall, length, zeta)
            K = S * 3600 ** 2 * 2 * g * area ** 2
            pipes.append(f"{line}{k} {line}_{a} {line}_{b} 0.01 1000 0.000001 {K:.9g} Open")
    for j, (outer, wall, length, zeta) in network.jumpers.items():
        K = pipe_resistance(outer, wall, length, zeta) * 3600 ** 2 * 2 * g * area ** 2
        pipes.append(f"J_{j} F_{j} B_{j} 0.01 1000 0.000001 {K:.9g} Open")
    return "\n".join([
        "[JUNCTIONS]", *junctions,
        "[RESERVOIRS]", f"F_ИСТ {SOURCE_LEVEL + OUTLET}", f"B_ИСТ {SOURCE_LEVEL + INLET}",
        "[PIPES]", *pipes,
        "[OPTIONS]", "Units CMH", "Headloss D-W", "Accuracy 0.0000001", "Trials 200", "[END]", ""])


def epanet_solution(directory, network):
    path = os.path.join(directory, network.name + ".inp")
    with open(path, "w", encoding="utf-8") as f:
        f.write(epanet_input(network))
    result = subprocess.run(["node", os.path.join(directory, "epanet", "solve_inp.mjs"), path],
                            capture_output=True, text=True, check=True)
    return json.loads(result.stdout)


def prepare_epanet(directory):
    target = os.path.join(directory, "epanet")
    shutil.copytree(EPANET_DIR, target, ignore=shutil.ignore_patterns("node_modules"))
    subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--loglevel=error"], cwd=target, check=True)


# The matrix loop stops when every node balances within the rule; networks
# that balance take some 7 to 40 matrices, never the loop's limit.
MOST_MATRICES = 40


def check_loop_settles(name, log):
    """A network that balances: no limit line, no loop near the limit."""
    loops = matrix_loops(log)
    check(MATRIX_LIMIT_LINE not in log, f"{name}: the protocol says the matrix loop ran out: {loops}")
    check(not loops or max(loops) <= MOST_MATRICES, f"{name}: matrices formed per loop {loops}")


def compare_with_epanet(directory, network):
    prefix, log = run_netcalc(directory, network)
    check_loop_settles(network.name, log)
    check(error_code(prefix) == "0", f"{network.name}: O_ARTSET {error_code(prefix)}")
    epanet = epanet_solution(directory, network)
    heads = node_heads(prefix)
    # The source holds its outlet and inlet heads and is a calculated object.
    check(heads.get("ИСТ") is not None and
          all(abs(ours - theirs) <= HEAD_TOLERANCE
              for ours, theirs in zip(heads["ИСТ"], (SOURCE_LEVEL + OUTLET, SOURCE_LEVEL + INLET))),
          f"{network.name}: source heads {heads.get('ИСТ')}")
    worst_head = worst_flow = 0.0
    for n in network.nodes + list(network.jumpers):
        ours = heads.get(n)
        check(ours is not None, f"{network.name}: {n} not calculated")
        if ours is None:
            continue
        for line, value in zip(("F", "B"), ours):
            difference = abs(value - epanet["heads"][f"{line}_{n}"])
            worst_head = max(worst_head, difference)
            check(difference <= HEAD_TOLERANCE,
                  f"{network.name}: head {line} at {n}: netcalc {value}, EPANET {epanet['heads'][line + '_' + n]:.3f}")
    # Parallel sections between the same two objects are matched in the
    # order of the description, which is the order of the section table.
    flows = {}
    for a, b, f, r in section_flows(prefix):
        flows.setdefault((a, b), []).append((f, r))
    for k, (a, b, *_rest) in enumerate(network.sections, 1):
        ours = flows[(a, b)].pop(0) if flows.get((a, b)) else None
        check(ours is not None, f"{network.name}: section {a}-{b} not calculated")
        if ours is None:
            continue
        for line, value in zip(("F", "B"), ours):
            theirs = -epanet["flows"][f"{line}{k}"]  # EPANET counts from the first node to the second
            difference = abs(value - theirs)
            worst_flow = max(worst_flow, difference)
            check(difference <= FLOW_TOLERANCE,
                  f"{network.name}: flow {line} {a}-{b}: netcalc {value}, EPANET {theirs:.3f}")
    for r in records(prefix, "zdv"):
        name = text(r["NAIM"])
        ours, theirs = number(r["RASH_WATER"]), -epanet["flows"]["J_" + name]
        worst_flow = max(worst_flow, abs(ours - theirs))
        check(abs(ours - theirs) <= FLOW_TOLERANCE, f"{network.name}: jumper {name}: netcalc {ours}, EPANET {theirs:.3f}")
        outer, wall, *_ = network.jumpers[name]
        speed = 353.857 * abs(ours) / (outer - 2 * wall) ** 2
        check(abs(number(r["SKOR"]) - speed) < 0.01, f"{network.name}: jumper speed {number(r['SKOR'])}")
    # The source's flow: what leaves EPANET's outlet reservoir.
    outflow = 0.0
    for k, (a, b, *_rest) in enumerate(network.sections, 1):
        if a == "ИСТ":
            outflow += epanet["flows"][f"F{k}"]
        if b == "ИСТ":
            outflow -= epanet["flows"][f"F{k}"]
    source = records(prefix, "pos")[0]
    ours = number(source["SUM_RASH"])
    check(ours is not None and abs(ours - outflow) <= FLOW_TOLERANCE,
          f"{network.name}: source flow netcalc {ours}, EPANET {outflow:.3f}")
    print(f"{network.name}: largest differences to EPANET: head {worst_head:.4f} m, flow {worst_flow:.4f} t/h")
    check_mass_balance(network.name, prefix, network)


def five_node_mesh():
    """Source ИСТ and chambers A, B, C, D: two loops A-B-C and A-C-D."""
    net = Network("mesh5")
    net.nodes = ["A", "B", "C", "D"]
    net.consumers = {"Дом-B": 1.2, "Дом-C": 2.0, "Дом-D": 0.8}
    net.sections = [("ИСТ", "A", 325, 8, 500, 3), ("A", "B", 219, 6, 400, 2), ("B", "C", 159, 4.5, 350, 2),
                    ("C", "D", 159, 4.5, 300, 2), ("D", "A", 219, 6, 450, 2), ("A", "C", 159, 4.5, 600, 4),
                    ("B", "Дом-B", 108, 4, 60, 2), ("C", "Дом-C", 133, 4, 80, 2), ("D", "Дом-D", 108, 4, 50, 2)]
    return net


def two_loops():
    """Chambers A-F in two loops A-B-E-D and B-C-F-E; 12 sections on each line."""
    net = Network("loops2")
    net.nodes = ["A", "B", "C", "D", "E", "F"]
    net.consumers = {"Дом-C": 1.5, "Дом-D": 0.9, "Дом-E": 1.1, "Дом-F": 2.2}
    net.sections = [("ИСТ", "A", 377, 9, 700, 4), ("A", "B", 273, 7, 450, 2), ("B", "C", 219, 6, 380, 2),
                    ("C", "F", 159, 4.5, 330, 2), ("F", "E", 159, 4.5, 410, 2), ("E", "D", 219, 6, 360, 2),
                    ("D", "A", 273, 7, 520, 2), ("B", "E", 159, 4.5, 300, 3),
                    ("C", "Дом-C", 108, 4, 40, 2), ("D", "Дом-D", 108, 4, 70, 2), ("E", "Дом-E", 108, 4, 55, 2),
                    ("F", "Дом-F", 133, 4, 90, 2)]
    return net


def jumper_bypass():
    """A jumper between the supply and the return line at the end of a main:
    loops through both lines and the consumers' flows."""
    net = Network("jumper")
    net.nodes = ["A", "B"]
    net.consumers = {"Дом-A": 1.0, "Дом-П": 2.0}
    net.jumpers = {"П": (57, 3, 5, 20)}
    net.sections = [("ИСТ", "A", 219, 6, 300, 2), ("A", "B", 159, 4.5, 150, 2), ("B", "П", 159, 4.5, 100, 2),
                    ("A", "Дом-A", 108, 4, 60, 2), ("П", "Дом-П", 108, 4, 50, 2)]
    return net


def ring_through_a_consumer():
    """A ring through the source and a consumer: no node folds, every node
    of the table set is in the band system."""
    net = Network("ring")
    net.nodes = ["A", "B"]
    net.consumers = {"Дом": 2.4}
    net.sections = [("ИСТ", "A", 219, 6, 250, 2), ("A", "Дом", 159, 4.5, 200, 2), ("Дом", "B", 159, 4.5, 260, 2),
                    ("B", "ИСТ", 219, 6, 300, 2)]
    return net


def parallel_sections():
    """A consumer fed from the source directly and through a chamber, joined
    to the consumer by two parallel sections: the source's own pump branch
    lies in the mesh."""
    net = Network("parallel")
    net.nodes = ["ТК-1"]
    net.consumers = {"Дом": 0.45}
    net.sections = [("ИСТ", "Дом", 108, 4, 100, 3), ("ИСТ", "ТК-1", 108, 4, 50, 0), ("ТК-1", "Дом", 108, 4, 50, 0),
                    ("ТК-1", "Дом", 108, 4, 60, 0)]
    return net


def loop_at_the_source():
    """The same loop with one section from the chamber to the consumer."""
    net = parallel_sections()
    net.name = "sourceloop"
    net.sections = net.sections[:3]
    return net


def looped_at_the_source():
    """A chamber К1 feeding two consumers, and the source joined to it in the
    shapes that put the source's pump branch into the nodal system; the tree
    first, which folds away whole."""
    consumers = {"Дом-1": 0.3, "Дом-2": 0.35}
    shapes = {
        "srctree": (["К1"], [("ИСТ", "К1")]),
        "srcdirect": (["К1"], [("ИСТ", "К1"), ("ИСТ", "Дом-1")]),
        "srcparallel": (["К1"], [("ИСТ", "К1"), ("ИСТ", "К1")]),
        "srcring": (["К1", "К2"], [("ИСТ", "К1"), ("ИСТ", "К2"), ("К1", "К2")]),
    }
    networks = []
    for name, (nodes, to_chamber) in shapes.items():
        net = Network(name)
        net.nodes = nodes
        net.consumers = dict(consumers)
        feeds = [("К1", "Дом-1"), (nodes[-1], "Дом-2")]
        net.sections = [(a, b, 108, 4, 100, 2) for a, b in to_chamber + feeds]
        networks.append(net)
    net = Network("srctwin")
    net.consumers = {"Дом": 0.3}
    net.sections = [("ИСТ", "Дом", 108, 4, 100, 2), ("ИСТ", "Дом", 89, 4, 80, 2)]
    networks.append(net)
    return networks


def rings_fed_through_one_line():
    """Rings that ran matrix loops to their limit: a source, a chamber and a
    ring of three chambers with two elevator consumers; rings of four
    chambers fed through one line with a consumer on each."""
    net = Network("ring3")
    net.nodes = ["К", "A", "B", "C"]
    net.consumers = {"Дом-1": 0.3, "Дом-2": 0.35}
    net.sections = [("ИСТ", "К", 159, 4.5, 300, 2), ("К", "A", 108, 4, 200, 2), ("A", "B", 108, 4, 200, 2),
                    ("B", "C", 108, 4, 200, 2), ("C", "К", 108, 4, 200, 2), ("A", "Дом-1", 89, 4, 40, 2),
                    ("C", "Дом-2", 89, 4, 40, 2)]
    networks = [net]
    for name, feed, (outer, wall) in (("ring4", (100, 159, 4.5), (159, 4.5)), ("ring4thin", (100, 159, 4.5), (89, 4)),
                                      ("ring4long", (400, 108, 4), (159, 4.5))):
        net = Network(name)
        net.nodes = ["A", "B", "C", "D"]
        net.consumers = {"Дом-A": 0.2, "Дом-B": 0.3, "Дом-C": 0.4, "Дом-D": 0.25}
        length, feed_outer, feed_wall = feed
        net.sections = [("ИСТ", "A", feed_outer, feed_wall, length, 2)]
        net.sections += [(a, b, outer, wall, 250, 2) for a, b in (("A", "B"), ("B", "C"), ("C", "D"), ("D", "A"))]
        net.sections += [(c, "Дом-" + c, 89 if c in "AC" else 108, 4, 40, 2) for c in "ABCD"]
        networks.append(net)
    return networks


def checks_on_changed_records(prefix, name, table, change):
    """The node balance and the loop invariant of node_balance.py on the
    table set at `prefix` as they see it when `change` (given a copy of the
    records of `table`) has changed that table's written fields."""
    import node_balance
    original = node_balance._records

    def changed(prefix_, table_):
        rows = original(prefix_, table_)
        if table_ != table:
            return rows
        rows = [dict(r) for r in rows]
        change(rows)
        return rows

    node_balance._records = changed
    try:
        return node_balance.check_balance(prefix, name), node_balance.check_loops(prefix, name)
    finally:
        node_balance._records = original


def a_wrong_split_breaks_the_loop_invariant(directory):
    """The loop invariant sees what the node balance cannot: the flows of two
    parallel sections exchanged (each pipe's loss its own law's at the
    exchanged flow) keep every node balanced and leave the loop open."""
    network = looped_at_the_source()[-1]  # two parallel sections straight to one consumer
    prefix = os.path.join(directory, network.name)

    def exchange(rows):
        first, second = rows[0], rows[1]
        for p in ("F", "B"):
            g1, g2 = number(first[p + "_RASH"]), number(second[p + "_RASH"])
            s1, s2 = number(first[p + "_POT"]) / g1 ** 2, number(second[p + "_POT"]) / g2 ** 2
            first[p + "_RASH"], second[p + "_RASH"] = f"{g2:.3f}".encode(), f"{g1:.3f}".encode()
            first[p + "_POT"], second[p + "_POT"] = f"{s1 * g2 * g2:.3f}".encode(), f"{s2 * g1 * g1:.3f}".encode()

    balance, loops = checks_on_changed_records(prefix, network.name, "uch", exchange)
    check(not balance, f"exchanged flows: the node balance holds, as it must: {balance}")
    check(len(loops) == 2, f"exchanged flows: the open loops of both lines are found: {loops}")


def two_centimetres_open_a_ring_with_a_regulator(directory):
    """The loop invariant sees 0.02 m added to the written loss of one pipe of
    a ring through a throttling supply regulator: on the supply line the ring
    closes through the regulator, on the return line through its one pair;
    so does 0.02 m added to the head the regulator throttles. Each change
    opens the one loop it lies on, and nothing else."""
    net = regulator_network(60, 0.5)
    prefix, _log = run_netcalc(directory, net)
    regulator = records(prefix, "krd")[0]
    check(number(regulator["POD_POT_N"]) > 1, f"ring with a regulator: throttled head {regulator['POD_POT_N']}")
    for failure in check_invariants(prefix, net.name):
        check(False, f"ring with a regulator, as written: {failure}")

    def add(field, names):
        """Adds 0.02 m to `field` of the record named `names` (a section's two
        objects, or an object's name)."""
        def change(rows):
            for r in rows:
                if tuple(text(r[f]) for f in ("NAIM1", "NAIM2", "NAIM") if f in r) == names:
                    r[field] = f"{number(r[field]) + 0.02:.3f}".encode()
        return change

    for table, field, names, line in (("uch", "F_POT", ("A", "B"), 0), ("uch", "B_POT", ("A", "B"), 1),
                                      ("uch", "F_POT", ("A", "РД"), 0), ("krd", "POD_POT_N", ("РД",), 0)):
        balance, loops = checks_on_changed_records(prefix, net.name, table, add(field, names))
        what = f"0.02 m on {field} of {'-'.join(names)}"
        check(not balance, f"{what}: the node balance holds, as it must: {balance}")
        check(len(loops) == 1 and f"(line {line})" in loops[0], f"{what}: the open loop of line {line}: {loops}")


def check_source_output(network, directory):
    """The source's flow is what the consumers take, and its heat output
    follows from it and the source's written temperatures."""
    prefix = os.path.join(directory, network.name)
    source = records(prefix, "pos")[0]
    taken = sum(number(r["SUM_RASH"]) for r in records(prefix, "pot"))
    demand = sum(network.consumers.values()) * 1000 / DESIGN_DIFFERENCE
    flow, groups = number(source["SUM_RASH"]), number(source["SUM_RASH_1"])
    check(abs(taken - demand) < 0.01, f"{network.name}: the consumers take {taken}, {demand:.3f} expected")
    check(flow is not None and abs(flow - taken) <= 0.002 and groups == flow,
          f"{network.name}: source SUM_RASH {flow}, SUM_RASH_1 {groups}, the consumers take {taken:.3f}")
    T1, T2, make_up = number(source["TEMP_F"]), number(source["TEMP_B"]), number(source["RASH_WATER"])
    heat = ((make_up - 1.5) * (T2 - 5) + (T1 - T2) * taken) / 1000
    written = number(source["TEPL_MOCSN"])
    check(written is not None and abs(written - heat) <= 2e-4,
          f"{network.name}: TEPL_MOCSN {written}, {heat:.4f} from the consumers' flow")
    print(f"{network.name}: source SUM_RASH {flow} t/h, TEPL_MOCSN {written} Gcal/h")


def degenerate_loop(directory):
    """A loop of two chambers without load on chamber A: error 2."""
    net = Network("deadloop")
    net.nodes = ["A", "X", "Y"]
    net.consumers = {"Дом": 1.0}
    net.sections = [("ИСТ", "A", 219, 6, 300, 2), ("A", "Дом", 108, 4, 50, 2), ("A", "X", 108, 4, 100, 2),
                    ("X", "Y", 108, 4, 100, 2), ("Y", "A", 108, 4, 100, 2)]
    prefix, log = run_netcalc(directory, net)
    check(error_code(prefix) == "2", f"dead loop: O_ARTSET {error_code(prefix)}")
    check(" Вырождение матрицы Y" in log, "dead loop: the degenerate matrix line")
    for r in records(prefix, "uch"):
        check(text(r["F_NUM"]).startswith("N"), "dead loop: sections are not written after error 2")


def two_main_sources(directory):
    """A second main source joined by an open section: error 12, both names logged."""
    net = Network("twosources")
    net.nodes = ["A"]
    net.consumers = {"Дом": 1.0}
    net.sections = [("ИСТ", "A", 219, 6, 300, 2), ("A", "Дом", 108, 4, 50, 2), ("ИСТ-2", "A", 219, 6, 300, 2)]
    net.extra = [f"source ИСТ-2 GEO_OTM={SOURCE_LEVEL} PRIZN_IST=Основ. SP_INF=Упрощ. "
                 f"PRESS_OUT={OUTLET} PRESS_IN={INLET} T_WATER=5 chart=150-70"]
    prefix, log = run_netcalc(directory, net)
    check(error_code(prefix) == "12", f"two sources: O_ARTSET {error_code(prefix)}")
    # Each log line starts with the blank of the log and the text's own blank.
    lines = log.split("\n")
    for expected in ("  Ошибка в данных : два основных источника на", "                    одну схему (подсхему).",
                     "  Имена источников: <ИСТ       >", "                    <ИСТ-2     >"):
        check(expected in lines, f"two sources: the line {expected!r}")


def no_load(directory):
    """A network without any withdrawal stops the run on the console, exit
    status 0, no error code; the outputs keep what the clearing and the
    earlier subschemes wrote."""
    stop = "Отсутствует нагрузка в сети\n".encode("cp866")
    detailed = (f"source ИСТ GEO_OTM={SOURCE_LEVEL} PRIZN_IST=Основ. SP_INF=Детал. PRESS_IN={INLET} T_WATER=5 "
                "chart=150-70 X1_KOL=2 X1_KOL_R=2 X1_G1=100 X1_H1=50 X1_G2=200 X1_H2=35")
    for name, source in (("noload", None), ("noload_pumps", detailed)):
        net = Network(name)
        net.nodes = ["A", "B"]
        net.sections = [("ИСТ", "A", 219, 6, 300, 2), ("A", "B", 159, 4.5, 200, 2)]
        description = net.description()
        if source:
            description = "\n".join(source if line.startswith("source ИСТ ") else line
                                     for line in description.split("\n"))
        path = os.path.join(directory, name + ".net")
        with open(path, "w", encoding="utf-8") as f:
            f.write(description)
        prefix = os.path.join(directory, name)
        subprocess.run([NETFIXTURE, path, prefix], check=True)
        result = subprocess.run([NETCALC, prefix], cwd=directory, capture_output=True)
        check(result.returncode == 0, f"{name}: exit status {result.returncode}")
        check(result.stdout == stop, f"{name}: console {result.stdout!r}")
        check(text(records(prefix, "oid")[0]["O_ARTSET"]) == "NNN", f"{name}: O_ARTSET {error_code(prefix)}")
        for table in ("pos", "tk"):
            for r in records(prefix, table):
                check((text(r["PRIZN_F"]), text(r["PRIZN_B"])) == ("9", "9"), f"{name}: {table} states")
                check(text(r["PRESS_F"]).startswith("N"), f"{name}: {table} head")
        for r in records(prefix, "uch"):
            check(text(r["F_NUM"]).startswith("N"), f"{name}: sections not written")

    # The first subscheme has a load and is written; the second has none.
    net = Network("noload_second")
    net.nodes = ["A1", "A2"]
    net.consumers = {"Дом-1": 1.0}
    net.sections = [("ИСТ", "A1", 219, 6, 300, 2), ("A1", "Дом-1", 108, 4, 50, 2), ("ИСТ-2", "A2", 219, 6, 300, 2)]
    net.extra = [f"source ИСТ-2 GEO_OTM={SOURCE_LEVEL} PRIZN_IST=Основ. SP_INF=Упрощ. "
                 f"PRESS_OUT={OUTLET} PRESS_IN={INLET} T_WATER=5 chart=150-70"]
    path = os.path.join(directory, net.name + ".net")
    with open(path, "w", encoding="utf-8") as f:
        f.write(net.description())
    prefix = os.path.join(directory, net.name)
    subprocess.run([NETFIXTURE, path, prefix], check=True)
    result = subprocess.run([NETCALC, prefix], cwd=directory, capture_output=True)
    check(result.returncode == 0 and result.stdout == stop, f"second without load: {result.returncode} {result.stdout!r}")
    check(text(records(prefix, "oid")[0]["O_ARTSET"]) == "NNN", "second without load: no error code")
    nodes = {text(r["NAIM"]): r for r in records(prefix, "tk")}
    a1, a2 = nodes["A1"], nodes["A2"]
    check((text(a1["PRIZN_F"]), text(a1["PRIZN_B"])) == ("0", "0") and number(a1["PRESS_F"]) is not None,
          "second without load: the first subscheme's results stay")
    check((text(a2["PRIZN_F"]), text(a2["PRIZN_B"])) == ("1", "1") and text(a2["PRESS_F"]).startswith("N"),
          "second without load: its node keeps what the first subscheme wrote")


def regulator_network(set_pressure, zone):
    """A ring of chambers A and B and a supply regulator РД on the way from
    A to B, controlling B; the consumer behind B."""
    net = Network(f"regulator{set_pressure}")
    net.nodes = ["A", "B"]
    net.consumers = {"Дом": 2.0}
    net.sections = [("ИСТ", "A", 219, 6, 300, 2), ("A", "РД", 159, 4.5, 50, 2), ("РД", "B", 159, 4.5, 50, 2),
                    ("A", "B", 108, 4, 400, 2), ("B", "Дом", 108, 4, 50, 2)]
    net.extra = [f'regulator РД GEO_OTM={SOURCE_LEVEL} MODE_R_F=Установ. MODE_R_B="Не устан." NAIM_F=B '
                 f'PRESS_R_F={set_pressure} PROPUSK_F=50 ZONA_F={zone} MAX_PR_F=100']
    return net


def regulator_in_a_mesh(directory):
    """A supply regulator in a loop holds its set head at the point it controls."""
    net = regulator_network(60, 0.5)
    prefix, log = run_netcalc(directory, net)
    check(error_code(prefix) == "0", f"regulator: O_ARTSET {error_code(prefix)}")
    check("  Итерация по регуляторам      0; увязано      0 из      1" in log.split("\n"),
          "regulator: the first regulator step is not balanced")
    regulator = records(prefix, "krd")[0]
    held = number(regulator["PRESS_KT_F"])
    check(abs(held - (SOURCE_LEVEL + 60)) <= 0.5 + 0.01, f"regulator: controlled head {held}")
    check(abs(held - node_heads(prefix)["B"][0]) < 0.01, "regulator: the controlled point is B")
    G, dH = number(regulator["POD_RASH"]), number(regulator["POD_POT_N"])
    S = float(text(regulator["POD_SOPR"]))
    check(G < 0 and dH > 0, f"regulator: flow {G} from inlet to outlet, throttled head {dH}")
    check(abs(S - abs(dH / G ** 2)) <= 1e-3 * S + 0.02, f"regulator: resistance {S} against {dH} / {G}^2")
    check(text(regulator["SOST_R_F"]) == "0", f"regulator: state {text(regulator['SOST_R_F'])}")
    check_mass_balance(net.name, prefix, net)

    # Held exactly (zone 0) at a head it can only come near: the regulator
    # steps run out; the results are written and the log says so.
    net = regulator_network(62, 0)
    prefix, log = run_netcalc(directory, net)
    check(error_code(prefix) == "0", f"regulator limit: O_ARTSET {error_code(prefix)}")
    check("  Итерации по регуляторам: исчерпан предел   102, решение не увязано" in log.split("\n"),
          "regulator limit: the log line of the exhausted regulator steps")
    check(number(records(prefix, "krd")[0]["POD_RASH"]) is not None, "regulator limit: results written")


def additional_source_first(directory):
    """An additional source listed before the main one, standing idle on the
    route (no working pump): the main source's return node keeps the source
    head, although it is not the second node of the compact numbering."""
    net = Network("additional")
    net.nodes = ["A", "B"]
    net.consumers = {"Дом-A": 1.5, "Дом-B": 2.5}
    net.before_source = [f"source ДОП GEO_OTM={SOURCE_LEVEL} PRIZN_IST=Допол. SP_INF=Детал. chart=150-70 "
                         "T_WATER=5 X1_KOL=1 X1_KOL_R=0"]
    net.sections = [("ИСТ", "A", 219, 6, 300, 2), ("A", "ДОП", 159, 4.5, 300, 2), ("ДОП", "B", 159, 4.5, 200, 2),
                    ("A", "Дом-A", 108, 4, 50, 2), ("B", "Дом-B", 108, 4, 50, 2)]
    prefix, log = run_netcalc(directory, net)
    check(error_code(prefix) == "0", f"additional source: O_ARTSET {error_code(prefix)}")
    heads = node_heads(prefix)
    main, idle = heads.get("ИСТ"), heads.get("ДОП")
    check(main is not None and abs(main[1] - (SOURCE_LEVEL + INLET)) < 0.01,
          f"additional source: the main source's return head {main}")
    check(main is not None and abs(main[0] - (SOURCE_LEVEL + OUTLET)) < 0.01,
          f"additional source: the main source's supply head {main}")
    check(idle is not None and main is not None and main[1] < idle[1] < idle[0] < main[0],
          f"additional source: heads at the idle source {idle}")
    check_mass_balance(net.name, prefix, net)


def two_subschemes(directory):
    """Two main sources on separate networks: the results of both subschemes
    accumulate; state 1 and the pipe marker 0 come from the first only."""
    net = Network("subschemes")
    net.nodes = ["A1", "A2", "B2", "Z"]
    net.consumers = {"Дом-1": 1.0, "Дом-2": 1.6}
    net.before_source = []
    net.sections = [("ИСТ", "A1", 219, 6, 300, 2), ("A1", "Дом-1", 108, 4, 50, 2),
                    ("ИСТ-2", "A2", 219, 6, 300, 2), ("A2", "B2", 159, 4.5, 200, 2),
                    ("A2", "B2", 108, 4, 250, 2, "F_POLOG=Закрыта"), ("B2", "Дом-2", 108, 4, 50, 2)]
    net.extra = [f"source ИСТ-2 GEO_OTM={SOURCE_LEVEL} PRIZN_IST=Основ. SP_INF=Упрощ. "
                 f"PRESS_OUT={OUTLET} PRESS_IN={INLET} T_WATER=5 chart=150-70"]
    prefix, log = run_netcalc(directory, net)
    check(error_code(prefix) == "0", f"subschemes: O_ARTSET {error_code(prefix)}")
    states = {text(r["NAIM"]): (text(r["PRIZN_F"]), text(r["PRIZN_B"])) for r in records(prefix, "tk")}
    check(states == {"A1": ("0", "0"), "A2": ("0", "0"), "B2": ("0", "0"), "Z": ("1", "1")},
          f"subschemes: node states {states}")
    sections = records(prefix, "uch")
    shut = sections[4]
    check(text(shut["F_NUM"]) == "0" and text(shut["F_RASH"]).startswith("N"),
          f"subschemes: the shut supply pipe {text(shut['F_NUM'])} {text(shut['F_RASH'])}")
    check(text(shut["B_NUM"]) == "1" and number(shut["B_RASH"]) is not None, "subschemes: its return pipe")
    for k in (0, 1, 2, 3, 5):
        check(text(sections[k]["F_NUM"]) == "1", f"subschemes: section {k + 1} calculated")
    oid = records(prefix, "oid")[0]
    check((text(oid["O_KOL_U_F"]), text(oid["O_KOL_U_B"]), text(oid["O_KOL_Z_F"])) == ("5", "6", "1"),
          f"subschemes: pipe counts {text(oid['O_KOL_U_F'])} {text(oid['O_KOL_U_B'])} {text(oid['O_KOL_Z_F'])}")
    check_mass_balance(net.name, prefix, net)
    # Design mode: each subscheme sizes its own consumer; the second pass
    # does not reach the first one's and leaves its resistance.
    for r in records(prefix, "pot"):
        name = text(r["NAIM"])
        resistance = text(r["SOPR_AB"])
        dH = number(r["PRESS_F"]) - number(r["PRESS_B"])
        expected = dH / number(r["R_OTOPL"]) ** 2
        check(resistance not in ("", "Нет") and abs(float(resistance) - expected) <= 1e-4 * expected,
              f"subschemes: {name} SOPR_AB {resistance!r}, {expected:.6g} expected")


def mixing_station(directory):
    """A mixing station whose two pumps cannot hold against the network's
    head difference: water runs back through them, mode 3."""
    net = Network("mixing")
    net.nodes = ["A"]
    net.consumers = {"Дом": 2.0}
    net.sections = [("ИСТ", "A", 219, 6, 300, 2), ("A", "СМ", 159, 4.5, 100, 2), ("СМ", "Дом", 108, 4, 50, 2)]
    net.extra = ["mixing СМ GEO_OTM=100 X1_KOL=2 X1_KOL_R=2 X1_G1=5 X1_H1=12 X1_G2=15 X1_H2=8 KAVIT_1=5 W_PRESS_1=90"]
    prefix, log = run_netcalc(directory, net)
    check(error_code(prefix) == "0", f"mixing: O_ARTSET {error_code(prefix)}")
    station = records(prefix, "ctp")[0]
    G = number(station["SUM_RASH_1"])
    # One pump: S = (12 - 8) / (15^2 - 5^2), H0 = 12 + S 5^2; two in parallel: S / 4.
    S1 = 4 / 200
    head = 12 + S1 * 25 - S1 / 4 * G * G
    check(G is not None and G < 0 and abs(number(station["SUM_RASH"]) - G) < 1e-3, f"mixing: group flow {G}")
    check(abs(number(station["FACT_NAP_1"]) - head) < 0.01, f"mixing: group head {number(station['FACT_NAP_1'])}")
    check(text(station["MODE_1"]) == "3", f"mixing: mode {text(station['MODE_1'])}")
    check(text(records(prefix, "oid")[0]["MODE_NAS"]) == "1", "mixing: one pump finding")
    check_mass_balance(net.name, prefix, net)


def booster_station(directory):
    """A booster station on the supply main: its group lifts the head by its
    characteristic at the flow the consumer behind it takes."""
    net = Network("booster")
    net.nodes = ["A", "B"]
    net.consumers = {"Дом": 2.0}
    net.sections = [("ИСТ", "A", 219, 6, 300, 2), ("A", "НС", 159, 4.5, 100, 2), ("НС", "B", 159, 4.5, 100, 2),
                    ("B", "Дом", 108, 4, 50, 2)]
    net.extra = ["booster НС GEO_OTM=100 NAIM_F=B X1_KOL=1 X1_KOL_R=1 X1_G1=10 X1_H1=20 X1_G2=40 X1_H2=12 "
                 "KAVIT_1=5 W_PRESS_1=150"]
    prefix, log = run_netcalc(directory, net)
    check(error_code(prefix) == "0", f"booster: O_ARTSET {error_code(prefix)}")
    station = records(prefix, "nas")[0]
    G = number(station["SUM_RASH_1"])
    demand = 2.0 * 1000 / DESIGN_DIFFERENCE
    # The group runs from the inlet to the outlet: against the branch direction.
    check(G is not None and abs(G + demand) <= BALANCE, f"booster: group flow {G}")
    check(abs(number(station["SUM_RASH_F"]) - G) < 1e-3, "booster: supply side total")
    S = 8 / 1500
    head = 20 + S * 100 - S * G * G
    check(abs(number(station["FACT_NAP_1"]) - head) < 0.01, f"booster: group head {number(station['FACT_NAP_1'])}")
    check(text(station["MODE_1"]) == "0", f"booster: mode {text(station['MODE_1'])}")
    check(number(station["SUM_RASH_B"]) == 0, "booster: no return group written, the return total is 0")
    check(text(station["SUM_RASH_4"]).startswith("N"), "booster: return group 4 keeps its clearing letters")
    heads = node_heads(prefix)
    inlet = number(station["PRESS_F"])
    check(heads["B"][0] > inlet + head - 1.0, f"booster: B {heads['B'][0]} behind the lift from {inlet}")
    check_mass_balance(net.name, prefix, net)


def contradicting_groups(directory):
    """A source whose two working pump groups each hold one head (both points
    of a group at one head), 40 m and 45 m, feeding a consumer through a
    chamber. No head difference across the source satisfies both groups, so
    neither fixes it and both stay in the matrix with their token resistance
    of 1e-15: its solution circulates some 5e7 t/h from one group back
    through the other, and a 32-bit nodal balance of such flows cannot come
    within the balance rule. Every matrix loop runs to its limit; the run
    goes on with the last values, writes its results and ends without an
    error code."""
    net = Network("contradicting")
    net.nodes = ["A"]
    net.consumers = {"Дом": 1.0}
    net.sections = [("ИСТ", "A", 219, 6, 300, 2), ("A", "Дом", 108, 4, 50, 2)]
    net.source = (f"PRIZN_IST=Основ. SP_INF=Детал. PRESS_IN={INLET} T_WATER=5 chart=150-70 "
                  "X1_KOL=1 X1_KOL_R=1 X1_G1=100 X1_H1=40 X1_G2=200 X1_H2=40 "
                  "X2_KOL=1 X2_KOL_R=1 X2_G1=100 X2_H1=45 X2_G2=200 X2_H2=45")
    prefix, log = run_netcalc(directory, net)
    lines = log.split("\n")
    loops = matrix_loops(log)
    check(loops and all(formed == 56 for formed in loops), f"contradicting: matrices formed per loop {loops}")
    limit_line = f"  {MATRIX_LIMIT_LINE}    56, решение не увязано"
    limits = [k for k, line in enumerate(lines) if line == limit_line]
    check(len(limits) == len(loops), f"contradicting: {len(limits)} limit lines for {len(loops)} matrix loops")
    # The residual line of each loop's last matrix: a node still out of balance.
    for k in limits:
        residual = float(lines[k - 1].split(":")[-1]) if "Наибольшая невязка" in lines[k - 1] else 0.0
        check(abs(residual) > BALANCE, f"contradicting: the last residual line {lines[k - 1]!r}")
    check(error_code(prefix) == "0", f"contradicting: O_ARTSET {error_code(prefix)}")
    # The results of the last matrix are written: the source's heads, the
    # supply head between its groups' heads above the return head it holds.
    source = records(prefix, "pos")[0]
    supply, back = number(source["PRESS_F"]), number(source["PRESS_B"])
    check(back is not None and abs(back - (SOURCE_LEVEL + INLET)) < 0.01, f"contradicting: source return head {back}")
    check(supply is not None and back is not None and 40 < supply - back < 45,
          f"contradicting: source head rise {supply} - {back}")
    heads = (number(source["FACT_NAP_1"]), number(source["FACT_NAP_2"]))
    check(heads == (40, 45), f"contradicting: group heads {heads}")
    # The tree behind the source: the consumer's flow through both sections,
    # the heads falling from the source along the supply line and rising
    # back to it along the return line.
    demand = 1.0 * 1000 / DESIGN_DIFFERENCE
    consumer = records(prefix, "pot")[0]
    taken = number(consumer["SUM_RASH"])
    check(taken is not None and abs(taken - demand) < 0.01, f"contradicting: consumer flow {taken}")
    flows = section_flows(prefix)
    check(len(flows) == 2 and all(abs(f + demand) < 0.01 and abs(r - demand) < 0.01 for _a, _b, f, r in flows),
          f"contradicting: section flows {flows}")
    chamber = node_heads(prefix).get("A")
    house = (number(consumer["PRESS_F"]), number(consumer["PRESS_B"]))
    check(chamber is not None and back < chamber[1] < house[1] < house[0] < chamber[0] < supply,
          f"contradicting: heads at A {chamber}, at the consumer {house}, at the source {supply} {back}")


def demo(directory):
    """The demo network: a tree; heads, the pump head and pipe flows."""
    for table in ("oid", "pos", "ctp", "zdv", "tk", "pot", "nas", "krd", "uch", "obp"):
        for extension in (".dbf", ".cdx"):
            if os.path.exists(DEMO_PREFIX + table + extension):
                shutil.copy(DEMO_PREFIX + table + extension, os.path.join(directory, "DEMO" + table + extension))
    prefix = os.path.join(directory, "DEMO")
    result = subprocess.run([NETCALC, prefix], cwd=directory, capture_output=True)
    check(result.returncode == 0, f"demo: exit status {result.returncode}")
    check(error_code(prefix) == "0", f"demo: O_ARTSET {error_code(prefix)}")
    source = records(prefix, "pos")[0]
    supply, back = number(source["PRESS_F"]), number(source["PRESS_B"])
    check(abs(supply - back - 40) < 0.01, f"demo: source head rise {supply - back}")
    check(abs(number(source["SUM_RASH"]) - number(source["SUM_RASH_1"])) < 1e-3, "demo: station total")
    print(f"demo: source {text(source['NAIM'])}: supply {supply} m, return {back} m, "
          f"flow {number(source['SUM_RASH'])} t/h")
    for r in records(prefix, "tk"):
        check(text(r["PRIZN_F"]) == "0", f"demo: {text(r['NAIM'])} calculated")
        f, b = number(r["PRESS_F"]), number(r["PRESS_B"])
        check(back < b < f < supply, f"demo: heads at {text(r['NAIM'])}: {f} {b}")
        print(f"demo: {text(r['NAIM'])}: supply {f} m, return {b} m")
    for a, b, f, r in section_flows(prefix):
        check(f is not None and r is not None and abs(f + r) < 1e-3, f"demo: section {a}-{b} flows {f} {r}")
        print(f"demo: section {a} - {b}: supply {f} t/h, return {r} t/h")


def main():
    with tempfile.TemporaryDirectory() as directory:
        prepare_epanet(directory)
        for network in (five_node_mesh(), two_loops(), jumper_bypass(), ring_through_a_consumer(),
                        parallel_sections(), loop_at_the_source(), *looped_at_the_source(),
                        *rings_fed_through_one_line()):
            compare_with_epanet(directory, network)
        a_wrong_split_breaks_the_loop_invariant(directory)
        two_centimetres_open_a_ring_with_a_regulator(directory)
        for network in (parallel_sections(), loop_at_the_source(), *looped_at_the_source()):
            check_source_output(network, directory)
        degenerate_loop(directory)
        two_main_sources(directory)
        no_load(directory)
        regulator_in_a_mesh(directory)
        additional_source_first(directory)
        two_subschemes(directory)
        mixing_station(directory)
        booster_station(directory)
        contradicting_groups(directory)
        demo(directory)
    print(f"{len(FAILURES)} failures")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
