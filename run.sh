#!/bin/bash
# Sets up a fresh Debian 12 machine and runs the main job: builds the three
# programs (Tevraed, netcalc, QvPv) into build/bin/.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/setup/build.sh"
echo "Built programs:"
ls -1 "$root/build/bin"
