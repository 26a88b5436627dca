#!/usr/bin/env bash
# Runs the examples/ scripts in name order on one fresh demo account, each as the user its first
# line names ("# user: clerk"): plenmor, the examples folder.
set -euo pipefail
plenmor=$1
examples=$2
dir=$(mktemp -d)
source "$(dirname "$0")/../support/test_account.sh"
trap 'cd /; drop_account; rm -rf "$dir"' EXIT
make_account "$dir/account" --date 2026-12-14
cd "$dir"
found=0
for script in "$examples"/*.plenmor; do
  user=$(head -n 1 "$script" | sed -n 's/^# user: *\([A-Za-z0-9_]*\) *$/\1/p')
  if [ -z "$user" ]; then echo "$(basename "$script"): the first line must name the user (# user: NAME)"; exit 1; fi
  echo "== $(basename "$script") as $user"
  "$plenmor" run "$dir/account" "$script" --user "$user" --date 2026-12-14
  found=$((found + 1))
done
[ "$found" -gt 0 ] || { echo "no example scripts in $examples"; exit 1; }
