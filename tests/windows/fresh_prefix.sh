# Sourced by the tests whose Windows run installs into C:\OLVAXEN of the Wine prefix: only a
# throwaway one will do, and it is brought back to a machine that never had an installation.
#   fresh_prefix WINE
fresh_prefix() {
    local wine=$1 drive_c key
    [ "${OLV_THROWAWAY_PREFIX:-}" = 1 ] && [ -n "${WINEPREFIX:-}" ] ||
        { echo "*** rode por scripts/windows (prefixo do Wine descartável)" >&2; exit 1; }
    drive_c=$WINEPREFIX/drive_c
    rm -rf "$drive_c/olvaxen" "$drive_c/OLVAXEN"
    rm -f "$drive_c"/users/*/Desktop/*.[lL][nN][kK] "$drive_c"/users/*/AppData/Roaming/Microsoft/Windows/SendTo/*.[lL][nN][kK]
    for key in 'HKCU\Software\ODBC\ODBC.INI\DTVDAT' 'HKLM\Software\ODBC\ODBC.INI\DTVDAT' \
        'HKLM\Software\WOW6432Node\ODBC\ODBC.INI\DTVDAT'; do
        "$wine" reg delete "$key" /f >/dev/null 2>&1 || true
    done
}
