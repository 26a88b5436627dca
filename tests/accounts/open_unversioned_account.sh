#!/usr/bin/env bash
# The account kept in unversioned/ (made before accounts recorded their version) opens in this
# program: it is upgraded and says so, a file account's files copied aside first; it shows its
# plans and saves (upgraded_account_works.plenmor); opened again it is not upgraded again. In the
# server runs the account is the server's dump of the same account, in a database of its own; and
# the file account copied to the server (plenmor copy) is upgraded first and works the same.
# Arguments: plenmor.
set -euo pipefail
plenmor=$1
here=$(cd "$(dirname "$0")" && pwd)
data=$here/unversioned
# The version this program makes, as its source says.
made_version=$(sed -n 's/.*kAccountVersion = \([0-9]*\);.*/\1/p' "$here/../../src/db/account_upgrade.h")
[ -n "$made_version" ] || { echo "the program's account version was not found"; exit 1; }
dir=$(mktemp -d)
account=$dir/account
database=
copied=
url=
cleanup() {
  cd /
  for d in $database $copied; do psql -q "$url" -c "DROP DATABASE IF EXISTS $d WITH (FORCE)" >/dev/null; done
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "$1"; exit 1; }
mkdir -p "$account"
files_account() {
  mkdir -p "$1"
  for f in account system workflow meta; do zcat "$data/$f.sql.gz" | sqlite3 "$1/$f.db"; done
}
if [ -n "${PLENMOR_TEST_SERVER_FILE:-}" ]; then
  url=$(cat "$PLENMOR_TEST_SERVER_FILE")
  database="plenmor_unversioned_$$_$RANDOM"
  psql -q "$url" -c "CREATE DATABASE $database" >/dev/null
  server="${url/\/postgres\?//$database?}"
  zcat "$data/server.sql.gz" | psql -q -v ON_ERROR_STOP=1 "$server" >/dev/null
  echo "server=$server;acc=001" >"$account/account.server"
else
  files_account "$account"
fi
cd "$dir"

first=$("$plenmor" run "$account" "$here/upgraded_account_works.plenmor" --date 2026-12-15) || fail "$first"
grep -q "账套已升级: 结构版本 0 → $made_version" <<<"$first" || fail "the upgrade was not told: $(head -3 <<<"$first")"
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

[ -n "$database" ] || exit 0
copied="plenmor_unversioned_copy_$$_$RANDOM"
psql -q "$url" -c "CREATE DATABASE $copied" >/dev/null
files_account "$dir/files"
told=$("$plenmor" copy "$dir/files" --server "${url/\/postgres\?//$copied?}" "$dir/copy") || fail "$told"
grep -q "账套已升级: 结构版本 0 → $made_version" <<<"$told" || fail "the copy did not tell the upgrade of its source: $told"
grep -q "^账套已复制到数据库服务器: " <<<"$told" || fail "the copy did not say it copied the whole account: $told"
works=$("$plenmor" run "$dir/copy" "$here/upgraded_account_works.plenmor" --date 2026-12-15) || fail "$works"
if grep -q "账套已升级" <<<"$works"; then fail "the copy was upgraded again: $(head -3 <<<"$works")"; fi
