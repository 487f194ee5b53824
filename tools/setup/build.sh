#!/bin/bash
# Installs what is missing, configures and builds the project into build/.
#     build.sh [target...]
# Without targets it builds everything in the release configuration (ctest in
# build/ then runs every test unsanitized); with targets only those
# and what they need. TEVRA_TESTS=OFF and TEVRA_BENCHMARKS=OFF configure a
# build of the programs alone, which needs neither GoogleTest nor Google
# Benchmark (./run.sh builds the programs and the demo so); unset, both are on.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
"$root/tools/setup/install-deps.sh"
jobs="$(nproc)"
# A one-shot build from scratch: unity batches, precompiled headers, line
# tables only and no ccache (see the top-level CMakeLists.txt); TEVRA_CMAKE_ARGS can
# override any of them. Each GoogleTest test stays a CTest test of its own,
# for ctest -R, unless TEVRA_TESTS_PER_PROGRAM=ON.
cmake -S "$root" -B "$root/build" -G Ninja -DTEVRA_UNITY_BUILD=ON -DTEVRA_PRECOMPILED_HEADERS=ON \
    -DTEVRA_LINE_TABLES_ONLY=ON -DTEVRA_CCACHE=OFF \
    -DTEVRA_TESTS="${TEVRA_TESTS:-ON}" -DTEVRA_BENCHMARKS="${TEVRA_BENCHMARKS:-ON}" \
    -DTEVRA_TESTS_PER_PROGRAM="${TEVRA_TESTS_PER_PROGRAM:-OFF}" ${TEVRA_CMAKE_ARGS:-}
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$root/build" --parallel "$jobs" "${targets[@]}"
