"""The node balance of a calculated table set, from the written tables alone.

  node_balance.py NETCALC NETFIXTURE SOURCE_ROOT NET_OR_DIR...

As a script it writes each network description (a .net file, or every .net
of a folder) with the fixture builder, and the benchmark's chain of 17 and
grid of 15 chambers (tools/benchmark/netcalc_benchmark.py, from the demo in
SOURCE_ROOT), calculates each with netcalc and checks the invariants below; the
engine's other script tests import `check_invariants`.

What is checked, with the tables read back by python3-dbfread:
- At every calculated node (state 0) the flows of its branches (section
  pipes, jumpers, pump groups of sources and stations, regulators) and its
  consumption balance within the engine's balance rule (0.5 t/h).
- Every source's written flow (`SUM_RASH`, and the sum of its groups) is what
  leaves its supply node through the network and what comes back to its
  return node with its make-up water (`RASH_WATER`) less the closure flow of
  1.5 t/h: to the rounding of the fields for a source given by set heads
  (its head element has no characteristic, its flow is its node's balance),
  within the balance rule for pump groups with a characteristic (their flow
  is their law's, like a pipe's).
- The consumers' total equals the sources' total less the make-up losses:
  what the consumers take out of the network and do not give back is the
  sources' make-up water less the closure flow.

And, by `check_loops`, around every independent loop of both lines the
changes of head close: each section pipe loses its written loss
(`F_POT`/`B_POT`, the section's law S G^2 at its written flow) in the
direction of its flow; the pump groups of a source or a mixing station and a
jumper change the head by the difference of their object's written heads; a
booster station's group raises it from the station's inlet pair to its
outlet pair by its written head (`FACT_NAP_n`); a pressure regulator's side
drops it from its second pair to its first by its own resistance at its
written flow and the head it throttles (`POD_POT_N`/`OBR_POT_N`). So a
regulator's or a booster's two pairs are one part of the network, and a ring
through them is checked like any other. The changes of head around each loop
add up to zero within the precision the fields are written with: two
millimetres per pipe, half a centimetre per written head. Node balance alone
cannot see a wrong split of the flow around a ring; this can.
`check_invariants` runs both.
"""
import os
import subprocess
import sys
import tempfile

import dbfread

BALANCE = 0.5          # t/h, the balance rule of the matrix iterations
ROUNDING = 0.005       # t/h, flows are written with three decimals
CLOSURE_FLOW = 1.5     # t/h the source's return node gives to the closure branch
OPEN_SYSTEM = "О"      # an open hot-water system begins with this letter


def _records(prefix, table):
    path = prefix + table + ".dbf"
    if not os.path.exists(path):
        return []
    return list(dbfread.DBF(path, encoding="cp866", raw=True))


def _text(raw):
    return raw.decode("cp866").strip()


def _number(record, field):
    raw = record.get(field)
    if raw is None:
        return None
    text = _text(raw)
    return float(text) if text and not text.startswith("N") and not text.startswith("*") else None


class _Nodes:
    """Net inflow of every node, keyed (object name, pair, line)."""

    def __init__(self):
        self.inflow = {}
        self.calculated = set()

    def add(self, node, flow):
        self.inflow[node] = self.inflow.get(node, 0.0) + flow

    def branch(self, into, out_of, flow):
        """A flow running from node `out_of` into node `into`."""
        self.add(into, flow)
        self.add(out_of, -flow)


def _pump_total(record, groups):
    values = [_number(record, f"SUM_RASH_{g}") for g in groups]
    return sum(v for v in values if v is not None), any(v is not None for v in values)


def _section_ends(prefix):
    """The node a section's pipe on `line` reaches at object `obj` coming
    from `other`: (object, pair, line); a booster station's or regulator's
    outlet pair is pair 2."""
    station_sides = {}  # (station, line) -> the object its outlet pair leads to
    for table, modes in (("nas", None), ("krd", ("MODE_R_F", "MODE_R_B"))):
        for r in _records(prefix, table):
            station = _text(r["NAIM"])
            for line, side, groups in ((0, "NAIM_F", (1, 2, 3)), (1, "NAIM_B", (4, 5, 6))):
                installed = (_text(r[modes[line]]).startswith("Установ") if modes else
                             any((_number(r, f"X{g}_KOL_R") or 0) > 0 for g in groups))
                if installed:
                    station_sides[(station, line)] = _text(r[side])

    def end(obj, other, line):
        pair = 2 if station_sides.get((obj, line)) == other else 1
        return (obj, pair, line)
    return end


