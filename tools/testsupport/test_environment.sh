# The environment every run of the tests gets (test.sh, run_tests_on_busy_cores.sh); sourced, not
# run. tevra_test_environment ROOT BUILD exports it and makes the run's runtime folder and home;
# tevra_test_environment_end removes them again.
#
# The sanitizers: Qt and fontconfig keep process-lifetime caches that LeakSanitizer reports;
# those are not ours, so they are suppressed by name. A test program's own code traps on
# undefined behaviour (cmake/TevraHelpers.cmake); AddressSanitizer then reports the trap with its
# stack, file and line.
#
# The runtime folder (XDG_RUNTIME_DIR): the programs' local sockets live there, and without one
# Qt makes runtime-<user> in the temporary folder, which two runs on one machine would share and
# which would outlive the run. Each run gets a private one of its own, removed at its end.
#
# The home (HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME): Qt keeps the history and the
# column widths of its file dialogs in the user's QtProject.conf, which every Qt program of the
# user shares, and other libraries keep their caches under the home. A run reads and writes none
# of the user's: it passes whatever the user's settings hold, leaves them as they were and puts
# no scratch folder of its own into the user's dialog history. Each run gets an empty home of
# its own beside the runtime folder, removed with it.
tevra_test_environment() {
    local root="$1" build="$2"
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
    export LSAN_OPTIONS="suppressions=$root/tools/setup/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_sigill=1"
    export TEVRA_SOURCE_DIR="$root" TEVRA_BINARY_DIR="$build"
    tevra_test_run_dir="$(mktemp -d -t tevra-test-run-XXXXXX)"
    mkdir -m 700 "$tevra_test_run_dir/runtime" "$tevra_test_run_dir/home"
    mkdir -p "$tevra_test_run_dir/home/.config" "$tevra_test_run_dir/home/.cache" \
        "$tevra_test_run_dir/home/.local/share"
    export XDG_RUNTIME_DIR="$tevra_test_run_dir/runtime"
    export HOME="$tevra_test_run_dir/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
}

tevra_test_environment_end() {
    if [ -n "${tevra_test_run_dir:-}" ]; then
        rm -rf "$tevra_test_run_dir"
    fi
}
