#!/usr/bin/env bash
# Names a person types on the command line reach his own terminal: an account folder or a script
# named with an escape sequence, a directional or an invisible character is drawn escaped, never
# raw, and a new account is not made in a folder of such a name (the sentence says why, nothing is
# created). A script saved with a byte order mark runs as one without it.
set -uo pipefail
export LC_ALL=C.UTF-8
plenmor=$1
dir=$(mktemp -d)
source "$(dirname "$0")/../support/test_account.sh"
cleanup() {
    drop_account
    rm -rf "$dir"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL $1"
    failures=$((failures + 1))
}

# Each name as typed, its refusal and how it is drawn.
names=(
    $'acc\e]0;pwned\a\e[2J'          "含有控制字符"          'acc\x1b]0;pwned\x07\x1b[2J'
    $'i\u202eacc'                    "含有文字方向控制字符"  'i\u202eacc'
    $'0101\u200b001'                 "含有不可见字符"        '0101\u200b001'
    $'\ufeffacc'                     "含有不可见字符"        '\ufeffacc'
    $'acc\u2028x'                    "含有不可见字符"        'acc\u2028x'
    $'acc\u206f'                     "含有不可见字符"        'acc\u206f'
    $'acc\tx'                        "含有制表符"            'acc\x09x'
    $'acc\xff'                       "不是有效的文字"        'acc\xff'
)
mkdir "$dir/scripts"
: >"$dir/scripts/empty.plenmor"
server_options=()
if [ -n "${PLENMOR_TEST_SERVER_FILE:-}" ]; then server_options=(--server "$(cat "$PLENMOR_TEST_SERVER_FILE")"); fi

for ((i = 0; i < ${#names[@]}; i += 3)); do
    name=${names[i]} refusal=${names[i + 1]} drawn=${names[i + 2]}
    out=$(cd "$dir" && "$plenmor" init "$name" --empty "${server_options[@]}" 2>&1)
    rc=$?
    [[ $rc -eq 1 ]] || fail "init $drawn: exit $rc"
    [[ "$out" == "错误: 账套目录 $drawn: $refusal, 请换一个名称" ]] || fail "init $drawn: said $out"
    [[ "$out" == *"$name"* ]] && fail "init $drawn: the name was shown raw"
    [[ -e "$dir/$name" ]] && fail "init $drawn: the folder was made"

    out=$(cd "$dir" && "$plenmor" run "$name" scripts/empty.plenmor 2>&1)
    [[ "$out" == *"$drawn"* && "$out" != *"$name"* ]] || fail "run in $drawn: said $out"
    out=$("$plenmor" run "$dir" "$name.plenmor" 2>&1)
    [[ "$out" == *"无法读取脚本 $drawn.plenmor (不存在)"* && "$out" != *"$name"* ]] || fail "script $drawn: said $out"
done
[[ $(ls -A "$dir") == scripts ]] || fail "something was made: $(ls -A "$dir" | od -c | head -3)"

# An account of a plain name is made, and a script saved with a byte order mark runs on it.
make_account "$dir/account" --empty
printf '\xef\xbb\xbfmenu KY16\nfilter ok\nclose\n' >"$dir/marked.plenmor"
out=$("$plenmor" run "$dir/account" "$dir/marked.plenmor" --user demo 2>&1)
rc=$?
[[ $rc -eq 0 && "$out" != *"错误"* ]] || fail "script with a byte order mark: exit $rc, said $out"

exit $((failures > 0))
