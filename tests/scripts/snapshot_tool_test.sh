#!/bin/sh
# The snapshot tool renders a built bundle into a folder it makes: both pictures are written as
# PNG files, nothing is printed, and the status is 0; a missing bundle fails with a message.
#
# Usage: snapshot_tool_test.sh <bongrove_snapshot> <bundle folder>
set -u
tool="$1"
bundle="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/bongrove-snapshot-test.XXXXXX")" || exit 1
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$tool" "$bundle" "$work/out" >"$work/stdout" 2>"$work/stderr" || fail "status $? for $bundle"
[ -s "$work/stdout" ] && fail "printed on standard output: $(cat "$work/stdout")"
[ -s "$work/stderr" ] && fail "printed on standard error: $(cat "$work/stderr")"
for scale in 1x 2x; do
    png="$work/out/editor_$scale.png"
    [ -f "$png" ] || fail "no $png"
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$png is no PNG"
done

"$tool" "$work/no-such.vst" "$work/none" >"$work/stdout" 2>"$work/stderr" && fail "a missing bundle succeeded"
[ -s "$work/stderr" ] || fail "a missing bundle failed without a message"
echo "PASS"
