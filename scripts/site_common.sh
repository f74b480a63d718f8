# Sourced by the scripts that install a site of several computers on this machine: each
# computer has its own drive map, settings file, ODBC files and computer name; workstations
# reach the server's C: as their S:.
#   site_setup [FIXTURE OPTIONS...]  sets sandbox (removed on exit unless KEEP is set), starts
#                                    the maker's FTP fixture with the demo packages (it notes
#                                    each download in $sandbox/servidos) and the address page;
#                                    with site_padding set, each package carries that many more
#                                    bytes
#   site_host NAME                   a computer's folders and settings; NAME "servidor" is the server
#   site_run NAME COMPUTER PROGRAM [ARGS...]
#                                    runs PROGRAM as that computer: its ODBC files, its name
#   site_stop_maker                  stops the FTP fixture (the maker becomes unreachable)
#   site_station_dictionary          after the server's installation: the workstations' data
#                                    dictionary on the server (the demo data brings only the
#                                    server's own)

site_setup() {
    sandbox=$(mktemp -d /tmp/olv-site.XXXXXX)
    site_pids=()
    trap site_cleanup EXIT
    /usr/bin/python3 scripts/build_packages.py --setup-seconds 1 --runtime-seconds 1 \
        --padding-bytes "${site_padding:-0}" "$sandbox/fabricante" >/dev/null
    /usr/bin/python3 scripts/ftp_fixture.py --root "$sandbox/fabricante" --port-file "$sandbox/porta-ftp" \
        --password site --served "$sandbox/servidos" --quiet "$@" >/dev/null 2>&1 &
    maker_pid=$!
    site_pids+=("$maker_pid")
    mkdir -p "$sandbox/pagina" "$sandbox/servidor/C" "$sandbox/servidor/S"
    echo '<html><body>Current IP Address: 127.0.0.1</body></html>' >"$sandbox/pagina/index.html"
    http_port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$sandbox/pagina" "$http_port" >/dev/null 2>&1 &
    site_pids+=($!)
    for _ in $(seq 100); do [ -s "$sandbox/porta-ftp" ] && break; sleep 0.1; done
    ftp_port=$(cat "$sandbox/porta-ftp")
}

site_cleanup() {
    for pid in "${site_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "${KEEP:-}" ] && echo "mantido: $sandbox" >&2 || rm -rf "$sandbox"
}

site_stop_maker() {
    kill "$maker_pid" 2>/dev/null || true
    wait "$maker_pid" 2>/dev/null || true
}

site_station_dictionary() {
    local dat
    dat=$(find "$sandbox/servidor/C" -maxdepth 2 -ipath '*/olvaxen/dat')
    cp "$dat/dtvdat_c.cdd" "$dat/dtvdat_s.cdd"
}

site_host() {
    local name=$1 dir="$sandbox/$1" s="$sandbox/servidor/C"
    [ "$name" = servidor ] && s="$sandbox/servidor/S"
    mkdir -p "$dir/C/Users/tecnico/Desktop" "$dir/C/Users/tecnico/SendTo" "$dir/odbc" "$dir/estado"
    touch "$dir/odbc/odbcinst.ini" "$dir/odbc/odbc.ini" "$dir/odbc/usuario-odbc.ini"
    cat >"$dir/instalador.ini" <<INI
[ftp]
host = 127.0.0.1
porta = $ftp_port
usuario = olvaxen
senha = site
[paginas]
endereco_publico = http://127.0.0.1:$http_port/
[unidades]
C = $dir/C
S = $s
[compartilhamentos]
\\\\SERVIDOR\\C = $sandbox/servidor/C
[pastas]
area_de_trabalho = C:\\Users\\tecnico\\Desktop
enviar_para = C:\\Users\\tecnico\\SendTo
[estado]
pasta = $dir/estado
INI
}

site_run() {
    local name=$1 computer=$2
    shift 2
    env "ODBCSYSINI=$sandbox/$name/odbc" "ODBCINI=$sandbox/$name/odbc/usuario-odbc.ini" \
        unshare -u sh -c 'hostname "$0" && exec "$@"' "$computer" "$@"
}
