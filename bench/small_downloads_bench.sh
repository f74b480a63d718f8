#!/bin/bash
# A hundred small downloads one after the other, as a run makes them (connection, folder,
# size query, download), against the FTP fixture over loopback; prints the median, the 90th
# percentile and the slowest. On an idle machine none may take 500 ms or more.
#
#   bench/small_downloads_bench.sh [BUILD_DIR] [COUNT]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
count=${2:-100}
bench="$build/bench/transfer_bench"
[ -x "$bench" ] || { echo "build $bench first" >&2; exit 1; }

work=$(mktemp -d /tmp/olv-bench-XXXXXX)
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

password=bench-$$
folder=/www/olvaxen/publico/instaladores
mkdir -p "$work/server$folder" "$work/drive/dl"
head -c $((20 * 1024)) /dev/urandom >"$work/server$folder/apoio.ico"

/usr/bin/python3 "$here/scripts/ftp_fixture.py" --root "$work/server" --port-file "$work/port" \
    --password "$password" --quiet >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 200); do [ -s "$work/port" ] && break; sleep 0.05; done

"$bench" "$work/drive" downloads "$count" "$(cat "$work/port")" "$password" "$folder" apoio.ico
