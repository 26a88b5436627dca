#!/usr/bin/env bash
# A session whose database fails under it still ends when quit: the end of the session must not
# abort the process. On a file account the system file is cut away while the session runs; on a
# server account the account's database is dropped, which ends the session's connections.
set -uo pipefail
plenmor=$1
dir=$(mktemp -d)
source "$(dirname "$0")/../support/test_account.sh"
trap 'exec 7>&- 2>/dev/null; drop_account; rm -rf "$dir"' EXIT
make_account "$dir/account" --empty || { echo "FAIL init"; exit 1; }
mkfifo "$dir/in"
"$plenmor" shell "$dir/account" <"$dir/in" >"$dir/out" 2>&1 &
pid=$!
exec 7>"$dir/in"
echo "help" >&7
for _ in $(seq 100); do
    grep -q "plenmor>" "$dir/out" 2>/dev/null && break
    sleep 0.1
done
if [ -n "${PLENMOR_TEST_SERVER_FILE:-}" ]; then
    drop_account
else
    : >"$dir/account/system.db"
fi
echo "quit" >&7
exec 7>&-
wait "$pid"
rc=$?
if [[ $rc -ne 0 ]]; then
    echo "FAIL session end: exit $rc"
    tail -5 "$dir/out"
    exit 1
fi
