#!/bin/bash
# How soon the unattended mode writes its first log line: the program the technician starts
# (no window toolkit) against the window's program, which runs the same unattended mode with
# Qt loaded, started in turn ROUNDS times each. Each run is stopped once its first line came.
#
#   bench/unattended_start_bench.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-20}
work=$(mktemp -d /tmp/olv-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/C" "$work/odbc"
touch "$work/odbc/odbcinst.ini" "$work/odbc/odbc.ini"
cat >"$work/instalador.ini" <<INI
[ftp]
host = 127.0.0.1
porta = 9
[unidades]
C = $work/C
[estado]
pasta = $work/estado
INI

ODBCSYSINI="$work/odbc" ODBCINI="$work/odbc/odbc.ini" /usr/bin/python3 - "$rounds" "$work/instalador.ini" \
    "$build/instalador" "$build/instalador-janela" <<'PY'
import os, signal, statistics, subprocess, sys, time
rounds, settings, programs = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
times = {program: [] for program in programs}
for _ in range(rounds):
    for program in programs:
        started = time.perf_counter()
        run = subprocess.Popen([program, "--unattended", "--configuracoes", settings], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
        run.stdout.readline()
        times[program].append((time.perf_counter() - started) * 1000)
        run.send_signal(signal.SIGTERM)
        run.communicate()
print("load %s" % " ".join(open("/proc/loadavg").read().split()[:3]))
print("%-22s %8s %8s %8s   (ms to the first log line, %d runs each)" % ("program", "min", "median", "max", rounds))
for program, figures in times.items():
    print("%-22s %8.1f %8.1f %8.1f" % (os.path.basename(program), min(figures), statistics.median(figures),
                                       max(figures)))
PY
