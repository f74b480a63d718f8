#!/usr/bin/env bash
# Runs the Win32 window's test program under Wine on a display of its own (Xvfb), beside a fresh
# FTP fixture that holds the demo packages:
#   window_under_xvfb.sh SOURCE_DIR WINE PROGRAM [ARGUMENTS...]
# The program finds the server through OLV_FTP_PORT and a port where nothing listens through
# OLV_CLOSED_PORT. The pictures it takes become PNG files in OLV_SCREENSHOTS/win32 (default: a
# folder in the temporary folder). With OLV_QT_WINDOW_TESTS (the native build's Qt window tests)
# the same scenario then runs in the Qt window against the same server, and the two windows
# must show the same log lines and gauges.
set -euo pipefail
source_dir=$1 wine=$2 program=$3
shift 3
source "$source_dir/tests/windows/script_helpers.sh"

# The window's runs install into C:\OLVAXEN of the prefix, as a first installation.
source "$source_dir/tests/windows/fresh_prefix.sh"
fresh_prefix "$wine"

# The packages; the middleware's setup library only matters to a run that executes it.
setup_library=${OLV_SETUP_LIBRARY:-$work/no_setup_library}
[ -e "$setup_library" ] || : >"$setup_library"
/usr/bin/python3 "$source_dir/scripts/build_packages.py" "$work/root" --setup-library "$setup_library" \
    --setup-seconds 0 --runtime-seconds 0 >/dev/null
/usr/bin/python3 "$source_dir/scripts/ftp_fixture.py" --root "$work/root" --port-file "$work/port" --quiet \
    >"$work/server.log" 2>&1 &
children+=($!)
wait_for "$work/port" "${children[-1]}" || fail "o servidor FTP de teste não abriu: $(cat "$work/server.log")"
export OLV_FTP_PORT=$(cat "$work/port")
export OLV_CLOSED_PORT=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')

# The display of the run (scripts/windows starts one for the whole prefix, so that Wine's desktop
# has it too); started alone, one of its own: Xvfb picks a free number and tells it.
if [ -z "${DISPLAY:-}" ]; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    children+=($!)
    wait_for "$work/display" "${children[-1]}" || fail "o Xvfb não abriu: $(cat "$work/xvfb.log")"
    export DISPLAY=:$(tr -d '\n' <"$work/display")
fi
# Wine draws the windows' frames itself (there is no window manager): the pictures show the caption.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
# OLV_LOG_PIXELS: the screen's DPI for this run (Wine's LogPixels), 96 again at the end.
set_log_pixels() {
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    "$wine" reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 || true
}
if [ -n "${OLV_LOG_PIXELS:-}" ]; then
    set_log_pixels "$OLV_LOG_PIXELS"
    export OLV_EXPECTED_DPI=$OLV_LOG_PIXELS
    trap 'set_log_pixels 96; cleanup' EXIT
fi

mkdir -p "$work/shots"
status=0
OLV_SCREENSHOTS_BMP=$(windows_path "$work/shots") OLV_WINDOW_RESULT=$(windows_path "$work/win32.txt") \
    "$wine" "$program" "$@" || status=$?
shots=${OLV_SCREENSHOTS:-${TMPDIR:-/tmp}/olvaxen-screenshots}/win32
mkdir -p "$shots"
for picture in "$work"/shots/*.bmp; do
    [ -e "$picture" ] || continue
    convert "$picture" "$shots/$(basename "$picture" .bmp).png"
done
echo "imagens da janela em $shots"
[ "$status" = 0 ] || exit "$status"
[ -n "${OLV_QT_WINDOW_TESTS:-}" ] || exit 0

# The same scenario in the Qt window, offscreen, against the same server.
QT_QPA_PLATFORM=offscreen OLV_WINDOW_RESULT="$work/qt.txt" "$OLV_QT_WINDOW_TESTS" \
    --gtest_filter='*WindowsComparison*' >"$work/qt.log" 2>&1 || fail "a janela Qt falhou: $(cat "$work/qt.log")"
[ -s "$work/qt.txt" ] && [ -s "$work/win32.txt" ] || fail "uma das janelas não escreveu seu resultado"
source "$source_dir/tests/windows/normal_log.sh"
if ! diff -u <(normal "$work/qt.txt") <(normal "$work/win32.txt") >&2; then
    fail "as janelas Qt e Win32 mostram logs ou barras diferentes"
fi
echo "$(wc -l <"$work/win32.txt") linhas iguais nas janelas Qt e Win32: $(tail -1 "$work/win32.txt")"
