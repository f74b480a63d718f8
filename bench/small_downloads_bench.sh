#!/bin/bash
# A hundred small downloads one after the other, as a run makes them (connection, folder,
# size query, download), against the FTP fixture over loopback; prints the median, the 90th
# percentile and the slowest. On an idle machine none may take 500 ms or more.
#
#   bench/small_downloads_bench.sh [BUILD_DIR] [COUNT]
set -euo pipefail

source "$(dirname "$0")/bench_common.sh"
bench_setup "${1:-}"
count=${2:-100}

password=bench-$$
folder=/www/olvaxen/publico/instaladores
mkdir -p "$work/server$folder" "$work/drive/dl"
head -c $((20 * 1024)) /dev/urandom >"$work/server$folder/apoio.ico"

start_ftp_server "$work/server" "$password"
"$bench" "$work/drive" downloads "$count" "$port" "$password" "$folder" apoio.ico
