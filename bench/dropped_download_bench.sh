#!/bin/bash
# A 64 MiB package whose first two downloads break off a third of the way each, against the
# same package with no break, over loopback: the time of each, that the package arrives
# byte-exact and checked against its published SHA-256, and how many bytes the server sent.
#
#   bench/dropped_download_bench.sh [BUILD_DIR] [MiB]
set -euo pipefail

source "$(dirname "$0")/bench_common.sh"
bench_setup "${1:-}"
mib=${2:-64}

password=bench-$$
folder=/www/olvaxen/publico/programas
mkdir -p "$work/server$folder" "$work/drive/dl"
head -c $((mib * 1024 * 1024)) /dev/urandom >"$work/server$folder/pacote.zip"
(cd "$work/server$folder" && sha256sum pacote.zip >SHA256SUMS)
size=$(stat -c %s "$work/server$folder/pacote.zip")
third=$((size / 3))

run() { # label, fixture options...
    local label=$1
    shift
    rm -f "$work/port" "$work/commands" "$work/drive/dl/pacote.zip"
    start_ftp_server "$work/server" "$password" --transcript "$work/commands" "$@"
    local start end
    start=$(date +%s.%N)
    "$bench" "$work/drive" download "$port" "$password" "$folder" pacote.zip 2>"$work/$label.log" ||
        { cat "$work/$label.log" >&2; exit 1; }
    end=$(date +%s.%N)
    kill "$server_pid" && wait "$server_pid" 2>/dev/null || true
    server_pid=
    cmp -s "$work/server$folder/pacote.zip" "$work/drive/dl/pacote.zip" || { echo "$label: bytes differ" >&2; exit 1; }
    # Each try asks for the rest from where the last one stopped (REST): with the breaks a
    # third of the way each, offsets of one and two thirds mean each byte was sent once.
    local offsets
    offsets=$( (grep '^REST [1-9]' "$work/commands" || true) | cut -d' ' -f2 | tr '\n' ' ') # REST 0: SIZE's
    printf '%-12s %6.2f s  tries %d  REST offsets: %s\n' "$label" "$(echo "$end - $start" | bc)" \
        "$(grep -c '^RETR pacote.zip' "$work/commands")" "${offsets:-none}"
    grep -E '^(Tentando|\*\*\*)' "$work/$label.log" || true
}

echo "package: $size bytes, SHA-256 published"
run whole
run dropped --drop-after "$third" --drop-times 2
