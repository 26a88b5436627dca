#!/usr/bin/env bash
# A session whose system database fails under it (the file cut away while the session runs) still
# ends when quit: the end of the session must not abort the process.
set -uo pipefail
plenmor=$1
dir=$(mktemp -d)
trap 'exec 7>&- 2>/dev/null; rm -rf "$dir"' EXIT
"$plenmor" init "$dir/account" --empty >/dev/null || { echo "FAIL init"; exit 1; }
mkfifo "$dir/in"
"$plenmor" shell "$dir/account" <"$dir/in" >"$dir/out" 2>&1 &
pid=$!
exec 7>"$dir/in"
echo "help" >&7
for _ in $(seq 100); do
    grep -q "plenmor>" "$dir/out" 2>/dev/null && break
    sleep 0.1
done
: >"$dir/account/system.db"
echo "quit" >&7
exec 7>&-
wait "$pid"
rc=$?
if [[ $rc -ne 0 ]]; then
    echo "FAIL session end: exit $rc"
    tail -5 "$dir/out"
    exit 1
fi
