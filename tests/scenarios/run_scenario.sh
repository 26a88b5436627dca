#!/usr/bin/env bash
# Runs one console script on a fresh demo account: plenmor, the script[, the workbook maker].
# The script runs in the account's parent folder, where NAME.tsv beside the script has become
# NAME.xlsx.
set -euo pipefail
plenmor=$1
script=$2
maker=${3:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$plenmor" init "$dir/account" >/dev/null
rows="${script%.plenmor}.tsv"
if [ -n "$maker" ] && [ -f "$rows" ]; then
  "$maker" "$rows" "$dir/$(basename "${script%.plenmor}").xlsx"
fi
cd "$dir"
"$plenmor" run "$dir/account" "$script" --date 2026-12-14
