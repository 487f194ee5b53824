#!/bin/bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
# Exits non-zero when anything fails.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
"$root/tools/setup/build.sh"
cd "$root/build"
export TEVRA_SOURCE_DIR="$root" TEVRA_BINARY_DIR="$root/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 1200 "$@"
