#!/usr/bin/env bash
# An account that cannot be used, and a script that cannot be read: plenmor names the file or the
# server and the cause, exits 1 and creates nothing. On file accounts the account's files are
# missing, empty or no database; in the server runs the account folder names a database that is
# not there, one that holds no account, or a text with a password. On both, an account a later
# program made. A script line whose bytes are no text is refused without being shown back.
set -uo pipefail
plenmor=$1
dir=$(mktemp -d)
source "$(dirname "$0")/../support/test_account.sh"
bare_database=
cleanup() {
    drop_account
    if [ -n "$bare_database" ]; then
        psql -q "$(cat "$PLENMOR_TEST_SERVER_FILE")" -c "DROP DATABASE IF EXISTS $bare_database" >/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
failures=0
script="$dir/empty.plenmor"
: >"$script"

# expect_refusal NAME WANT_TEXT COMMAND...: exit 1 and WANT_TEXT in what was printed.
expect_refusal() {
    local name=$1 want=$2
    shift 2
    local out rc
    out=$("$@" 2>&1)
    rc=$?
    if [[ $rc -ne 1 || "$out" != *"$want"* ]]; then
        echo "FAIL $name: exit $rc, output: $out"
        failures=$((failures + 1))
    fi
}

fresh() {
    rm -rf "$dir/account"
    "$plenmor" init "$dir/account" --empty >/dev/null
}

# names_server DATABASE [TEXT]: the account folder names DATABASE on the test server.
names_server() {
    mkdir -p "$dir/server"
    local url
    url=$(cat "$PLENMOR_TEST_SERVER_FILE")
    echo "server=${url/\/postgres\?//$1?}${2:-};acc=001" >"$dir/server/account.server"
}
server_sql() { psql -qtA "$(cat "$PLENMOR_TEST_SERVER_FILE")" -c "$1"; }

if [ -n "${PLENMOR_TEST_SERVER_FILE:-}" ]; then
    missing="plenmor_missing_$$"
    names_server "$missing"
    expect_refusal "database missing" "无法连接数据库服务器" "$plenmor" run "$dir/server" "$script"
    [[ -z $(server_sql "SELECT 1 FROM pg_database WHERE datname = '$missing'") ]] ||
        { echo "FAIL database missing: created by opening"; failures=$((failures + 1)); }

    bare_database="plenmor_bare_$$"
    server_sql "CREATE DATABASE $bare_database" >/dev/null
    names_server "$bare_database"
    expect_refusal "no account in the database" "服务器上的数据库中没有账套" "$plenmor" run "$dir/server" "$script"
    [[ $(psql -qtA "$(sed "s|/postgres?|/$bare_database?|" "$PLENMOR_TEST_SERVER_FILE")" \
        -c "SELECT count(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace") == 0 ]] ||
        { echo "FAIL no account in the database: written by opening"; failures=$((failures + 1)); }

    names_server "$bare_database" "&password=secret"
    expect_refusal "password in the text" "连接串不能含口令" "$plenmor" run "$dir/server" "$script"

    make_account "$dir/account" --empty
else
    fresh
    rm "$dir/account/workflow.db"
    expect_refusal "missing file" "workflow.db 不存在" "$plenmor" run "$dir/account" "$script"
    [[ -e "$dir/account/workflow.db" ]] && { echo "FAIL missing file: created by opening"; failures=$((failures + 1)); }

    fresh
    : >"$dir/account/meta.db"
    expect_refusal "empty file" "meta.db 为空" "$plenmor" run "$dir/account" "$script"

    fresh
    echo "no database here, only some text of a length" >"$dir/account/system.db"
    expect_refusal "corrupt file" "system.db 已损坏" "$plenmor" run "$dir/account" "$script"

    fresh
fi
# A command or an answer whose bytes are no text goes nowhere and is not shown back.
printf 'show\nhead cmemo ab\xff\n' >"$dir/bytes.plenmor"
expect_refusal "command that is no text" "错误: 输入行: 不是有效的文字" "$plenmor" run "$dir/account" "$dir/bytes.plenmor"
printf 'menu KY16\nfilter 单据号 \xed\xa0\x80\nfilter ok\n' >"$dir/answer.plenmor"
expect_refusal "answer that is no text" "错误: 输入行: 不是有效的文字" "$plenmor" run "$dir/account" "$dir/answer.plenmor"
if "$plenmor" run "$dir/account" "$dir/bytes.plenmor" 2>&1 | grep -q $'\xff'; then
    echo "FAIL command that is no text: shown back"
    failures=$((failures + 1))
fi
expect_refusal "script is a folder" "不是文件" "$plenmor" run "$dir/account" "$dir"
expect_refusal "script missing" "不存在" "$plenmor" run "$dir/account" "$dir/none.plenmor"

# An account a later program made (a higher schema version) is refused and left as it was.
account_sql() {
    if [ -n "${PLENMOR_TEST_SERVER_FILE:-}" ]; then
        psql -qtA "$(sed "s|/postgres?|/$account_database?|" "$PLENMOR_TEST_SERVER_FILE")" -c "$1"
    else
        sqlite3 "$dir/account/account.db" "$1"
    fi
}
version_row="FROM accinformation WHERE csysid = 'ST' AND cid = 'iSchemaVersion'"
account_sql "UPDATE accinformation SET cvalue = '999' WHERE csysid = 'ST' AND cid = 'iSchemaVersion'" >/dev/null
expect_refusal "newer account" "账套结构版本 999 比本程序的版本" "$plenmor" run "$dir/account" "$script"
[[ $(account_sql "SELECT cvalue $version_row") == 999 ]] ||
    { echo "FAIL newer account: its version was changed"; failures=$((failures + 1)); }

exit $((failures > 0))
