#!/usr/bin/env bash
# A ward's plans across the year's turn, on the demo account made on 14 December 2026: the scripts
# of year_turn/ in name order, each on its own business date and user. Plans submitted in
# December are approved in January through their flow and tasks; the first January date opens
# 2027 and says so once; dates of a year the account does not hold, other than the next (beyond
# it, before the first, the year 0), are refused at the start and open nothing.
set -euo pipefail
plenmor=$1
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
source "$here/../support/test_account.sh"
trap 'cd /; drop_account; rm -rf "$dir"' EXIT
make_account "$dir/account" --date 2026-12-14

fail() { echo "FAIL: $*"; exit 1; }
# run SCRIPT USER DATE: the script's output in $dir/out; a failed expectation fails the test.
run() {
  "$plenmor" run "$dir/account" "$here/year_turn/$1" --user "$2" --date "$3" >"$dir/out" 2>&1 ||
    { cat "$dir/out"; fail "$1 on $3"; }
}
has() { grep -qF -- "$1" "$dir/out" || { cat "$dir/out"; fail "$2: no \"$1\""; }; }
lacks() { ! grep -qF -- "$1" "$dir/out" || { cat "$dir/out"; fail "$2: \"$1\""; }; }
# refused DATE HELD: the console does not start on DATE and names the years held.
refused() {
  if "$plenmor" run "$dir/account" "$here/year_turn/2-december-wang.plenmor" --user demo --date "$1" >"$dir/out" 2>&1; then
    cat "$dir/out"; fail "$1 was accepted"
  fi
  has "营业日期的年度 ${1:0:4} 不在账套中: 账套有 $2 年度" "$1"
}

refused 2028-01-03 "2026"
refused 2072-01-03 "2026"
refused 2025-12-31 "2026"
refused 0000-01-01 "2026"
run 1-december-demo.plenmor demo 2026-12-28
lacks "已进入新年度" "December"
run 2-december-wang.plenmor wang 2026-12-31
run last-years-documents.plenmor demo 2026-12-31
grep -E '^>?[0-9]+ ' "$dir/out" >"$dir/december-rows"

run 3-january-demo.plenmor demo 2027-01-04
has "已进入新年度 2027" "the first January morning"
run 4-january-wang.plenmor wang 2027-01-05
lacks "已进入新年度" "the second January morning"
run last-years-documents.plenmor demo 2027-01-05
grep -E '^>?[0-9]+ ' "$dir/out" >"$dir/january-rows"
[ "$(wc -l <"$dir/january-rows")" -ge 9 ] || fail "tracking and balance rows: $(cat "$dir/january-rows")"
diff "$dir/december-rows" "$dir/january-rows" || fail "last year's documents differ across the turn"
run 5-january-demo.plenmor demo 2027-01-06

refused 2029-01-02 "2026, 2027"
refused 2072-01-02 "2026, 2027"
echo "year turn: ok"
