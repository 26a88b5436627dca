#!/usr/bin/env bash
# Two stations export into one account's output folder at once, ten rounds, one of them in a PID
# namespace of its own (a container sharing the account folder): neither takes the other's
# temporary file for one left by a killed station, so every export is written and said so.
# Arguments: the plenmor program. In the server runs the account lives on the test server. Needs
# unshare and the right to make a PID namespace; skipped (77) where there is none.
set -euo pipefail
plenmor=$1
dir=$(mktemp -d)
source "$(dirname "$0")/../support/test_account.sh"
cleanup() {
    drop_account
    rm -rf "$dir"
}
trap cleanup EXIT
unshare --pid --fork true 2>/dev/null || { echo "no PID namespace can be made here"; exit 77; }
make_account "$dir/account" --date 2026-12-14

# exports WINDOW NAME: a script that exports the window's list eight times. The two stations work
# in different windows, as a window is one station's at a time.
exports() {
    {
        echo "menu $1"
        echo "filter ok"
        for _ in $(seq 1 8); do
            echo "press export"
            echo "expect output 已写入文件: output/"
        done
    } >"$dir/$2.plenmor"
}
exports KY16 list
exports KY18 tracking

for round in $(seq 1 10); do
    "$plenmor" run "$dir/account" "$dir/list.plenmor" --date 2026-12-14 >"$dir/here.out" 2>&1 &
    here=$!
    unshare --pid --fork "$plenmor" run "$dir/account" "$dir/tracking.plenmor" --date 2026-12-14 >"$dir/there.out" 2>&1 &
    there=$!
    failed=
    wait "$here" || failed="this namespace's station"
    wait "$there" || failed="$failed the other namespace's station"
    if [ -n "$failed" ]; then
        echo "round $round: $failed failed" >&2
        grep -h "无法写入" "$dir/here.out" "$dir/there.out" >&2 || tail -n 5 "$dir/here.out" "$dir/there.out" >&2
        exit 1
    fi
done
ls -A "$dir/account/output" | grep -q '\.part$' && { echo "temporary files left:" >&2; ls -A "$dir/account/output" >&2; exit 1; }
echo "10 rounds, every export written"
