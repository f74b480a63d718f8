#!/usr/bin/env bash
# Runs a Windows test program under Wine beside a fresh FTP fixture on 127.0.0.1:
#   with_ftp_fixture.sh SOURCE_DIR WINE PROGRAM [ARGUMENTS...]
# The program finds the server through OLV_FTP_PORT, its served folder (as a Windows path)
# through OLV_FTP_ROOT, the commands it received through OLV_FTP_TRANSCRIPT, a web server with
# the page "/ip" through OLV_HTTP_PORT, and a port where nothing listens through OLV_CLOSED_PORT.
# OLV_FIXTURE_OPTIONS are more options of the FTP fixture ("--silent-on=RETR").
set -euo pipefail
source_dir=$1 wine=$2
shift 2
source "$source_dir/tests/windows/script_helpers.sh"

mkdir -p "$work/root"
/usr/bin/python3 "$source_dir/scripts/ftp_fixture.py" --root "$work/root" --port-file "$work/port" \
    --transcript "$work/transcript" --auth-delay 0.2 --quiet ${OLV_FIXTURE_OPTIONS:-} >"$work/server.log" 2>&1 &
server=$!
children+=("$server")
for _ in $(seq 1 600); do
    [ -s "$work/port" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
    sleep 0.05
done
[ -s "$work/port" ] || { echo "o servidor FTP de teste não abriu" >&2; exit 1; }

mkdir -p "$work/pages"
printf 'Current IP Address: 10.1.2.3' >"$work/pages/ip"
/usr/bin/python3 -u -m http.server --bind 127.0.0.1 --directory "$work/pages" 0 >"$work/pages.log" 2>&1 &
pages=$!
children+=("$pages")
for _ in $(seq 1 600); do
    grep -q ' port [0-9]' "$work/pages.log" && break
    kill -0 "$pages" 2>/dev/null || { cat "$work/pages.log" >&2; exit 1; }
    sleep 0.05
done
export OLV_HTTP_PORT=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$work/pages.log" | head -1)

export OLV_FTP_PORT=$(cat "$work/port")
export OLV_FTP_ROOT=$(windows_path "$work/root")
export OLV_FTP_TRANSCRIPT=$(windows_path "$work/transcript")
export OLV_CLOSED_PORT=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
"$wine" "$@"
