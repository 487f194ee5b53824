#!/bin/bash
# Installs what is missing, configures and builds the tested configuration
# into build-asan/: a Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer, every program and test program included.
#     sanitize.sh [target...]
# ./test.sh runs it, then every test in build-asan/. Each test program is
# registered as one CTest test (TEVRA_TESTS_PER_PROGRAM): a sanitized process
# is slow to start and end, and there are well over a thousand tests. The
# tests of one label are linked into one program there, each CTest test
# running its own suites of it (cmake/TevraHelpers.cmake, tevra_add_test).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
"$root/tools/setup/install-deps.sh"
# A one-shot build from scratch: unity batches, precompiled headers, line
# tables only and no ccache (see the top-level CMakeLists.txt);
# TEVRA_CMAKE_ARGS can override any of them. The benchmarks are left out: no
# test runs them, and a benchmark measured under the sanitizers measures the
# sanitizers; the release build (build.sh) compiles them.
# clang compiles this configuration in about half the processor time g++
# takes (most of it is the sanitizers' instrumentation of unoptimised code);
# the release build (tools/setup/build.sh, ./run.sh) stays with g++, so the
# code is kept free of warnings under both compilers.
# A build-asan/ configured with another compiler (g++, before) is configured
# afresh: CMake changing compilers in place drops every option given here and
# would build an unsanitized release configuration. Any clang++ counts as
# clang, a versioned one (clang++-16, given in TEVRA_CMAKE_ARGS) too.
cache="$root/build-asan/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=\(.*/\)\?clang++\(-[0-9][0-9.]*\)\?$' "$cache"; then
    rm -rf "$cache" "$root/build-asan/CMakeFiles"
fi
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTEVRA_SANITIZE=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTEVRA_UNITY_BUILD=ON -DTEVRA_PRECOMPILED_HEADERS=ON -DTEVRA_LINE_TABLES_ONLY=ON \
    -DTEVRA_TESTS_PER_PROGRAM=ON -DTEVRA_CCACHE=OFF -DTEVRA_BENCHMARKS=OFF ${TEVRA_CMAKE_ARGS:-}
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$root/build-asan" --parallel "$(nproc)" "${targets[@]}"
