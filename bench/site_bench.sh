#!/usr/bin/env bash
# A site of one server and four workstations against the maker's FTP fixture sending at
# RATE bytes a second (1 MB/s by default), with packages of real size: every package carries
# PADDING bytes that do not compress (2,000,000 by default: 34 MB in all; 0 gives the demo's
# 64 KB). Prints the bytes the maker served and each computer's installation time and exit
# status, with packages from the server on and off, the ratio of each workstation's time and
# the machine's load. Then the maker is stopped after the server's installation: every
# workstation must still take every package from the server, checked against the server's sums.
# Usage: bench/site_bench.sh [build folder]   (RATE, PADDING; KEEP=1 keeps the sandbox)
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(cd "${1:-build}" && pwd)/instalador
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
rate=${RATE:-1000000}
site_padding=${PADDING:-2000000}
. scripts/site_common.sh

served() { awk '{s+=$1} END {print s+0}' "$sandbox/servidos"; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

install() { # host computer [more options]; prints "seconds exit-status"
    local host=$1 computer=$2 start end status=0
    shift 2
    start=$(date +%s.%N)
    site_run "$host" "$computer" "$program" --unattended --configuracoes "$sandbox/$host/instalador.ini" \
        "$@" >"$sandbox/$host.saida" 2>&1 || status=$?
    end=$(date +%s.%N)
    echo "$start $end $status" | awk '{printf "%.1f %d", $2 - $1, $3}'
}

declare -A seconds
site() { # do_servidor value
    site_setup --rate "$rate"
    for host in servidor estacao1 estacao2 estacao3 estacao4; do
        site_host "$host"
        printf '[pacotes]\ndo_servidor = %s\n' "$1" >>"$sandbox/$host/instalador.ini"
    done
    local packages
    packages=$(find "$sandbox/fabricante" -name '*.zip' -printf '%s\n' | awk '{s+=$1} END {print s}')
    echo "do_servidor = $1: pacotes de $packages bytes (carga no início: $(load))"
    local host run
    for host in servidor estacao1 estacao2 estacao3 estacao4; do
        if [ "$host" = servidor ]; then
            run=$(install servidor SERVIDOR)
            site_station_dictionary
        else
            run=$(install "$host" "${host^^}" --estacao)
        fi
        seconds[$1.$host]=${run% *}
        echo "  $host: ${run% *} s, código de saída ${run#* }"
    done
    echo "  $(served) bytes servidos pelo fabricante (carga no fim: $(load))"
    last_served=$(served)
    site_cleanup
    trap - EXIT
}

site sim
on=$last_served
site não
off=$last_served
echo "razão de bytes servidos (sim / não): $(echo "$on $off" | awk '{printf "%.3f", $1 / $2}')"
for n in 1 2 3 4; do
    echo "razão do tempo da estacao$n (sim / não): $(echo "${seconds[sim.estacao$n]} ${seconds[não.estacao$n]}" |
        awk '{printf "%.2f", $1 / $2}')"
done

# The maker unreachable after the server's installation.
site_setup
for host in servidor estacao1 estacao2 estacao3 estacao4; do site_host "$host"; done
install servidor SERVIDOR >/dev/null
site_station_dictionary
site_stop_maker
for n in 1 2 3 4; do
    install "estacao$n" "ESTACAO$n" --estacao >/dev/null
    from_server=$(grep -c '^Do servidor: ' "$sandbox/estacao$n.saida" || true)
    not_from_server=$(grep -c -e '^\*\*\* Erro Connect' "$sandbox/estacao$n.saida" || true)
    echo "fabricante fora do ar: estacao$n pegou $from_server pacotes do servidor; $not_from_server sem servidor nem fabricante"
done
