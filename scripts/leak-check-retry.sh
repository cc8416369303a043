#!/bin/sh
# Runs one test command of the sanitizer build; ctest runs every test and every test listing of that
# build through it (tests/CMakeLists.txt).
#
# LeakSanitizer stops the process at exit with a tracer thread of its own, and on a loaded machine
# that tracer now and then crashes after the test passed ("Tracer caught signal 11", then
# "LeakSanitizer has encountered a fatal error"). That is a fault of the checker, not of the test:
# such a run is repeated, at most three runs in all. A run whose output shows a failed test, a leak
# report or any other sanitizer report ends at once with its own result, and so does any other
# failure.
set -u
out="$(mktemp "${TMPDIR:-/tmp}/bongrove-test.XXXXXX")" || exit 1
trap 'rm -f "$out"' EXIT
run=1
while :; do
    "$@" >"$out" 2>&1
    status=$?
    cat "$out"
    [ "$status" -ne 0 ] || exit 0
    # Only the tracer's crash, and nothing else wrong.
    if [ "$run" -ge 3 ] ||
        ! grep -q "Tracer caught signal" "$out" ||
        ! grep -q "LeakSanitizer has encountered a fatal error" "$out" ||
        grep -qE '\[  FAILED  \]|ERROR: (LeakSanitizer|AddressSanitizer)|runtime error:|SUMMARY: ' "$out"; then
        exit "$status"
    fi
    run=$((run + 1))
    echo "== the leak checker's tracer crashed after everything passed: run $run of at most 3"
done
