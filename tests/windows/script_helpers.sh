# Sourced by the Windows tests' scripts: a work folder that goes at the end together with the
# servers started beside the program (their process ids in `children`), Windows paths of host
# files, failing with a message, and waiting for a server to tell where it listens.
work=$(mktemp -d)
# A setup program the Windows run starts may be a host program that registers a driver with
# unixODBC: its files are this test's own, never the build machine's /etc/odbc*.ini.
mkdir -p "$work/odbc"
: >"$work/odbc/odbc.ini"
: >"$work/odbc/odbcinst.ini"
export ODBCSYSINI=$work/odbc ODBCINI=$work/odbc/user_odbc.ini
children=()
cleanup() {
    for child in "${children[@]}"; do
        kill "$child" 2>/dev/null || true
        wait "$child" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
# The host file as Windows sees it under Wine: drive Z: is the root of the host.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
fail() {
    echo "*** $*" >&2
    exit 1
}
# FILE PID: waits until the file has content, while the process lives; false when it never does.
wait_for() {
    for _ in $(seq 1 600); do
        [ -s "$1" ] && return 0
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
