#!/usr/bin/env bash
# Two plenmor processes on one account exclude each other: the second is refused the plan window
# the first holds and gets it once the first has ended; the claims of a killed process are
# cleared when the next one starts. Arguments: the plenmor program. In the server runs the
# account lives on the test server, both processes being stations of it.
set -euo pipefail
plenmor=$1
dir=$(mktemp -d)
source "$(dirname "$0")/../support/test_account.sh"
holder=
cleanup() {
    if [ -n "$holder" ]; then kill -9 "$holder" 2>/dev/null || true; fi
    drop_account
    rm -rf "$dir"
}
trap cleanup EXIT
make_account "$dir/account" --date 2026-12-14

# The refusal names the window and the holder: station 1 of the other process, with its host.
printf 'menu KY15\nexpect output [Tavrel单]正由站点 1 (主机 %s, 进程\nexpect output 的用户 demo (演示用户) 使用, 请待其关闭后再试\n' \
  "$(hostname)" >"$dir/refused.plenmor"
printf 'menu KY15\nbuttons print,printview,export,lastpage,locate,refresh,add,perview,next,help\n' >"$dir/granted.plenmor"

# Starts a shell process that opens the plan window and keeps it open; waits until it shows.
start_holder() {
    rm -f "$dir/in" "$dir/holder.out"
    mkfifo "$dir/in"
    "$plenmor" shell "$dir/account" --date 2026-12-14 <"$dir/in" >"$dir/holder.out" 2>&1 &
    holder=$!
    exec 3>"$dir/in"
    echo "menu KY15" >&3
    for _ in $(seq 1 300); do
        grep -q "末张" "$dir/holder.out" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "the first process did not open the plan window" >&2
    cat "$dir/holder.out" >&2
    return 1
}

run() { "$plenmor" run "$dir/account" "$dir/$1.plenmor" --date 2026-12-14 >"$dir/$1.out" 2>&1 || {
    echo "script $1 failed:" >&2
    cat "$dir/$1.out" >&2
    return 1
}; }

start_holder
run refused
echo "quit" >&3
exec 3>&-
wait "$holder"
holder=
run granted

start_holder
run refused
kill -9 "$holder"
wait "$holder" 2>/dev/null || true
holder=
exec 3>&-
run granted
echo "two processes exclude each other"
