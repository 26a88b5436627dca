#!/usr/bin/env bash
# Walks the README's road as a newcomer types it, on a given day: plenmor, the source folder, the
# day (YYYY-MM-DD). The machine's day is PLENMOR_TODAY, so every command runs as written, without
# --date: the demo account as scripts/demo makes it, each example command of the README in its
# order, then the commands of "A printed plan", then those of "Your own department" on an empty
# account of its own (its rows through psql on a server account), whose plan the approver the
# console named must verify, whose balance must make a purchase requisition of the items it adds
# (one of them in its second unit) and whose stock keeper must issue the plan. A command of the README that names a date, an
# example script the README leaves out or runs as another user than its first line names, and a
# printed plan that was not written all fail the walk.
set -euo pipefail
plenmor=$1
source_dir=$2
export PLENMOR_TODAY=$3
readme="$source_dir/README.md"
dir=$(mktemp -d)
source "$(dirname "$0")/../support/test_account.sh"
accounts=()
drop_all() { for db in "${accounts[@]}"; do account_database=$db drop_account; done; }
trap 'cd /; drop_all; rm -rf "$dir"' EXIT
cd "$dir"
ln -s "$source_dir/examples" examples
mkdir tests
ln -s "$source_dir/tests/scenarios" tests/scenarios

# make_named ACCOUNT [OPTIONS]: the account as `plenmor init ACCOUNT [OPTIONS]` makes it (on the
# test server in its runs).
make_named() {
  make_account "$dir/$1" "${@:2}"
  [ -z "$account_database" ] || accounts+=("$account_database")
  account_database=
}

# The commands of the two sections a newcomer follows: its indented lines that begin with
# "plenmor run" or "plenmor init".
commands=$(awk '/^## /{on = ($0 ~ /^## (Two commands|A printed plan)/)} on && /^    plenmor (run|init) /' "$readme" |
  sed 's/^ *//; s/ *$//')
if grep -q -- '--date' <<<"$commands"; then
  echo "README: a command names a date:"; grep -- '--date' <<<"$commands"; exit 1
fi

make_named demo-account  # scripts/demo
ran=0
while read -r _ verb account rest; do
  case "$verb" in
    init)
      [ -z "$rest" ] || { echo "README: init with options: $account $rest"; exit 1; }
      [ "$account" != demo-account ] || { echo "README: demo-account is made by scripts/demo"; exit 1; }
      echo "== init $account"
      make_named "$account"
      ;;
    run)
      read -r script user_flag user <<<"$rest"
      if [[ "$script" == examples/* && "$script" != examples/*/* ]]; then
        named=$(head -n 1 "$script" | sed -n 's/^# user: *\([A-Za-z0-9_]*\) *$/\1/p')
        [ "$user_flag" = --user ] && [ "$user" = "$named" ] ||
          { echo "README: $script runs as '$user', its first line names '$named'"; exit 1; }
        ran=$((ran + 1))
      fi
      echo "== $account $script ${user:-demo}"
      # shellcheck disable=SC2086
      "$plenmor" run "$dir/$account" $rest
      ;;
  esac
done <<<"$commands"

# "Your own department": an account of its own, its rows, then its scripts, each as the user its
# first line names.
own=$(awk '/^## /{on = ($0 ~ /^## Your own department/)} on && /^    (sqlite3|plenmor (run|init)) /' "$readme" |
  sed 's/^ *//; s/ *$//')
[ -n "$own" ] || { echo "README: no commands in \"Your own department\""; exit 1; }
own_account= own_database=
# own_sql QUERY: one value of that account.
own_url() { sed "s#:///postgres?#:///$own_database?#" "$PLENMOR_TEST_SERVER_FILE"; }
own_sql() {
  if [ -n "$own_database" ]; then psql -qtA "$(own_url)" -c "$1"; else sqlite3 "$own_account/account.db" "$1"; fi
}
while read -r line; do
  echo "== $line"
  case "$line" in
    "plenmor init "*)
      read -r _ _ own_account rest <<<"$line"
      [ "$rest" = --empty ] || { echo "README: the own department's account is not empty: $line"; exit 1; }
      make_named "$own_account" --empty
      [ -z "${PLENMOR_TEST_SERVER_FILE:-}" ] || own_database=${accounts[-1]}
      ;;
    sqlite3*)
      [[ "$line" == *"$own_account/account.db"* ]] || { echo "README: rows into another account: $line"; exit 1; }
      if [ -n "$own_database" ]; then
        psql -q -v ON_ERROR_STOP=1 "$(own_url)" -f "${line##*< }" >/dev/null
      else
        eval "$line"
      fi
      ;;
    "plenmor run "*)
      read -r _ _ account script user_flag user <<<"$line"
      named=$(head -n 1 "$script" | sed -n 's/^# user: *\([A-Za-z0-9_]*\) *$/\1/p')
      [ "$user_flag" = --user ] && [ "$user" = "$named" ] ||
        { echo "README: $script runs as '$user', its first line names '$named'"; exit 1; }
      "$plenmor" run "$dir/$account" "$script" --user "$user"
      ;;
  esac
done <<<"$own"
# The first plan went through the flow to the approver the console named, whose agreement verified it.
verified=$(own_sql "select count(*) from qv_MaterialAppVouch where ccode = '0000000001' and chandler = '周敏'
                    and iverifystate = 2")
[ "$verified" = 1 ] || { echo "the own department's plan was not verified by its approver through the flow"; exit 1; }
requested=$(own_sql "select count(*) from pu_appvouchs where cinvcode = '6901234500017' and fquantity = 20")
[ "$requested" = 1 ] || { echo "the own department's balance requested $requested lines of 20 drills"; exit 1; }
# The item of a second unit: planned in 根, requested in 米 with the purchase unit it names.
requested=$(own_sql "select count(*) from pu_appvouchs where cinvcode = '6901234500024' and fquantity = 180
                     and cunitid = '0202'")
[ "$requested" = 1 ] || { echo "the own department's balance requested $requested lines of 180 米 of pipe"; exit 1; }
# The stock keeper issued the plan through a material requisition of his own.
issued=$(own_sql "select count(*) from MaterialAppVouchs s join MaterialAppVouch h on h.id = s.id
                  where h.cmaker = '钱勇' and h.chandler = '钱勇'")
[ "$issued" = 2 ] || { echo "the own department's stock keeper issued $issued lines"; exit 1; }

expected=$(ls examples/*.plenmor | wc -l)
[ "$ran" -eq "$expected" ] || { echo "README runs $ran of the $expected example scripts"; exit 1; }
# The page the README photographs.
page=$(sed -n 's#.*file://\$PWD/\([^"]*\)".*#\1#p' "$readme")
[ -n "$page" ] && [ -f "$dir/$page" ] || { echo "the printed plan ${page:-(none named)} was not written"; exit 1; }
grep -qF -- "$PLENMOR_TODAY" "$dir/$page" || { echo "$page does not show the day $PLENMOR_TODAY"; exit 1; }
echo "the README's road ran on $PLENMOR_TODAY"
