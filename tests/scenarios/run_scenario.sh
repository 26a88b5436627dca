#!/usr/bin/env bash
# Runs one console script on a fresh demo account: plenmor, the script[, the workbook maker].
# The script runs in the account's parent folder, where NAME.tsv beside the script has become
# NAME.xlsx.
# When SCRIPT.pages stands beside the script, each of its lines "FILE TEXT" (or "FILE !TEXT") says
# that the written file output/FILE must contain TEXT (or must not).
# With PLENMOR_TEST_SERVER_FILE (the server text of a throwaway cluster) the account
# lives in a database of its own on that server, dropped at the end.
set -euo pipefail
plenmor=$1
script=$2
maker=${3:-}
dir=$(mktemp -d)
if [ -n "${PLENMOR_TEST_SERVER_FILE:-}" ]; then
  url=$(cat "$PLENMOR_TEST_SERVER_FILE")
  database="plenmor_scenario_$$_$RANDOM"
  psql -q "$url" -c "CREATE DATABASE $database" >/dev/null
  trap 'cd /; psql -q "$url" -c "DROP DATABASE IF EXISTS $database WITH (FORCE)" >/dev/null; rm -rf "$dir"' EXIT
  "$plenmor" init "$dir/account" --server "${url/\/postgres\?//$database?}" --date 2026-12-14 >/dev/null
else
  trap 'rm -rf "$dir"' EXIT
  "$plenmor" init "$dir/account" --date 2026-12-14 >/dev/null
fi
rows="${script%.plenmor}.tsv"
if [ -n "$maker" ] && [ -f "$rows" ]; then
  "$maker" "$rows" "$dir/$(basename "${script%.plenmor}").xlsx"
fi
cd "$dir"
"$plenmor" run "$dir/account" "$script" --date 2026-12-14
pages=${script%.plenmor}.pages
[ -f "$pages" ] || exit 0
status=0
while read -r file text; do
  case "$file" in ''|'#'*) continue ;; esac
  path="$dir/account/output/$file"
  if [ ! -f "$path" ]; then echo "pages: $file was not written"; status=1; continue; fi
  if [ "${text#!}" != "$text" ]; then
    if grep -qF -- "${text#!}" "$path"; then echo "pages: $file shows ${text#!}"; status=1; fi
  elif ! grep -qF -- "$text" "$path"; then
    echo "pages: $file lacks $text"; status=1
  fi
done < "$pages"
exit $status
