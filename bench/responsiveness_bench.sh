#!/bin/bash
# Without a display the window runs under Xvfb.
#
# The window's longest stretches without handling its events, per phase of a whole installation
# (bench/responsiveness_bench.cpp), on four runs in turn: the demo into an empty drive ("demo
# new"), the demo again over it ("demo replacing"), and the same with the main program package
# made 200 MiB of mixed entries ("200 MiB new", "200 MiB replacing"). With LOAD=1, two busy
# loops and a disk writer run beside every run, as on a machine that does other work.
#
# ONLY="200 MiB new" runs that one alone (a new run: the replacing ones need theirs first);
# PERF="perf record ..." runs the window under that command.
#
#   bench/responsiveness_bench.sh [BUILD_DIR]
set -euo pipefail

source "$(dirname "$0")/bench_common.sh"
bench_setup "${1:-}"
probe="$build/bench/responsiveness_bench"
[ -x "$probe" ] || { echo "build $probe first" >&2; exit 1; }

server="$work/servidor"
/usr/bin/python3 "$here/scripts/build_packages.py" "$server" --setup-library "$build/platform/odbc/connx_setup/libolv_connx_setup.so" \
    --setup-seconds 1 --runtime-seconds 1 >/dev/null
start_ftp_server "$server" bench

echo '<html><body>Current IP Address: 127.0.0.1</body></html>' >"$work/index.html"
http_port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$work" "$http_port" >/dev/null 2>&1 &
helpers=($!)
trap 'kill "${helpers[@]}" 2>/dev/null || true; bench_cleanup' EXIT

# One drive map per scenario; the replacing run reuses the new run's.
sandbox() {
    local box="$work/$1"
    mkdir -p "$box"/{C/Users/tecnico/Desktop,C/Users/tecnico/SendTo,S,odbc}
    touch "$box/odbc/odbcinst.ini" "$box/odbc/odbc.ini" "$box/odbc/usuario-odbc.ini"
    cat >"$box/instalador.ini" <<INI
[ftp]
host = 127.0.0.1
porta = $port
usuario = olvaxen
senha = bench
[paginas]
endereco_publico = http://127.0.0.1:$http_port/
suporte = https://www.olvaxen.com.br/suporte
telefone = (54) 3200-0000
[unidades]
C = $box/C
S = $box/S
[pastas]
area_de_trabalho = C:\\Users\\tecnico\\Desktop
enviar_para = C:\\Users\\tecnico\\SendTo
[estado]
pasta = $box/estado
INI
}

# A 200 MiB package in place of the main program's, with the program the run checks for.
big_package() {
    local folder="$server/www/olvaxen/publico/programas"
    /usr/bin/python3 - "$folder/olvaxen.zip" <<'PY'
import random, sys, zipfile
# The program the run checks for, then large programs stored as they are and small reports.
rng = random.Random(26)
text = b"[geral]\r\nservidor=S:\\OLVAXEN\r\nempresa=1\r\n" * 80
with zipfile.ZipFile(sys.argv[1], "w") as package:
    package.writestr("olvaxen.exe", b"#!/bin/sh\nexit 0\n")
    for i in range(4):
        package.writestr("bin/programa%d.exe" % i, rng.randbytes(20 * 1024 * 1024))
    total, index = 80 * 1024 * 1024, 0
    while total < 200 * 1024 * 1024:
        data = text if index % 4 else rng.randbytes(48 * 1024)
        package.writestr("rpt/pasta%02d/arquivo%05d.dat" % (index % 40, index), data,
                         compress_type=zipfile.ZIP_DEFLATED if index % 4 else zipfile.ZIP_STORED)
        total += len(data)
        index += 1
PY
    /usr/bin/python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import build_packages; build_packages.publish_sums(sys.argv[2])' \
        "$here/scripts" "$folder"
}

load_pids=()
start_load() {
    [ "${LOAD:-0}" = 1 ] || return 0
    for _ in 1 2; do (while :; do :; done) & load_pids+=($!); done
    start_disk_load
}
stop_load() {
    [ ${#load_pids[@]} -gt 0 ] && { kill "${load_pids[@]}" 2>/dev/null; wait "${load_pids[@]}" 2>/dev/null; } || true
    load_pids=()
    stop_disk_load
}

run() {
    local title=$1 box="$work/$2"
    [ -z "${ONLY:-}" ] || [ "$ONLY" = "$title" ] || return 0
    echo "== $title (load $(cut -d' ' -f1-3 /proc/loadavg))"
    start_load
    local screen=()
    [ -n "${DISPLAY:-}" ] || screen=(xvfb-run -a)
    ODBCSYSINI="$box/odbc" ODBCINI="$box/odbc/usuario-odbc.ini" "${screen[@]}" \
        ${PERF:-} "$probe" --configuracoes "$box/instalador.ini" "${@:3}" | grep -v '^$' || true
    stop_load
}

sandbox demo
run "demo new" demo
run "demo replacing" demo
big_package
sandbox big
run "200 MiB new" big
run "200 MiB replacing" big
