#!/usr/bin/env bash
# "Ler" and "Reg. DTVDAT" over odbc.ini files holding many data sources: the wall time of each
# button for COUNTS data sources in both the user's and the system's file.
#   bench/odbc_sources_bench.sh [BUILD] [COUNTS]     (COUNTS default "500 5000 20000")
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
counts=${2:-500 5000 20000}
cmake --build "$build" --target instalador >/dev/null
work=$(mktemp -d /tmp/olv-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{C,S,odbc}
sed -e "s#^C = unidades/C#C = $work/C#" -e "s#^S = unidades/S#S = $work/S#" "$build/instalador.ini" >"$work/instalador.ini"
export ODBCSYSINI="$work/odbc" ODBCINI="$work/odbc/usuario.ini"
: >"$work/odbc/odbcinst.ini"

seconds() { # BUTTON: the wall time of one press, in seconds
    local started ended
    started=$(date +%s.%N)
    "$build/instalador" --unattended --configuracoes "$work/instalador.ini" --press "$1" >/dev/null 2>&1
    ended=$(date +%s.%N)
    printf "%.2f" "$(echo "$ended - $started" | bc)"
}

printf '%-12s %-10s %-14s\n' "fontes" "Ler (s)" "Reg. DTVDAT (s)"
for count in $counts; do
    /usr/bin/python3 - "$work/odbc" "$count" <<'PY'
import sys
folder, count = sys.argv[1], int(sys.argv[2])
text = "".join(f"[FONTE{i}]\nDriver=CONNX32\nDescription=fonte {i}\nDatabase=/tmp/fonte{i}\n\n" for i in range(count))
text += "[DTVDAT]\nDriver=CONNX32\nDATADICTIONARY=C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD\n"
for name in ("odbc.ini", "usuario.ini"):
    open(f"{folder}/{name}", "w").write(text)
PY
    printf '%-12s %-10s %-14s\n' "$count" "$(seconds Ler)" "$(seconds 'Reg. DTVDAT')"
done