def check_balance(prefix, name=None):
    """The invariant on the table set at `prefix`; returns the list of failures."""
    name = name or os.path.basename(prefix)
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(f"{name}: {message}")

    nodes = _Nodes()
    end = _section_ends(prefix)

    def mark(record, obj, pairs=(1,)):
        for line, field in ((0, "PRIZN_F"), (1, "PRIZN_B")):
            if _text(record[field]) == "0":
                for pair in pairs:
                    nodes.calculated.add((obj, pair, line))

    for r in _records(prefix, "uch"):
        a, b = _text(r["NAIM1"]), _text(r["NAIM2"])
        for line, p in ((0, "F"), (1, "B")):
            if _text(r[p + "_NUM"]) == "1":
                # Positive from the second object to the first.
                nodes.branch(end(a, b, line), end(b, a, line), _number(r, p + "_RASH"))

    sources, consumed, make_up = [], 0.0, 0.0
    for r in _records(prefix, "pos"):
        obj = _text(r["NAIM"])
        mark(r, obj)
        if (obj, 1, 0) not in nodes.calculated or (obj, 1, 1) not in nodes.calculated:
            continue
        total = _number(r, "SUM_RASH")
        groups, written = _pump_total(r, (1, 2, 3))
        check(total is not None and abs(groups - total) <= ROUNDING * 3,
              f"source {obj}: SUM_RASH {total} against its groups {groups}")
        if total is None:
            continue
        # The pumps take the water from the return node to the supply node.
        nodes.branch((obj, 1, 0), (obj, 1, 1), total)
        water = _number(r, "RASH_WATER")
        if water is not None:  # a main source: make-up in, closure flow out
            nodes.add((obj, 1, 1), water - CLOSURE_FLOW)
            make_up += water - CLOSURE_FLOW
        exact = _text(r["SP_INF"]).startswith("У")
        sources.append((obj, total, ROUNDING * 4 if exact else BALANCE))

    for r in _records(prefix, "ctp"):
        obj = _text(r["NAIM"])
        mark(r, obj)
        total, written = _pump_total(r, (1, 2, 3))
        if written:
            nodes.branch((obj, 1, 0), (obj, 1, 1), total)
    for r in _records(prefix, "zdv"):
        obj = _text(r["NAIM"])
        mark(r, obj)
        flow = _number(r, "RASH_WATER")
        if flow is not None:
            nodes.branch((obj, 1, 0), (obj, 1, 1), flow)
    for r in _records(prefix, "tk"):
        mark(r, _text(r["NAIM"]))
    for r in _records(prefix, "nas"):
        obj = _text(r["NAIM"])
        mark(r, obj, pairs=(1, 2))
        for line, groups in ((0, (1, 2, 3)), (1, (4, 5, 6))):
            total, written = _pump_total(r, groups)
            if written:  # positive from the outlet pair to the inlet pair
                nodes.branch((obj, 1, line), (obj, 2, line), total)
    for r in _records(prefix, "krd"):
        obj = _text(r["NAIM"])
        mark(r, obj, pairs=(1, 2))
        for line, field in ((0, "POD_RASH"), (1, "OBR_RASH")):
            flow = _number(r, field)
            if flow is not None:
                nodes.branch((obj, 1, line), (obj, 2, line), flow)

    open_consumers = set()
    for table in ("pot", "obp"):
        for r in _records(prefix, table):
            obj = _text(r["NAIM"])
            mark(r, obj)
            flow = _number(r, "SUM_RASH")
            if flow is None:
                continue
            if _text(r["SHEMA_GVS"]).startswith(OPEN_SYSTEM):
                # An open system draws its hot water from both lines.
                open_consumers.add(obj)
                continue
            nodes.add((obj, 1, 0), -flow)
            nodes.add((obj, 1, 1), flow)

    for node in sorted(nodes.calculated):
        obj = node[0]
        inflow = nodes.inflow.get(node, 0.0)
        if obj in open_consumers:
            consumed += inflow  # what the open system takes out of this line
            continue
        check(abs(inflow) <= BALANCE, f"node {node}: {inflow:+.3f} t/h not balanced")
    for obj, total, tolerance in sources:
        supply = nodes.inflow.get((obj, 1, 0), 0.0)
        check(abs(supply) <= tolerance,
              f"source {obj}: SUM_RASH {total} but {total - supply:.3f} t/h leave its supply node")
    if sources:
        check(abs(consumed - make_up) <= BALANCE * max(1, len(open_consumers)),
              f"consumers keep {consumed:.3f} t/h, the sources make up {make_up:.3f} t/h")
    return failures


