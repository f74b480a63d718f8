#!/usr/bin/env bash
# One unattended installation against the FTP fixture, run by the Linux program and by the
# Windows program under Wine: the two logs must hold the same lines (the times aside), the
# settings files the same bytes, and the Windows run must leave its shortcuts, its data
# source and its uploaded log.
#   unattended_same_as_linux.sh SOURCE_DIR WINE WINDOWS_PROGRAM LINUX_PROGRAM SETUP_LIBRARY
set -euo pipefail
source_dir=$1 wine=$2 windows_program=$3 linux_program=$4 setup_library=$5
source "$source_dir/tests/windows/fresh_prefix.sh"
fresh_prefix "$wine"
drive_c=$WINEPREFIX/drive_c
source "$source_dir/tests/windows/script_helpers.sh"

# The programs run from here: the Windows one leaves a copy of itself beside it when it ends.
mkdir -p "$work/programs"
cp "$windows_program" "$work/programs/Instalador Olvaxen.exe"
cp "$linux_program" "$work/programs/instalador"
windows_program=$work/programs/Instalador\ Olvaxen.exe linux_program=$work/programs/instalador

/usr/bin/python3 "$source_dir/scripts/build_packages.py" "$work/root" --setup-library "$setup_library" \
    --setup-seconds 0 --runtime-seconds 0 >/dev/null
/usr/bin/python3 "$source_dir/scripts/ftp_fixture.py" --root "$work/root" --port-file "$work/port" --quiet \
    >"$work/server.log" 2>&1 &
server=$!
children+=("$server")
for _ in $(seq 1 600); do
    [ -s "$work/port" ] && break
    kill -0 "$server" 2>/dev/null || fail "$(cat "$work/server.log")"
    sleep 0.05
done
port=$(cat "$work/port")
closed=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')

# The same servers for both; the Linux program gets its drives, folders and state here.
common="[ftp]
host = 127.0.0.1
porta = $port
senha = olvaxen-teste
[paginas]
endereco_publico = http://127.0.0.1:$closed/
"
mkdir -p "$work/linux/odbc" "$work/linux/C/Users/Public/Desktop" "$work/linux/C/Users/Public/SendTo" "$work/linux/S" "$work/windows"
printf '%s[unidades]\nC = C\nS = S\n[pastas]\narea_de_trabalho = C:\\Users\\Public\\Desktop\nenviar_para = C:\\Users\\Public\\SendTo\n[estado]\npasta = estado\n' \
    "$common" >"$work/linux/instalador.ini"
printf '%s' "$common" >"$work/windows/instalador.ini"

# A workstation's first installation of the programs, reports, images and schemas; the server is
# named, so that the settings files do not carry this computer's name.
scenario=(--unattended --estacao --servidor '\\SERVIDOR\c' --desmarcar Todos --marcar "criar pastas"
    --marcar Programas --marcar Schemas)

uploads=$work/root/www/olvaxen/instalacoes
# Both end alike: 0, or 3 when the run wrote failure lines (the database check, see below).
linux_status=0 windows_status=0
# unixODBC's files of the Linux run: the system's (empty) and the user's apart, as on Windows.
: >"$work/linux/odbc/odbc.ini"
: >"$work/linux/odbc/odbcinst.ini"
INSTALADOR_TESTE_PASSO_MS=0 ODBCINI="$work/linux/odbc/user_odbc.ini" ODBCSYSINI="$work/linux/odbc" \
    "$linux_program" --configuracoes "$work/linux/instalador.ini" "${scenario[@]}" >"$work/linux.log" 2>&1 ||
    linux_status=$?
ls "$uploads" >"$work/uploads.before"
# How long each run took is printed for comparisons by hand (the 32-bit and the 64-bit program),
# never checked.
windows_started=$(date +%s.%N)
INSTALADOR_TESTE_PASSO_MS=0 "$wine" "$windows_program" --configuracoes "$(windows_path "$work/windows/instalador.ini")" \
    "${scenario[@]}" >"$work/windows.log" 2>&1 || windows_status=$?
windows_seconds=$(echo "$(date +%s.%N) - $windows_started" | bc)
[ "$linux_status" = "$windows_status" ] && [ "$linux_status" -le 3 ] && [ "$linux_status" != 1 ] &&
    [ "$linux_status" != 2 ] || fail "saídas $linux_status (Linux) e $windows_status (Windows): $(cat "$work/windows.log")"

source "$source_dir/tests/windows/normal_log.sh"
if ! diff -u <(normal "$work/linux.log") <(normal "$work/windows.log") >"$work/diff"; then
    cat "$work/diff" >&2
    fail "os logs do Linux e do Windows diferem"
fi
echo "$(wc -l <"$work/windows.log") linhas iguais nos dois sistemas; execução do Windows: $windows_seconds s"

# The ERP's settings files, byte for byte (ANSI code page, CR LF).
for file in config.ini exe/estacao.ini; do
    linux_file=$(find "$work/linux/C" -ipath "$work/linux/C/olvaxen/$file" | head -1)
    windows_file=$(find "$drive_c" -ipath "$drive_c/olvaxen/$file" | head -1)
    [ -n "$linux_file" ] && [ -n "$windows_file" ] || fail "$file não foi escrito pelos dois"
    # Their first line says when they were written.
    cmp <(sed '1s/[0-9/]* [0-9:]*\r$//' "$linux_file") <(sed '1s/[0-9/]* [0-9:]*\r$//' "$windows_file") ||
        fail "$file difere entre Linux e Windows"
done
# Real shell links on the desktop: the format's header and class identifier.
links=$(find -L "$drive_c"/users/*/Desktop "$drive_c"/users/*/AppData/Roaming/Microsoft/Windows/SendTo \
    -maxdepth 1 -iname '*.lnk' 2>/dev/null | sort -u || true)
[ -n "$links" ] || fail "nenhum atalho .LNK na área de trabalho"
while read -r link; do
    [ "$(head -c 20 "$link" | od -An -tx1 | tr -d ' \n')" = 4c0000000114020000000000c000000000000046 ] ||
        fail "não é um atalho do Windows: $link"
done <<<"$links"
# The data source's dictionary in the registry of the prefix.
"$wine" reg query 'HKCU\Software\ODBC\ODBC.INI\DTVDAT' /v DATADICTIONARY 2>/dev/null | tr -d '\r' |
    grep -qi 'DATADICTIONARY.*REG_SZ.*c:\\olvaxen\\dat\\dtvdat_c.cdd' || fail "DTVDAT sem DATADICTIONARY no registro"
# The run's log, uploaded: the same bytes as the Linux run's (Windows-1252, CR LF).
uploaded=$(comm -13 "$work/uploads.before" <(ls "$uploads"))
linux_uploaded=$(head -1 "$work/uploads.before")
[ -n "$uploaded" ] && [ -n "$linux_uploaded" ] || fail "o log de uma das execuções não foi enviado"
diff <(normal <(iconv -f CP1252 -t UTF-8 "$uploads/$linux_uploaded")) \
    <(normal <(iconv -f CP1252 -t UTF-8 "$uploads/$uploaded")) >&2 || fail "os logs enviados diferem"
echo "config.ini e estacao.ini iguais; $(wc -l <<<"$links") atalho(s); DTVDAT no registro; log enviado: $uploaded"
