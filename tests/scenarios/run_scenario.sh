#!/usr/bin/env bash
# Runs one console script on a fresh demo account: plenmor, the script[, the workbook maker].
# The script runs in the account's parent folder, where NAME.tsv beside the script has become
# NAME.xlsx; without a NAME.tsv, a workbook NAME.xlsx beside the script is copied there.
# When SCRIPT.pages stands beside the script, each of its lines "FILE TEXT" (or "FILE !TEXT") says
# that the written file output/FILE must contain TEXT (or must not).
# With PLENMOR_TEST_SERVER_FILE (the server text of a throwaway cluster) the account
# lives in a database of its own on that server, dropped at the end.
# With PLENMOR_SCENARIO_KEEP=DIR the files the script wrote are copied to DIR/output at the end.
# A script whose first lines hold "# rows: FILE" (a path from the script's folder) runs on an
# empty account (init --empty) that holds those rows.
set -euo pipefail
plenmor=$1
script=$2
maker=${3:-}
dir=$(mktemp -d)
keep=${PLENMOR_SCENARIO_KEEP:-}
source "$(dirname "$0")/../support/test_account.sh"
trap 'cd /; [ -z "$keep" ] || cp -r "$dir/account/output" "$keep/" 2>/dev/null || true; drop_account; rm -rf "$dir"' EXIT
own_rows=$(sed -n '1,5s/^# rows: *//p' "$script")
if [ -n "$own_rows" ]; then
  make_account "$dir/account" --empty --date 2026-12-14
  load_rows "$dir/account" "$(dirname "$script")/$own_rows"
else
  make_account "$dir/account" --date 2026-12-14
fi
rows="${script%.plenmor}.tsv"
if [ -n "$maker" ] && [ -f "$rows" ]; then
  "$maker" "$rows" "$dir/$(basename "${script%.plenmor}").xlsx"
elif [ -f "${script%.plenmor}.xlsx" ]; then
  cp "${script%.plenmor}.xlsx" "$dir/"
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
  # A caption may break between its words (<wbr>): it is read as the person reads it.
  shown=$(sed 's/<wbr>//g' "$path")
  if [ "${text#!}" != "$text" ]; then
    if grep -qF -- "${text#!}" <<<"$shown"; then echo "pages: $file shows ${text#!}"; status=1; fi
  elif ! grep -qF -- "$text" <<<"$shown"; then
    echo "pages: $file lacks $text"; status=1
  fi
done < "$pages"
exit $status
