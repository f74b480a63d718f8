# Sourced by the benchmark scripts that need the installer's transfers and the FTP fixture.
#   bench_setup [BUILD_DIR]          sets here, build, bench (transfer_bench) and work, a scratch
#                                    folder removed on exit (kept when KEEP is set)
#   start_disk_load / stop_disk_load
#                                    a writer that fills and syncs 512 MiB over and over in
#                                    work, as a busy disk beside the runs
#   start_ftp_server ROOT PASSWORD [FIXTURE OPTIONS...]
#                                    serves ROOT over loopback; sets port once it listens

bench_setup() {
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    build=$(cd "${1:-$here/build}" && pwd)
    bench="$build/bench/transfer_bench"
    [ -x "$bench" ] || { echo "build $bench first" >&2; exit 1; }
    work=$(mktemp -d /tmp/olv-bench-XXXXXX)
    server_pid=
    trap bench_cleanup EXIT
}

bench_cleanup() {
    stop_disk_load
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    [ -n "${KEEP:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}

start_ftp_server() {
    /usr/bin/python3 "$here/scripts/ftp_fixture.py" --root "$1" --port-file "$work/port" \
        --password "$2" --quiet "${@:3}" >"$work/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 200); do [ -s "$work/port" ] && break; sleep 0.05; done
    port=$(cat "$work/port")
}

start_disk_load() {
    (while :; do dd if=/dev/zero of="$work/disco-ocupado" bs=1M count=512 conv=fsync status=none; done) &
    disk_load_pid=$!
}

stop_disk_load() {
    [ -n "${disk_load_pid:-}" ] || return 0
    kill "$disk_load_pid" 2>/dev/null || true
    pkill -P "$disk_load_pid" 2>/dev/null || true
    wait "$disk_load_pid" 2>/dev/null || true
    disk_load_pid=
    rm -f "$work/disco-ocupado"
}
