#!/usr/bin/env bash
# A station on a server account whose server goes away while a plan is being edited, as the
# person meets it (a plan_station process, the plan window's store).
#   dropped: the server ends the station's sessions. Between two actions the station goes on on
#            a new session and the save is stored. In the middle of a save the save is refused
#            with the system's message, keeps what was typed, and stores nothing of it; saving
#            again stores the plan whole.
#   restart: the server is stopped and started again (a cluster of the test's own). While it is
#            down, the save and opening a window (in a new station and in a console station that
#            runs on) say that the server cannot be reached, and the stations stay; once it is
#            back, the same stations save and open the window.
# Arguments: the case, the plenmor program, the plan_station program. Server runs only.
set -euo pipefail
case=$1
plenmor=$2
station=$3
cluster="$(cd "$(dirname "$0")/../.." && pwd)/scripts/pg-cluster"
dir=$(mktemp -d)
source "$(dirname "$0")/../support/test_account.sh"
pid=
shell=
own_server=
cleanup() {
    for p in $pid $shell; do kill -9 "$p" 2>/dev/null || true; done
    if [ -n "$own_server" ]; then "$cluster" stop "$own_server"; else drop_account; fi
    rm -rf "$dir"
}
trap cleanup EXIT

fail() {
    echo "$1" >&2
    echo "--- station:" >&2
    cat "$dir/station.out" >&2 || true
    exit 1
}

