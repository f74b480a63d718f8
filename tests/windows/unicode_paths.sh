#!/usr/bin/env bash
# The Windows program started from folders whose names have accents and blanks, with accented
# values for the options that take text: it finds the settings file beside it, matches the
# captions, and writes the right bytes (the result in UTF-8, the ERP's settings files in
# Windows-1252, under an accented installation root).
#   unicode_paths.sh SOURCE_DIR WINE WINDOWS_PROGRAM
set -euo pipefail
source_dir=$1 wine=$2 windows_program=$3
source "$source_dir/tests/windows/fresh_prefix.sh"
fresh_prefix "$wine"
drive_c=$WINEPREFIX/drive_c
source "$source_dir/tests/windows/script_helpers.sh"
closed=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')

# program folder | installation root (--raiz) | folder of the result | checked box, as typed
cases=(
    "Instalação Olvaxen/Área de Trabalho|C:\\Instalação\\|Relatório Ação|Dat Demonstração"
    "Users/João/Desktop|C:\\Pasta Ñandú ç\\|Resultados|dat demonstracao"
)
for case in "${cases[@]}"; do
    IFS='|' read -r folder root results box <<<"$case"
    mkdir -p "$work/$folder" "$work/$results"
    cp "$windows_program" "$work/$folder/Instalador Olvaxen.exe"
    # Nothing to download: the servers are a port where nothing listens.
    printf '[ftp]\nhost = 127.0.0.1\nporta = %s\nsenha = senha-de-teste-9\n[paginas]\nendereco_publico = http://127.0.0.1:%s/\n[modelos]\ncontabilidade = escritório@contábil.com.br\n' \
        "$closed" "$closed" >"$work/$folder/instalador.ini"
    # The root exists, as a technician's chosen folder does; the tree is made inside it.
    root_host=$drive_c/${root:3}
    root_host=${root_host//\\//}
    mkdir -p "$root_host"
    result=$(windows_path "$work/$results/resultado.json")
    status=0
    INSTALADOR_TESTE_PASSO_MS=0 "$wine" "$work/$folder/Instalador Olvaxen.exe" --unattended --estacao \
        --servidor '\\SERVIDOR\c' --raiz "$root" --desmarcar Todos --marcar "Criar Pastas" --marcar "$box" \
        --marcar "Estação e config" --mesmo-assim --resultado "$result" >"$work/run.log" 2>&1 || status=$?
    [ "$status" = 0 ] || [ "$status" = 3 ] || fail "$folder: saída $status: $(cat "$work/run.log")"
    # The result: UTF-8, with the root as typed and the box under its caption, however it was typed.
    /usr/bin/python3 - "$work/$results/resultado.json" "$root" '"Dat Demonstração": true' <<'PY' || fail "$folder: resultado errado"
import json, sys
text = open(sys.argv[1], "rb").read().decode("utf-8")
found = json.dumps(json.loads(text), ensure_ascii=False)
for value in sys.argv[2:]:
    assert value.replace("\\", "\\\\") in found or value in found, (value, found)
PY
    # The ERP's settings files under the accented root, in Windows-1252.
    station=$(find "$root_host" -ipath '*/olvaxen/exe/estacao.ini' | head -1)
    [ -n "$station" ] || fail "$folder: estacao.ini não foi escrito em $root_host: $(cat "$work/run.log")"
    grep -q "$(printf 'escrit\xf3rio@cont\xe1bil.com.br')" "$station" ||
        fail "$folder: estacao.ini sem o valor em Windows-1252"
    rm -rf "$root_host"
    echo "$folder: configurações achadas, opções e arquivos certos"
done
