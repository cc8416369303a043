#!/bin/sh
# Builds everything and runs the whole test suite twice: in the normal build and in an
# AddressSanitizer + UndefinedBehaviorSanitizer build. Window tests run under Xvfb when
# no display is available. Then a ThreadSanitizer build of the plug-in runs the tests that drive
# it from several threads at once, and the editor's thread tests (ctest -L threads).
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
JOBS="$(nproc)"

# Each step prints the time it starts at, so that a slow step shows in the log.
phase() { echo "== $(date -u +%H:%M:%S) $*"; }

# run_ctest <build folder> [ctest options...]
run_ctest() {
    dir="$1"
    shift
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
        xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$dir" --output-on-failure -j"$JOBS" "$@"
    else
        ctest --test-dir "$dir" --output-on-failure -j"$JOBS" "$@"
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
# The leak checker's stop-the-world tracer itself crashes now and then at a test's exit on a loaded
# two-core machine ("Tracer caught signal 11"), after the test passed; such a test gets one more run.
# A real report shows in both runs, and the normal run above repeats nothing.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1 run_ctest "$ROOT/build-sanitize" --repeat until-pass:2

# On kernels with 32 random mmap bits TSan cannot map its shadow memory; address randomisation is
# switched off for its runs there.
NORAND=""
if [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 0)" -ge 32 ] && command -v setarch >/dev/null 2>&1; then
    NORAND="setarch $(uname -m) -R"
fi
phase "thread sanitizer build"
cmake -S "$ROOT" -B "$ROOT/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBONGROVE_SANITIZE_THREAD=ON \
    -DBONGROVE_BUILD_BENCH=OFF
cmake --build "$ROOT/build-tsan" -j"$JOBS" --target bongrove plugin_tests host_tests thread_tests
phase "thread sanitizer tests"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
$NORAND "$ROOT/build-tsan/plugin_tests" --gtest_filter='ThreadOrder.*'
$NORAND "$ROOT/build-tsan/host_tests" --gtest_filter='AutomationThread.*:Realtime.ApplyingQueuedChangesAllocatesNothing'
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    $NORAND xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$ROOT/build-tsan" -L threads --output-on-failure
else
    $NORAND ctest --test-dir "$ROOT/build-tsan" -L threads --output-on-failure
fi
phase "done"
