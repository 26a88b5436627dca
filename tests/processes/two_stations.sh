#!/usr/bin/env bash
# Two stations on one account save plans at once, each a plan_station process.
#   edit:      both edit one plan. The first save is stored; the second is refused with the
#              system's message, as the plan no longer carries the version it was read with. The
#              first save stays whole and the second station keeps what was typed in its window.
#   numbering: both add plans in a loop with automatic numbering. Every plan is stored, each
#              under a code of its own.
# Arguments: the case, the plenmor program, the plan_station program. In the server runs the
# account lives on the test server.
set -euo pipefail
case=$1
plenmor=$2
station=$3
dir=$(mktemp -d)
source "$(dirname "$0")/../support/test_account.sh"
pids=
cleanup() {
    for pid in $pids; do kill -9 "$pid" 2>/dev/null || true; done
    drop_account
    rm -rf "$dir"
}
trap cleanup EXIT
make_account "$dir/account" --date 2026-12-14

fail() {
    echo "$1" >&2
    for name in first second; do echo "--- $name station:" >&2; tail -5 "$dir/$name.out" >&2 || true; done
    exit 1
}

# start NAME QUANTITY FD: a station that shows plan 1 for editing and types QUANTITY into line 1.
start_editing() {
    mkfifo "$dir/$1.in"
    # Not holding the other station's input open: each ends when its own input ends.
    "$station" "$dir/account" edit 1 1 "$2" <"$dir/$1.in" >"$dir/$1.out" 2>&1 3>&- 4>&- &
    pids="$pids $!"
    eval "exec $3>\"$dir/$1.in\""
}
ready() {
    for _ in $(seq 1 300); do
        grep -qx ready "$dir/$1.out" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "the $1 station did not show the plan"
}

edit() {
    start_editing first 210 3
    start_editing second 220 4
    ready first
    ready second
    local first second rc=0
    read -r first second <<<"$pids"

    echo save >&3
    exec 3>&-
    wait "$first" || fail "the first save was not stored"
    grep -qF "单据修改完成!" "$dir/first.out" || fail "the first save was not reported"
    "$station" "$dir/account" plan 1 >"$dir/saved"

    echo save >&4
    exec 4>&-
    wait "$second" || rc=$?
    pids=
    [ "$rc" -eq 1 ] || fail "the second save was not refused (exit $rc)"
    grep -qF "本单据已经不存在或被人修改过!" "$dir/second.out" || fail "the second save was refused without the message"
    grep -qx "line 1 iquantity 220 state 1" "$dir/second.out" || fail "the second station lost what was typed"

    "$station" "$dir/account" plan 1 >"$dir/after"
    cmp -s "$dir/saved" "$dir/after" || fail "the refused save changed the plan: $(diff "$dir/saved" "$dir/after")"
    grep -q "^line 1 [^ ]* 210 " "$dir/after" || fail "the first station's 210 is not stored: $(cat "$dir/after")"
    echo "the second save of one plan is refused, the first is kept"
}

numbering() {
    local count=20 name made total duplicates
    "$station" "$dir/account" plans >"$dir/before"
    for name in first second; do
        "$station" "$dir/account" add "$count" "$name" >"$dir/$name.out" 2>&1 &
        pids="$pids $!"
    done
    for pid in $pids; do wait "$pid" || fail "a station did not save every plan"; done
    pids=

    "$station" "$dir/account" plans >"$dir/after"
    for name in first second; do
        made=$(awk -v m="$name" '$2 == m' "$dir/after" | wc -l)
        [ "$made" -eq "$count" ] || fail "the $name station stored $made plans of $count"
    done
    total=$(wc -l <"$dir/after")
    [ "$total" -eq $(($(wc -l <"$dir/before") + 2 * count)) ] || fail "$total plans in all"
    duplicates=$(awk '{print $1}' "$dir/after" | sort | uniq -d)
    [ -z "$duplicates" ] || fail "codes given twice: $duplicates"
    echo "two stations numbered $((2 * count)) plans, each code once"
}

case "$case" in
    edit) edit ;;
    numbering) numbering ;;
    *) echo "unknown case $case" >&2; exit 2 ;;
esac
