#!/usr/bin/env bash
# The account kept in unversioned/ (made before accounts recorded their version) opens in this
# program: it is upgraded and says so, a file account's files copied aside first; it shows its
# plans and saves (upgraded_account_works.plenmor); opened again it is not upgraded again. In the
# server runs the account is the server's dump of the same account, in a database of its own.
# Arguments: plenmor.
set -euo pipefail
plenmor=$1
here=$(cd "$(dirname "$0")" && pwd)
data=$here/unversioned
dir=$(mktemp -d)
account=$dir/account
database=
url=
cleanup() {
  cd /
  [ -z "$database" ] || psql -q "$url" -c "DROP DATABASE IF EXISTS $database WITH (FORCE)" >/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "$1"; exit 1; }
mkdir -p "$account"
if [ -n "${PLENMOR_TEST_SERVER_FILE:-}" ]; then
  url=$(cat "$PLENMOR_TEST_SERVER_FILE")
  database="plenmor_unversioned_$$_$RANDOM"
  psql -q "$url" -c "CREATE DATABASE $database" >/dev/null
  server="${url/\/postgres\?//$database?}"
  zcat "$data/server.sql.gz" | psql -q -v ON_ERROR_STOP=1 "$server" >/dev/null
  echo "server=$server;acc=001" >"$account/account.server"
else
  for f in account system workflow meta; do zcat "$data/$f.sql.gz" | sqlite3 "$account/$f.db"; done
fi
cd "$dir"

first=$("$plenmor" run "$account" "$here/upgraded_account_works.plenmor" --date 2026-12-15) || fail "$first"
grep -q "账套已升级: 结构版本 0 → 1" <<<"$first" || fail "the upgrade was not told: $(head -3 <<<"$first")"
if [ -z "$database" ]; then
  aside=$account/before-upgrade-from-version-0
  grep -qF "$aside" <<<"$first" || fail "the copy aside was not named"
  plans=$(sqlite3 "$aside/account.db" "select count(*) from qv_materialappvouch")
  [ "$plans" = 6 ] || fail "the copy aside holds $plans plans, not the 6 the account had"
  version=$(sqlite3 "$aside/account.db" "select count(*) from accinformation where cid='iSchemaVersion'")
  [ "$version" = 0 ] || fail "the copy aside is not the account as it was"
fi

cat >"$dir/again.plenmor" <<'SCRIPT'
menu KY15 6
expect cell 1 iquantity 45.00
press nextpage
expect head ccode 0000000007
close
SCRIPT
again=$("$plenmor" run "$account" "$dir/again.plenmor" --date 2026-12-15) || fail "$again"
if grep -q "账套已升级" <<<"$again"; then fail "upgraded twice: $(head -3 <<<"$again")"; fi