# A statement on the account's database, from a connection of its own.
sql() { psql -qAt "$(sed "s|///postgres?|///$account_database?|" "$PLENMOR_TEST_SERVER_FILE")" -c "$1"; }

# Every session of the account's database, the station's among them, ended by the server.
others="FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()"
drop_sessions() {
    sql "SELECT count(pg_terminate_backend(pid)) $others" >/dev/null
    for _ in $(seq 1 100); do
        [ "$(sql "SELECT count(*) $others")" -eq 0 ] && return 0
        sleep 0.1
    done
    fail "the server did not end the sessions"
}

# A station that shows plan 1 for editing and types QUANTITY into line 1; saves on "save" (fd 3).
start_editing() {
    mkfifo "$dir/station.in"
    "$station" "$dir/account" edit 1 1 "$1" <"$dir/station.in" >"$dir/station.out" 2>&1 &
    pid=$!
    exec 3>"$dir/station.in"
    wait_for_lines 1
}

# Waits until the station has printed COUNT outcome lines ("ready" is the first).
wait_for_lines() {
    for _ in $(seq 1 600); do
        [ "$(grep -cE '^(ready|line )' "$dir/station.out" 2>/dev/null)" -ge "$1" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "the station ended"
        sleep 0.1
    done
    fail "the station did not answer"
}

save() {
    local before
    before=$(grep -cE '^(ready|line )' "$dir/station.out")
    echo save >&3
    wait_for_lines $((before + 1))
}

last_outcome() { grep -E '^line ' "$dir/station.out" | tail -1; }

stored() { "$station" "$dir/account" plan 1; }

# A console station (plenmor shell) on fd 4; its output in shell.out.
start_shell() {
    mkfifo "$dir/shell.in"
    "$plenmor" shell "$dir/account" --date 2026-12-14 <"$dir/shell.in" >"$dir/shell.out" 2>&1 &
    shell=$!
    exec 4>"$dir/shell.in"
}

# Types LINE into the console station and waits until its output shows TEXT COUNT times.
shell_shows() {
    echo "$1" >&4
    for _ in $(seq 1 600); do
        [ "$(grep -cF "$2" "$dir/shell.out" 2>/dev/null)" -ge "$3" ] && return 0
        kill -0 "$shell" 2>/dev/null || fail "the console station ended: $(tail -5 "$dir/shell.out")"
        sleep 0.1
    done
    fail "the console station did not show $2: $(tail -5 "$dir/shell.out")"
}

end_station() {
    exec 3>&-
    local rc=0
    wait "$pid" || rc=$?
    pid=
    [ "$rc" -eq 0 ] || fail "the station's last save was not stored (exit $rc)"
}

dropped() {
    make_account "$dir/account" --date 2026-12-14
    stored >"$dir/before"

    # Between two actions: the kept session is dead, and the save goes on on a new one.
    start_editing 230
    drop_sessions
    save
    [ "$(last_outcome)" = "line 1 iquantity 230 state 0" ] || fail "the save after the sessions ended was not stored"
    grep -qF "单据修改完成!" "$dir/station.out" || fail "the save was not reported"
    stored >"$dir/saved"
    grep -q "^line 1 [^ ]* 230 " "$dir/saved" || fail "230 is not stored: $(cat "$dir/saved")"
    end_station

    # In the middle of a save: the server ends the session when the line is written.
    rm -f "$dir/station.in" "$dir/station.out"
    sql "CREATE FUNCTION drop_me() RETURNS trigger LANGUAGE plpgsql AS
         \$\$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END \$\$;
         CREATE TRIGGER drop_me BEFORE UPDATE ON qv_materialappvouchs FOR EACH ROW
         WHEN (NEW.iquantity = 250) EXECUTE FUNCTION drop_me()"
    start_editing 250
    save
    [ "$(last_outcome)" = "line 1 iquantity 250 state 1" ] || fail "the refused save lost what was typed"
    grep -qF "数据库服务器连接已断开, 正在写入的内容已撤销" "$dir/station.out" ||
        fail "the refused save did not say that the connection dropped"
    ! grep -qF "单据修改完成!" "$dir/station.out" || fail "the refused save was reported as done"
    stored >"$dir/after"
    cmp -s "$dir/saved" "$dir/after" || fail "the refused save stored a part: $(diff "$dir/saved" "$dir/after")"

    sql "DROP TRIGGER drop_me ON qv_materialappvouchs"
    save
    [ "$(last_outcome)" = "line 1 iquantity 250 state 0" ] || fail "saving again was not stored"
    end_station
    stored >"$dir/after"
    grep -q "^line 1 [^ ]* 250 " "$dir/after" || fail "250 is not stored: $(cat "$dir/after")"
    [ "$(grep -c '^line ' "$dir/after")" -eq "$(grep -c '^line ' "$dir/saved")" ] || fail "lines lost: $(cat "$dir/after")"
    echo "sessions ended by the server: the station goes on, a cut save stores nothing"
}

restart() {
    own_server="$dir/server"
    "$cluster" start "$own_server"
    export PLENMOR_TEST_SERVER_FILE=$own_server
    make_account "$dir/account" --date 2026-12-14
    printf 'menu KY15\nbuttons print,printview,export,lastpage,locate,refresh,add,perview,next,help\n' >"$dir/window.plenmor"

    start_shell
    shell_shows "menu KY15" "末张" 1
    shell_shows "close" "(没有打开的窗口)" 2
    start_editing 240
    "$cluster" down "$own_server" 3>&- 4>&-
    save
    [ "$(last_outcome)" = "line 1 iquantity 240 state 1" ] || fail "the save while the server is down lost what was typed"
    grep -qF "无法连接数据库服务器" "$dir/station.out" || fail "the save did not say that the server cannot be reached"
    local rc=0
    "$plenmor" run "$dir/account" "$dir/window.plenmor" --date 2026-12-14 >"$dir/window.out" 2>&1 || rc=$?
    [ "$rc" -ne 0 ] && [ "$rc" -lt 128 ] || fail "opening a window while the server is down: exit $rc"
    grep -qF "无法连接数据库服务器" "$dir/window.out" ||
        fail "opening a window did not say that the server cannot be reached: $(cat "$dir/window.out")"

    # The server started here must not hold the station's input open.
    shell_shows "menu KY15" "无法连接数据库服务器" 1
    "$cluster" up "$own_server" 3>&- 4>&-
    save
    [ "$(last_outcome)" = "line 1 iquantity 240 state 0" ] || fail "the save once the server is back was not stored"
    end_station
    stored | grep -q "^line 1 [^ ]* 240 " || fail "240 is not stored"
    shell_shows "menu KY15" "末张" 2
    echo quit >&4
    exec 4>&-
    wait "$shell" || fail "the console station did not end well"
    shell=
    "$plenmor" run "$dir/account" "$dir/window.plenmor" --date 2026-12-14 >"$dir/window.out" 2>&1 ||
        fail "the window does not open once the server is back: $(cat "$dir/window.out")"
    echo "a server stopped and started: the station says why, keeps the plan and saves once it is back"
}

[ -n "${PLENMOR_TEST_SERVER_FILE:-}" ] || { echo "server runs only" >&2; exit 2; }
case "$case" in
    dropped) dropped ;;
    restart) restart ;;
    *) echo "unknown case $case" >&2; exit 2 ;;
esac
