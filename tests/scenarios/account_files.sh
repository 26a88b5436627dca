#!/usr/bin/env bash
# An account whose files cannot be used, and a script that cannot be read: plenmor names the file
# and the cause, exits 1 and creates nothing.
set -uo pipefail
plenmor=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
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
expect_refusal "script is a folder" "不是文件" "$plenmor" run "$dir/account" "$dir"
expect_refusal "script missing" "不存在" "$plenmor" run "$dir/account" "$dir/none.plenmor"

exit $((failures > 0))
