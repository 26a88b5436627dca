# Sourced by the test scripts. make_account DIR [init options] makes an account in DIR: in the
# server runs (PLENMOR_TEST_SERVER_FILE names the throwaway server) in a database of its own on
# that server, copied from a template that the server_test_account program (named by
# PLENMOR_SERVER_TEST_ACCOUNT) sets up once per cluster and set of options; else of files.
# drop_account removes that database again; call it when the script ends. load_rows DIR FILE puts
# the SQL rows of FILE into the account just made in DIR, as the README has a department do:
# through sqlite3 with the system database attached, or through psql. Needs $plenmor.
account_database=
make_account() {
  local dir=$1
  shift
  if [ -n "${PLENMOR_TEST_SERVER_FILE:-}" ]; then
    account_database="plenmor_test_$$_$RANDOM"
    "${PLENMOR_SERVER_TEST_ACCOUNT:?the server runs name the server_test_account program}" \
      "$plenmor" "$dir" "$account_database" "$@"
  else
    "$plenmor" init "$dir" "$@" >/dev/null
  fi
}
drop_account() {
  [ -n "$account_database" ] || return 0
  psql -q "$(cat "$PLENMOR_TEST_SERVER_FILE")" -c "DROP DATABASE IF EXISTS $account_database WITH (FORCE)" >/dev/null
}
load_rows() {
  local dir=$1 file=$2
  if [ -n "$account_database" ]; then
    psql -q -v ON_ERROR_STOP=1 "$(sed "s#:///postgres?#:///$account_database?#" "$PLENMOR_TEST_SERVER_FILE")" \
      -f "$file" >/dev/null
  else
    sqlite3 -bail -cmd "attach '$dir/system.db' as hxsystem" "$dir/account.db" <"$file"
  fi
}
