#!/bin/bash
# Extraction of a 200 MiB package of mixed entries (folders of small files, a few large ones;
# stored and deflated; text and random bytes), timed three ways on the same archive:
# Descompactar on one worker, on two workers, and bsdtar. Each is run into an empty folder
# ("new") and over the files of an earlier extraction ("update"), where every file replaces
# an older one; the installer's runs are with and without flushing the replaced files first
# ("quick"), which tells what the flush costs. Each command runs ROUNDS times in turn after a
# sync; the table gives the median wall time and the ratios.
#
# With DISK_LOAD=1 a writer keeps the disk busy beside every run.
#
#   bench/extraction_bench.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail

source "$(dirname "$0")/bench_common.sh"
command -v bsdtar >/dev/null || apt-get install -y -qq libarchive-tools >/dev/null
for tool in bsdtar /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
bench_setup "${1:-}"
rounds=${2:-3}
drive="$work/drive"
mkdir -p "$drive"

echo "preparing the package in $work ..." >&2
/usr/bin/python3 - "$drive/pacote.zip" <<'PY'
import random, sys, zipfile
rng = random.Random(14)
text = b"[geral]\r\nservidor=S:\\OLVAXEN\r\nempresa=1\r\nrelatorio=vendas por periodo\r\n" * 64
total = 0
with zipfile.ZipFile(sys.argv[1], "w") as package:
    def add(name, data, deflate):
        global total
        method = zipfile.ZIP_DEFLATED if deflate else zipfile.ZIP_STORED
        package.writestr(zipfile.ZipInfo(name, (2026, 12, 16, 12, 0, 0)), data, compress_type=method)
        total += len(data)
    # Four large programs: random bytes, stored as packers do with what does not compress.
    for i in range(4):
        add("OLVAXEN/exe/programa%d.exe" % i, rng.randbytes(20 * 1024 * 1024), False)
    # Then small files in forty folders: reports (text, deflated) and libraries (a quarter text).
    index = 0
    while total < 200 * 1024 * 1024:
        size = rng.randint(2 * 1024, 120 * 1024)
        if index % 3 == 0:
            data = (text * (size // len(text) + 1))[:size]
            name = "OLVAXEN/rpt/grupo%02d/relatorio%05d.rpt" % (index % 40, index)
        else:
            quarter = size // 4
            data = (text * (quarter // len(text) + 1))[:quarter] + rng.randbytes(size - quarter)
            name = "OLVAXEN/exe/grupo%02d/biblioteca%05d.dll" % (index % 40, index)
        add(name, data, True)
        index += 1
PY
read -r entries content_bytes < <(/usr/bin/python3 -c '
import sys, zipfile
infos = zipfile.ZipFile(sys.argv[1]).infolist()
print(len(infos), sum(i.file_size for i in infos))' "$drive/pacote.zip")
zip_bytes=$(stat -c %s "$drive/pacote.zip")

declare -A commands=(
    [one]="$bench $drive extract pacote.zip destino 1"
    [one-quick]="$bench $drive extract pacote.zip destino 1 quick"
    [two]="$bench $drive extract pacote.zip destino 2"
    [two-quick]="$bench $drive extract pacote.zip destino 2 quick"
    [bsdtar]="bsdtar -x -f $drive/pacote.zip -C $drive/destino"
)
names=(one-quick one two-quick two bsdtar)

run() { # kind name -> appends the seconds to $work/<kind>-<name>.times
    local kind=$1 name=$2
    if [ "$kind" = new ]; then rm -rf "$drive/destino"; fi
    mkdir -p "$drive/destino"
    sync
    /usr/bin/time -f "%e" -o "$work/last" ${commands[$name]} >"$work/$name.out" 2>&1 ||
        { echo "$name failed:" >&2; cat "$work/$name.out" >&2; exit 1; }
    cat "$work/last" >>"$work/$kind-$name.times"
}

"$bench" "$drive" extract pacote.zip destino 1 quick >/dev/null 2>&1
[ "${DISK_LOAD:-0}" = 1 ] && start_disk_load
for round in $(seq "$rounds"); do
    echo "round $round of $rounds" >&2
    for kind in new update; do
        for name in "${names[@]}"; do run "$kind" "$name"; done
    done
done

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
seconds() { median <"$work/$1.times"; }
printf '\nextraction of %d entries, %d MiB zip, %d MiB content (%d rounds, median seconds)\n' \
    "$entries" $((zip_bytes / 1048576)) $((content_bytes / 1048576)) "$rounds"
printf '%-8s %10s %10s %10s %10s %10s   %-13s %-13s %-11s %-11s\n' into one-quick one two-quick two bsdtar \
    "two/one" "one/bsdtar" "flush one" "flush two"
for kind in new update; do
    awk -v k="$kind" -v oq="$(seconds "$kind-one-quick")" -v o="$(seconds "$kind-one")" \
        -v tq="$(seconds "$kind-two-quick")" -v t="$(seconds "$kind-two")" -v b="$(seconds "$kind-bsdtar")" \
        'BEGIN {printf "%-8s %10.2f %10.2f %10.2f %10.2f %10.2f   %-13.2f %-13.2f %+-11.1f %+-11.1f\n",
                k, oq, o, tq, t, b, t / o, o / b, (o / oq - 1) * 100, (t / tq - 1) * 100}'
done
echo "(two/one and one/bsdtar with the flush; flush: its cost in per cent of the same run without it)"
