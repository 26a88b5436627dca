#!/usr/bin/env bash
# Server only (it moves a file account onto the server): a demo account of files works through a
# plan road, is copied to a fresh database of the test server, and the copy keeps every plan with
# its row version and runs a script like the original.  Arguments: plenmor, the road script, a
# script to run on the copy.
set -euo pipefail
plenmor=$1
road=$2
after=$3
url=$(cat "${PLENMOR_TEST_SERVER_FILE:?the server runs of the suite set it}")
dir=$(mktemp -d)
database="plenmor_copy_$$_$RANDOM"
psql -q "$url" -c "CREATE DATABASE $database" >/dev/null
trap 'cd /; psql -q "$url" -c "DROP DATABASE IF EXISTS $database WITH (FORCE)" >/dev/null; rm -rf "$dir"' EXIT
server="${url/\/postgres\?//$database?}"
"$plenmor" init "$dir/files" --date 2026-12-14 >/dev/null
(cd "$dir" && "$plenmor" run "$dir/files" "$road" --date 2026-12-14 >/dev/null)
"$plenmor" copy "$dir/files" --server "$server" "$dir/copy"
query="select ccode || ':' || hxts from qv_materialappvouch order by id"
want=$(sqlite3 "$dir/files/account.db" "$query")
got=$(psql -qtA "$server" -c "$query")
if [ "$want" != "$got" ]; then
  echo "copied plans differ: want [$want] got [$got]"
  exit 1
fi
(cd "$dir" && "$plenmor" run "$dir/copy" "$after" --date 2026-12-14)
