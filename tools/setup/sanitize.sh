#!/bin/bash
# Second CI configuration: a Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/, running every test.
# Expects the packages of install-deps.sh to be present (test.sh runs first).
# Each test program runs as one CTest test (TEVRA_TESTS_PER_PROGRAM): a
# sanitized process is slow to start and end, and there are over a thousand tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# Qt and fontconfig keep process-lifetime caches that LeakSanitizer reports;
# those are not ours, so they are suppressed by name.
export LSAN_OPTIONS="suppressions=$root/tools/setup/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DTEVRA_SANITIZE=ON -DTEVRA_BENCHMARKS=OFF -DTEVRA_UNITY_BUILD=ON -DTEVRA_TESTS_PER_PROGRAM=ON
cmake --build "$root/build-asan" --parallel "$(nproc)"
cd "$root/build-asan"
export TEVRA_SOURCE_DIR="$root" TEVRA_BINARY_DIR="$root/build-asan"
ctest --output-on-failure --parallel "$(nproc)" --timeout 1800 "$@"
