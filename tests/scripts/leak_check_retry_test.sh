#!/bin/sh
# The retry wrapper of the sanitizer build, run against a fake test binary whose runs print what a
# sanitizer run may print: only a crash of the leak checker's tracer after everything passed earns
# another run, at most three in all; a failed test, a leak or any other sanitizer report, and any
# other failure, end at once with the test's own status.
#
# Usage: leak_check_retry_test.sh <path of scripts/leak-check-retry.sh>
set -u
retry="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/bongrove-retry-test.XXXXXX")" || exit 1
trap 'rm -rf "$work"' EXIT

# The fake binary: run N prints the N-th line of $work/script (the last line for later runs) and
# exits with its status. A line is "status|text"; "\n" in the text is a line break.
cat >"$work/fake" <<'EOF'
#!/bin/sh
n=$(($(cat "$1/count" 2>/dev/null || echo 0) + 1))
echo "$n" >"$1/count"
line="$(sed -n "${n}p" "$1/script")"
[ -n "$line" ] || line="$(tail -n 1 "$1/script")"
printf '%b\n' "${line#*|}"
exit "${line%%|*}"
EOF
chmod +x "$work/fake"

pass='0|[  PASSED  ] 1 test.'
tracer='1|[  PASSED  ] 1 test.\nTracer caught signal 11: addr=0xb08 pc=0x7f7dd0ee80f0 sp=0x7f7dc27c5d10\n==23335==LeakSanitizer has encountered a fatal error.'
failed='1|[  FAILED  ] Suite.Test\nTracer caught signal 11: addr=0x0\n==1==LeakSanitizer has encountered a fatal error.'
leak='23|[  PASSED  ] 1 test.\n==1==ERROR: LeakSanitizer: detected memory leaks\nTracer caught signal 11: addr=0x0\n==1==LeakSanitizer has encountered a fatal error.'
ubsan='1|x.cpp:3:5: runtime error: signed integer overflow\nTracer caught signal 11: addr=0x0\n==1==LeakSanitizer has encountered a fatal error.'
asan='1|==1==ERROR: AddressSanitizer: heap-use-after-free\nSUMMARY: AddressSanitizer: heap-use-after-free\nTracer caught signal 11: addr=0x0\n==1==LeakSanitizer has encountered a fatal error.'
half='1|[  PASSED  ] 1 test.\nTracer caught signal 11: addr=0x0'
other='7|[  PASSED  ] 1 test.\nSegmentation fault'

failures=0
# check <case> <expected status> <expected runs> <line of run 1> [<line of run 2> ...]
check() {
    name="$1" want_status="$2" want_runs="$3"
    shift 3
    rm -f "$work/count"
    printf '%s\n' "$@" >"$work/script"
    sh "$retry" "$work/fake" "$work" >"$work/out" 2>&1
    status=$?
    runs="$(cat "$work/count")"
    if [ "$status" -ne "$want_status" ] || [ "$runs" -ne "$want_runs" ]; then
        echo "FAIL $name: status $status after $runs runs, wanted $want_status after $want_runs"
        sed 's/^/    /' "$work/out"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

check "a pass runs once"                              0 1 "$pass"
check "a tracer crash, then a pass"                   0 2 "$tracer" "$pass"
check "two tracer crashes, then a pass"               0 3 "$tracer" "$tracer" "$pass"
check "three tracer crashes fail"                     1 3 "$tracer" "$tracer" "$tracer" "$pass"
check "a failed test is never retried"                1 1 "$failed" "$pass"
check "a leak report is never retried"                23 1 "$leak" "$pass"
check "an undefined-behaviour report is never retried" 1 1 "$ubsan" "$pass"
check "an address report is never retried"           1 1 "$asan" "$pass"
check "half the signature is no tracer crash"         1 1 "$half" "$pass"
check "another failure keeps its status"              7 1 "$other" "$pass"
check "a failure after a tracer crash is kept"        1 2 "$tracer" "$failed" "$pass"

# The output of every run reaches ctest.
rm -f "$work/count"
printf '%s\n' "$tracer" "$pass" >"$work/script"
if [ "$(sh "$retry" "$work/fake" "$work" 2>&1 | grep -c 'PASSED')" -ne 2 ]; then
    echo "FAIL the output of both runs is shown"
    failures=$((failures + 1))
else
    echo "ok   the output of both runs is shown"
fi

[ "$failures" -eq 0 ]
