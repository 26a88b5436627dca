# Sourced by the test scripts. make_account DIR [init options] makes an account in DIR: in the
# server runs (PLENMOR_TEST_SERVER_FILE names the throwaway server) in a database of its own on
# that server, copied from a template that the server_test_account program (named by
# PLENMOR_SERVER_TEST_ACCOUNT) sets up once per cluster and set of options; else of files.
# drop_account removes that database again; call it when the script ends. Needs $plenmor.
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
