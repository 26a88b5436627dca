# Sourced by the test scripts. make_account DIR [init options] makes an account in DIR: in the
# server runs (PLENMOR_TEST_SERVER_FILE names the throwaway server) in a database of its own on
# that server, else of files. drop_account removes that database again; call it when the script
# ends. Needs $plenmor.
account_database=
make_account() {
  local dir=$1
  shift
  if [ -n "${PLENMOR_TEST_SERVER_FILE:-}" ]; then
    local url
    url=$(cat "$PLENMOR_TEST_SERVER_FILE")
    account_database="plenmor_test_$$_$RANDOM"
    psql -q "$url" -c "CREATE DATABASE $account_database" >/dev/null
    "$plenmor" init "$dir" --server "${url/\/postgres\?//$account_database?}" "$@" >/dev/null
  else
    "$plenmor" init "$dir" "$@" >/dev/null
  fi
}
drop_account() {
  [ -n "$account_database" ] || return 0
  psql -q "$(cat "$PLENMOR_TEST_SERVER_FILE")" -c "DROP DATABASE IF EXISTS $account_database WITH (FORCE)" >/dev/null
}
