#!/bin/bash
# Installs what is missing, configures and builds the whole project into build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
"$root/tools/setup/install-deps.sh"
jobs="$(nproc)"
cmake -S "$root" -B "$root/build" -G Ninja ${TEVRA_CMAKE_ARGS:-}
cmake --build "$root/build" --parallel "$jobs"
