# The environment every run of the tests gets (test.sh, run_tests_on_busy_cores.sh); sourced, not
# run. tevra_test_environment ROOT BUILD exports it and makes the run's runtime folder;
# tevra_test_environment_end removes that folder again.
#
# The sanitizers: Qt and fontconfig keep process-lifetime caches that LeakSanitizer reports;
# those are not ours, so they are suppressed by name. A test program's own code traps on
# undefined behaviour (cmake/TevraHelpers.cmake); AddressSanitizer then reports the trap with its
# stack, file and line.
#
# The runtime folder (XDG_RUNTIME_DIR): the programs' local sockets live there, and without one
# Qt makes runtime-<user> in the temporary folder, which two runs on one machine would share and
# which would outlive the run. Each run gets a private one of its own, removed at its end.
tevra_test_environment() {
    local root="$1" build="$2"
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
    export LSAN_OPTIONS="suppressions=$root/tools/setup/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_sigill=1"
    export TEVRA_SOURCE_DIR="$root" TEVRA_BINARY_DIR="$build"
    tevra_runtime_dir="$(mktemp -d -t tevra-test-runtime-XXXXXX)"
    chmod 700 "$tevra_runtime_dir"
    export XDG_RUNTIME_DIR="$tevra_runtime_dir"
}

tevra_test_environment_end() {
    if [ -n "${tevra_runtime_dir:-}" ]; then
        rm -rf "$tevra_runtime_dir"
    fi
}
