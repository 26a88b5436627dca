#!/usr/bin/env bash
# A console script shows and writes the same on a file account and on a server account: the whole
# transcript, and every page it prints (workbooks carry the time they were written, and are left
# out). Arguments as run_scenario.sh; PLENMOR_TEST_SERVER_FILE names the server.
set -uo pipefail
here=$(dirname "$0")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# run BACKEND: the script on a fresh account of that backend, its transcript in out/BACKEND.txt
# with the temporary folders' names made alike, its pages in out/BACKEND/output.
run() {
    local backend=$1
    shift
    mkdir -p "$out/$backend"
    if [ "$backend" = file ]; then
        env -u PLENMOR_TEST_SERVER_FILE PLENMOR_SCENARIO_KEEP="$out/$backend" "$here/run_scenario.sh" "$@" >"$out/raw" 2>&1
    else
        PLENMOR_SCENARIO_KEEP="$out/$backend" "$here/run_scenario.sh" "$@" >"$out/raw" 2>&1
    fi || { echo "the script failed on the $backend account:"; tail -20 "$out/raw"; exit 1; }
    # The server account's template announces itself the first time it is made.
    sed -E "s#${TMPDIR:-/tmp}/tmp\.[A-Za-z0-9]+#TMP#g" "$out/raw" | grep -v '^账套已建立: ' >"$out/$backend.txt"
}
run file "$@"
run server "$@"
status=0
diff -u "$out/file.txt" "$out/server.txt" || status=1
if [ -d "$out/file/output" ] || [ -d "$out/server/output" ]; then
    diff -r -x '*.xlsx' "$out/file/output" "$out/server/output" || status=1
fi
exit $status
