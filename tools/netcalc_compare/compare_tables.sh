#!/bin/bash
# Compares the tables two builds of netcalc write: for the demo network,
# every engine test network and the test networks of the viewer and the
# fixture writer, each build's netfixture writes the table set, its netcalc
# calculates it, and the two directories (tables, indexes,
# protocol, exit status) must be byte-identical. Used to show that a change
# meant to keep behaviour keeps it.
#
#   compare_tables.sh OLD_BIN_DIR NEW_BIN_DIR [WORK_DIR]
#
# Each BIN_DIR holds netcalc and netfixture (keep a copy of build/bin from
# the untouched tree). Exit status 0 when every network matches.
set -u
if [ $# -lt 2 ]; then
    echo "usage: $0 OLD_BIN_DIR NEW_BIN_DIR [WORK_DIR]" >&2
    exit 2
fi
root="$(cd "$(dirname "$0")/../.." && pwd)"
old="$(cd "$1" && pwd)"
new="$(cd "$2" && pwd)"
work="${3:-$(mktemp -d)}"
status=0
# The benchmark's networks besides: the demo with the least orifice diameter
# 9999.9 mm, and the longest chain and the largest grid the pools accept
# today (tools/benchmark/netcalc_benchmark.py builds them).
generated="$work/generated"
mkdir -p "$generated"
/usr/bin/python3 - "$root" "$generated" <<'EOF' || echo "the benchmark networks were not made; comparing the others" >&2
import pathlib
import sys
root, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
sys.path.insert(0, str(root / "tools" / "benchmark"))
import netcalc_benchmark as networks
demo = (root / "product" / "demo" / "demo.net").read_text(encoding="utf-8")
(out / "demo_wide_orifices.net").write_text(demo.replace("D_MIN_DIAF=3 ", "D_MIN_DIAF=9999.9 "), encoding="utf-8")
(out / "chain17.net").write_text(networks.chain_network(demo, 17), encoding="utf-8")
(out / "grid15.net").write_text(networks.grid_network(demo, 15), encoding="utf-8")
EOF
# And the networks the viewer's and the fixture writer's tests calculate.
for net in "$root/product/demo/demo.net" "$root"/engine/run/tests/*.net "$generated"/*.net \
    "$root"/viewer/*/tests/*.net "$root"/tools/fixtures/tests/*.net; do
    [ -f "$net" ] || continue
    name="$(basename "$net" .net)"
    for side in old new; do
        bin="$old"
        [ "$side" = new ] && bin="$new"
        dir="$work/$side/$name"
        rm -rf "$dir"
        mkdir -p "$dir"
        "$bin/netfixture" "$net" "$dir/T" > "$dir/fixture.out" 2>&1
        (cd "$dir" && "$bin/netcalc" "$dir/T" > "$dir/netcalc.out" 2>&1; echo $? > "$dir/exit")
    done
    if diff -r "$work/old/$name" "$work/new/$name" > /dev/null; then
        echo "$name: identical ($(ls "$work/new/$name" | wc -l) files, netcalc exit $(cat "$work/new/$name/exit"))"
    else
        echo "$name: DIFFERENT"
        diff -rq "$work/old/$name" "$work/new/$name"
        status=1
    fi
done
exit $status
