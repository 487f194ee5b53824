#!/bin/bash
# Sets up a fresh Debian 12 machine and runs the main job: builds the three
# programs (Tevraed, netcalc, QvPv) into build/bin/, writes the demo network's
# table set into build/demo-run/, calculates it with netcalc and prints the
# first results read back from the tables.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
# Only what the main job needs: the three programs, the fixture writer and the
# report reader it runs, and the product directory with the demo scheme it
# names at the end; and launcherctl, which the README names for driving a
# running editor by hand. ./test.sh builds everything else (tests, benchmarks,
# tools). Configured without tests and benchmarks, so GoogleTest and Google
# Benchmark are not needed.
TEVRA_TESTS=OFF TEVRA_BENCHMARKS=OFF "$root/tools/setup/build.sh" Tevraed netcalc QvPv netfixture demoreport product_directory demo_scheme launcherctl
echo "Built programs:"
ls -1 "$root/build/bin"

work="$root/build/demo-run"
rm -rf "$work"
mkdir -p "$work"
"$root/build/bin/netfixture" "$root/product/demo/demo.net" "$work/DEMO"
echo
echo "Calculating the demo network (tables $work/DEMO*.dbf, log $work/protocol):"
status=0
(cd "$work" && "$root/build/bin/netcalc" "$work/DEMO") || status=$?
echo "netcalc exit status: $status"
"$root/build/bin/demoreport" "$work/DEMO"
echo
echo "The demo network as a scheme for the editor: $root/build/product/Project/DEMO/DEMO.wgrf"
echo "  (open it with: $root/build/bin/Tevraed $root/build/product/Project/DEMO/DEMO.wgrf)"
exit "$status"