# The loop invariant's tolerances come from the precision the tables are
# written with, not from the balance rule: the engine's heads are one set of
# potentials and each pipe's flow is its law's at their difference, so around
# a loop the written changes of head close but for the rounding of the fields
# (and the last matrix step, which moves the heads by far less).
HEAD_ROUNDING = 0.005      # m, heads and pump heads are written with two decimals
SECTION_TOLERANCE = 0.002  # m per pipe: its loss, written with three decimals, and the last step


def _pipe_edges(prefix, end):
    """Every calculated section pipe: its written loss in the direction of its flow."""
    edges = []
    for r in _records(prefix, "uch"):
        a, b = _text(r["NAIM1"]), _text(r["NAIM2"])
        for line, p in ((0, "F"), (1, "B")):
            flow, loss = _number(r, p + "_RASH"), _number(r, p + "_POT")
            if _text(r[p + "_NUM"]) != "1" or flow is None or loss is None:
                continue
            # The flow runs from the second object to the first, and the
            # head falls along it.
            fall = loss if flow >= 0 else -loss
            edges.append((end(b, a, line), end(a, b, line), fall, SECTION_TOLERANCE))
    return edges


def _pair_edges(prefix):
    """The pump groups of a source or a mixing station and a jumper: the
    difference of their object's written supply and return heads."""
    edges = []
    for table in ("pos", "ctp", "zdv"):
        for r in _records(prefix, table):
            supply, back = _number(r, "PRESS_F"), _number(r, "PRESS_B")
            if _text(r["PRIZN_F"]) != "0" or _text(r["PRIZN_B"]) != "0" or supply is None or back is None:
                continue
            if table == "zdv" and _number(r, "RASH_WATER") is None:
                continue  # a shut jumper joins nothing
            obj = _text(r["NAIM"])
            edges.append(((obj, 1, 0), (obj, 1, 1), supply - back, 2 * HEAD_ROUNDING))
    return edges


def _booster_edges(prefix):
    """Every written pump group of a booster station, from its inlet pair to
    its outlet pair: the group raises the head by its written head. A group
    running backwards (its flow positive) writes the head its characteristic
    gives at the forward flow, not the one it makes, and gives no edge."""
    edges = []
    for r in _records(prefix, "nas"):
        obj = _text(r["NAIM"])
        for line, groups in ((0, (1, 2, 3)), (1, (4, 5, 6))):
            for g in groups:
                flow, head = _number(r, f"SUM_RASH_{g}"), _number(r, f"FACT_NAP_{g}")
                if flow is None or head is None or flow > 0:
                    continue
                edges.append(((obj, 1, line), (obj, 2, line), -head, HEAD_ROUNDING))
    return edges


def _regulator_edges(prefix):
    """Every installed side of a pressure regulator that carried water, from
    its second pair to its first: the regulator's own resistance
    10 / PROPUSK^2 at its written flow (positive from the second pair to the
    first) and the head it throttles (written as the head of the first pair
    less that of the second, so with the opposite sign)."""
    edges = []
    for r in _records(prefix, "krd"):
        obj = _text(r["NAIM"])
        for line, x, flow_field, throttle_field in ((0, "F", "POD_RASH", "POD_POT_N"),
                                                    (1, "B", "OBR_RASH", "OBR_POT_N")):
            flow, throttled = _number(r, flow_field), _number(r, throttle_field)
            capacity = _number(r, "PROPUSK_" + x)
            if flow is None or throttled is None or not capacity:
                continue
            fall = 10 / capacity ** 2 * flow * abs(flow) - throttled
            edges.append(((obj, 2, line), (obj, 1, line), fall, HEAD_ROUNDING))
    return edges


