#!/usr/bin/env bash
# A site of one server and four workstations against the maker's FTP fixture sending at
# RATE bytes a second (1 MB/s by default): the bytes the maker served and each workstation's
# installation time, with packages from the server on and off. Then the maker is stopped
# after the server's installation: every workstation must still take every package from the
# server, checked against the server's sums.
# Usage: bench/site_bench.sh [build folder]   (RATE=bytes per second, KEEP=1 keeps the sandbox)
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(cd "${1:-build}" && pwd)/instalador
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
rate=${RATE:-1000000}
. scripts/site_common.sh

served() { awk '{s+=$1} END {print s+0}' "$sandbox/servidos"; }

install() { # host computer [more options]; prints the seconds it took
    local host=$1 computer=$2 start end
    shift 2
    start=$(date +%s.%N)
    site_run "$host" "$computer" "$program" --unattended --configuracoes "$sandbox/$host/instalador.ini" \
        "$@" >"$sandbox/$host.saida" 2>&1 || true
    end=$(date +%s.%N)
    echo "$start $end" | awk '{printf "%.1f", $2 - $1}'
}

site() { # do_servidor value; prints "served seconds..."
    site_setup --rate "$rate"
    for host in servidor estacao1 estacao2 estacao3 estacao4; do
        site_host "$host"
        printf '[pacotes]\ndo_servidor = %s\n' "$1" >>"$sandbox/$host/instalador.ini"
    done
    local times
    times="servidor $(install servidor SERVIDOR)s"
    for n in 1 2 3 4; do
        times+=" estacao$n $(install "estacao$n" "ESTACAO$n" --estacao)s"
    done
    echo "do_servidor = $1: $(served) bytes servidos pelo fabricante; $times"
    last_served=$(served)
    site_cleanup
    trap - EXIT
}

site sim
on=$last_served
site não
off=$last_served
echo "razão de bytes servidos (sim / não): $(echo "$on $off" | awk '{printf "%.3f", $1 / $2}')"

# The maker unreachable after the server's installation.
site_setup
for host in servidor estacao1 estacao2 estacao3 estacao4; do site_host "$host"; done
install servidor SERVIDOR >/dev/null
site_stop_maker
for n in 1 2 3 4; do
    install "estacao$n" "ESTACAO$n" --estacao >/dev/null
    from_server=$(grep -c '^Do servidor: ' "$sandbox/estacao$n.saida" || true)
    not_from_server=$(grep -c -e '^\*\*\* Erro Connect' "$sandbox/estacao$n.saida" || true)
    echo "fabricante fora do ar: estacao$n pegou $from_server pacotes do servidor; $not_from_server sem servidor nem fabricante"
done
