#!/bin/bash
# Compares, in one run and on the same files over loopback, the installer's transfers with
# the standard command-line tools:
#   - download of a 200 MB file: getFileFtp (with its progress handlers), the FTP session
#     alone (no handlers), curl into a file, curl into /dev/null;
#   - extraction of a zip of many small files (about 200 MB): Descompactar (with progress,
#     case-insensitive folders and file replacement), the zip reader alone, bsdtar, unzip.
# Each command runs ROUNDS times in turn; the table gives the median wall time, the rate and
# the peak memory (/usr/bin/time -v).
#
#   bench/transfer_bench.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail

source "$(dirname "$0")/bench_common.sh"
for tool in curl bsdtar unzip zip /usr/bin/time /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
bench_setup "${1:-}"
rounds=${2:-5}

password=bench-$$
folder=/www/olvaxen/publico/instaladores
root="$work/server"
drive="$work/drive"
mkdir -p "$root$folder" "$drive"

echo "preparing files in $work ..." >&2
head -c $((200 * 1024 * 1024)) /dev/urandom >"$root$folder/grande.bin"
# A package like the programs and reports: folders of small files, a quarter of each file
# compressible text and the rest random bytes, about 200 MiB once zipped.
/usr/bin/python3 - "$work/pacote" <<'PY'
import os, random, sys
root = sys.argv[1]
rng = random.Random(1)
text = b"[geral]\r\nservidor=S:\\\\OLVAXEN\r\nempresa=1\r\n" * 64
total, index = 0, 0
while total < 280 * 1024 * 1024:
    folder = os.path.join(root, "OLVAXEN", "exe" if index % 3 else "rpt", "grupo%02d" % (index % 40))
    os.makedirs(folder, exist_ok=True)
    size = rng.randint(4 * 1024, 120 * 1024)
    quarter = size // 4
    data = (text * (quarter // len(text) + 1))[:quarter] + os.urandom(size - quarter)
    with open(os.path.join(folder, "arquivo%05d.dat" % index), "wb") as out:
        out.write(data)
    total += size
    index += 1
PY
(cd "$work/pacote" && zip -q -r "$drive/pacote.zip" .)
rm -rf "$work/pacote"
entries=$(unzip -Z1 "$drive/pacote.zip" | wc -l)
zip_bytes=$(stat -c %s "$drive/pacote.zip")
content_bytes=$(unzip -l "$drive/pacote.zip" | tail -1 | awk '{print $1}')

start_ftp_server "$root" "$password"
url="ftp://127.0.0.1:$port$folder/grande.bin"

declare -A commands=(
    [download]="$bench $drive download $port $password $folder grande.bin"
    [download-raw]="$bench $drive download-raw $port $password $folder grande.bin"
    [curl-file]="curl -s -S -u olvaxen:$password -o $drive/dl/curl.bin $url"
    [curl-null]="curl -s -S -u olvaxen:$password -o /dev/null $url"
    [extract]="$bench $drive extract pacote.zip destino"
    [extract-raw]="$bench $drive extract-raw pacote.zip destino"
    [bsdtar]="bsdtar -x -f $drive/pacote.zip -C $drive/destino"
    [unzip]="unzip -q -o $drive/pacote.zip -d $drive/destino"
)
downloads=(download download-raw curl-file curl-null)
extractions=(extract extract-raw bsdtar unzip)

run() { # name -> appends "seconds kilobytes" to $work/<name>.times
    local name=$1
    rm -rf "$drive/destino" "$drive/dl"/*
    mkdir -p "$drive/destino" "$drive/dl"
    sync
    /usr/bin/time -f "%e %M" -o "$work/last" ${commands[$name]} >"$work/$name.out" 2>&1 ||
        { echo "$name failed:" >&2; cat "$work/$name.out" >&2; exit 1; }
    cat "$work/last" >>"$work/$name.times"
    case $name in
    download | download-raw) cmp -s "$root$folder/grande.bin" "$drive/dl/grande.bin" ||
        { echo "$name: the downloaded file differs" >&2; exit 1; } ;;
    esac
}

for round in $(seq "$rounds"); do
    echo "round $round of $rounds" >&2
    for name in "${downloads[@]}" "${extractions[@]}"; do run "$name"; done
done

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
report() { # title bytes names...
    local title=$1 bytes=$2
    shift 2
    printf '\n%s\n%-14s %10s %10s %12s\n' "$title" command "median s" "MB/s" "peak RSS MB"
    for name in "$@"; do
        local seconds memory
        seconds=$(awk '{print $1}' "$work/$name.times" | median)
        memory=$(awk '{print $2}' "$work/$name.times" | sort -n | tail -1)
        awk -v n="$name" -v s="$seconds" -v b="$bytes" -v m="$memory" \
            'BEGIN {printf "%-14s %10.2f %10.1f %12.1f\n", n, s, (s > 0 ? b / 1048576 / s : 0), m / 1024}'
    done
}
report "download of a $((200)) MiB file over loopback ($rounds rounds)" $((200 * 1024 * 1024)) "${downloads[@]}"
report "extraction of $entries entries, $((zip_bytes / 1048576)) MiB zip, $((content_bytes / 1048576)) MiB content ($rounds rounds)" \
    "$content_bytes" "${extractions[@]}"