def _head_edges(prefix):
    """(node a, node b, fall of the head from a to b, its tolerance) of every
    calculated pipe, pump group (of a source, a mixing station or a booster
    station), jumper and pressure regulator."""
    end = _section_ends(prefix)
    return _pipe_edges(prefix, end) + _pair_edges(prefix) + _booster_edges(prefix) + _regulator_edges(prefix)


def loop_closures(prefix):
    """(closing edge's node a, node b, misclosure, allowed) of every
    independent loop of the table set at `prefix`.

    Each node (object, pair, line) gets a head from a spanning forest of the
    edges; every edge left over closes one loop, whose changes of head must
    add up to zero within the tolerances of its edges."""
    parent, depth, head, slack = {}, {}, {}, {}
    adjacency = {}
    edges = _head_edges(prefix)
    for index, (a, b, fall, tolerance) in enumerate(edges):
        adjacency.setdefault(a, []).append((index, b, fall, tolerance))
        adjacency.setdefault(b, []).append((index, a, -fall, tolerance))
    in_tree = set()
    for start in adjacency:
        if start in parent:
            continue
        parent[start], depth[start], head[start], slack[start] = None, 0, 0.0, 0.0
        queue = [start]
        while queue:
            node = queue.pop(0)
            for index, other, fall, tolerance in adjacency[node]:
                if other in parent:
                    continue
                parent[other], depth[other] = node, depth[node] + 1
                head[other], slack[other] = head[node] - fall, tolerance
                in_tree.add(index)
                queue.append(other)

    def path_slack(a, b):
        total = 0.0
        while a != b:
            if depth[a] < depth[b]:
                a, b = b, a
            total += slack[a]
            a = parent[a]
        return total

    return [(a, b, head[a] - fall - head[b], tolerance + path_slack(a, b))
            for index, (a, b, fall, tolerance) in enumerate(edges) if index not in in_tree]


def check_loops(prefix, name=None):
    """The loop invariant on the table set at `prefix`; returns the list of failures."""
    name = name or os.path.basename(prefix)
    return [f"{name}: the loop closed by {a[0]}-{b[0]} (line {a[2]}) misses by {misclosure:+.4f} m "
            f"(allowed {allowed:.4f})"
            for a, b, misclosure, allowed in loop_closures(prefix) if abs(misclosure) > allowed]


def check_invariants(prefix, name=None):
    """Both invariants: the node balance and the loops' head losses."""
    return check_balance(prefix, name) + check_loops(prefix, name)


def run(netcalc, netfixture, description, directory):
    name = os.path.splitext(os.path.basename(description))[0]
    folder = os.path.join(directory, name)
    os.makedirs(folder, exist_ok=True)
    prefix = os.path.join(folder, "T")
    subprocess.run([netfixture, description, prefix], check=True, capture_output=True)
    subprocess.run([netcalc, prefix], cwd=folder, check=True, capture_output=True)
    return prefix, name


def benchmark_networks(root, directory):
    """The chain and the grid of the benchmark, as compare_tables.sh makes them."""
    sys.path.insert(0, os.path.join(root, "tools", "benchmark"))
    import netcalc_benchmark as networks
    with open(os.path.join(root, "product", "demo", "demo.net"), encoding="utf-8") as f:
        demo = f.read()
    made = []
    for name, text in (("chain17", networks.chain_network(demo, 17)), ("grid15", networks.grid_network(demo, 15))):
        path = os.path.join(directory, name + ".net")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        made.append(path)
    return made


def main(argv):
    netcalc, netfixture, root, *paths = argv
    netcalc, netfixture = os.path.abspath(netcalc), os.path.abspath(netfixture)
    descriptions = []
    for path in paths:
        if os.path.isdir(path):
            descriptions += sorted(os.path.join(path, f) for f in os.listdir(path) if f.endswith(".net"))
        else:
            descriptions.append(path)
    failures = []
    with tempfile.TemporaryDirectory() as directory:
        descriptions += benchmark_networks(root, directory)
        for description in descriptions:
            prefix, name = run(netcalc, netfixture, description, directory)
            found = check_invariants(prefix, name)
            print(f"{name}: {'balanced, loops closed' if not found else str(len(found)) + ' failures'}")
            failures += found
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
