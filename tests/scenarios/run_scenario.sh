#!/usr/bin/env bash
# Runs one console script on a fresh demo account: plenmor, the script.
set -euo pipefail
plenmor=$1
script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$plenmor" init "$dir/account" >/dev/null
"$plenmor" run "$dir/account" "$script" --date 2026-12-14
