#!/bin/sh
# Builds everything and runs the whole test suite twice: in the normal build and in an
# AddressSanitizer + UndefinedBehaviorSanitizer build. Window tests run under Xvfb when
# no display is available. Then a ThreadSanitizer build runs every test that drives code from
# several threads at once: the tests with the ctest label "threads" (tests/support/threads_label.h).
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
# JOBS may be set to share the machine with other builds.
JOBS="${JOBS:-$(nproc)}"

# Each step prints the time it starts at, so that a slow step shows in the log.
phase() { echo "== $(date -u +%H:%M:%S) $*"; }

# run_ctest <build folder> [ctest options...]; PREFIX, when set, is a command that runs it.
run_ctest() {
    dir="$1"
    shift
    # shellcheck disable=SC2086
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
        ${PREFIX:-} xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$dir" --output-on-failure -j"$JOBS" "$@"
    else
        ${PREFIX:-} ctest --test-dir "$dir" --output-on-failure -j"$JOBS" "$@"
    fi
}

phase "normal build"
cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$ROOT/build" -j"$JOBS"
phase "normal tests"
run_ctest "$ROOT/build"

phase "sanitizer build"
cmake -S "$ROOT" -B "$ROOT/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DBONGROVE_SANITIZE=ON -DBONGROVE_BUILD_BENCH=OFF
cmake --build "$ROOT/build-sanitize" -j"$JOBS"
phase "sanitizer tests"
# Each test runs through scripts/leak-check-retry.sh (set up by tests/CMakeLists.txt): a run whose only
# fault is a crash of the leak checker's own tracer at exit is repeated, at most three runs; a failed
# assertion or any sanitizer report fails at once. The leak suppressions and each suite's sanitizer
# options are compiled into the test binaries (tests/support/sanitizer_defaults.cpp).
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1 run_ctest "$ROOT/build-sanitize"

# On kernels with 32 random mmap bits TSan cannot map its shadow memory; address randomisation is
# switched off for its runs there.
NORAND=""
if [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 0)" -ge 32 ] && command -v setarch >/dev/null 2>&1; then
    NORAND="setarch $(uname -m) -R"
fi
phase "thread sanitizer build"
cmake -S "$ROOT" -B "$ROOT/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBONGROVE_SANITIZE_THREAD=ON \
    -DBONGROVE_BUILD_BENCH=OFF
# The plug-in and the test suites that hold tests with the label.
cmake --build "$ROOT/build-tsan" -j"$JOBS" --target threads_test_suites
phase "thread sanitizer tests"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
PREFIX="$NORAND" run_ctest "$ROOT/build-tsan" -L threads
phase "done"
