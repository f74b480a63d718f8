#!/usr/bin/env python3
"""Builds the maker's FTP server tree for the demo and the tests.

Every package the installer fetches is made with stand-in content that passes the
installer's checks: the programs are small shell scripts with the names the run verifies,
the middleware client's setup registers the stand-in ODBC driver "CONNX32" (the host's
SQLite ODBC driver with the project's setup library), the demonstration data set holds the
company table's file and the data dictionary dtvdat_c.cdd, which for the stand-in driver is
the SQLite database itself, with the demonstration company (company 1, branch 0). Each
folder publishes the SHA-256 sums of its files in SHA256SUMS.

    build_packages.py FTP_ROOT [--setup-library PATH] [--padding-bytes N]

With --padding-bytes every package also carries N bytes that do not compress, so that a
transfer takes as long as a real package's would.

The setup library is taken from the build tree (build/) unless another is given.

Python standard library only.
"""

import argparse
import glob
import hashlib
import io
import os
import random
import sqlite3
import stat
import struct
import sys
import tempfile
import zipfile
import zlib

PUBLIC = "www/olvaxen/publico"
UPLOADS = "www/olvaxen/instalacoes"
PUBLIC_FOLDERS = ("instaladores", "relatorios", "programas", "arquivos", "utilitarios", "NFe")
# The installer checks every package against the sums its folder publishes here.
SUMS_FILE = "SHA256SUMS"
# One fixed time for every entry, so that the same input gives the same bytes.
ENTRY_TIME = (2024, 7, 3, 15, 42, 10)

DRIVER_CANDIDATES = [
    "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so",
    "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so",
    "/usr/lib/odbc/libsqlite3odbc.so",
    "/usr/lib64/libsqlite3odbc.so",
] + sorted(glob.glob("/usr/lib/*/odbc/libsqlite3odbc.so"))

SETUP_LIBRARY_NAME = "libolv_connx_setup.so"
BUILT_SETUP_LIBRARY = os.path.join(
    os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "build", "platform", "odbc", "connx_setup",
    SETUP_LIBRARY_NAME)

# The ERP's programs: package, program file, what the stand-in says it is.
PROGRAMS = [
    ("olvaxen.zip", "olvaxen.exe", "Olvaxen Sistema Geral"),
    ("finora.zip", "finora.exe", "Olvaxen Financeiro"),
    ("Balcora.zip", "Balcora.exe", "Olvaxen Frente de Caixa"),
    ("vistrel.zip", "vistrel.exe", "Olvaxen Verificador"),
    ("olvutil.zip", "olvutil.exe", "Olvaxen Utilitarios"),
    ("cnxcfg.zip", "cnxcfg.exe", "Olvaxen Configurador do Middleware"),
    ("KorvBde.zip", "KorvBde.exe", "Olvaxen Ferramenta do Banco"),
    ("enviarolvaxen.zip", "enviarolvaxen.exe", "Enviar para Olvaxen"),
]

DEMO_COMPANIES = [
    # empresa, filial, empresa_ovx, nome, CGC
    (1, 0, "000001", "Comercial Demonstração Olvaxen Ltda", "11.222.333/0001-81"),
    (1, 1, "000001", "Comercial Demonstração Olvaxen Ltda - Filial", "11.222.333/0002-62"),
]


def program_script(title):
    """A stand-in program: says what it is and which files it was given."""
    return (
        "#!/bin/sh\n"
        f"# Stand-in for the program \"{title}\" (demonstration packages).\n"
        f"printf '%s\\n' '{title} (demonstração)'\n"
        "for argument in \"$@\"; do printf '  %s\\n' \"$argument\"; done\n"
    )


def setup_script(driver, seconds, status):
    """The middleware client's silent setup: registers the driver CONNX32, then ends."""
    return f"""#!/bin/sh
# Stand-in for the database middleware's client setup (demonstration packages).
# Silent only: -s -f1<answer file>. Registers the ODBC driver CONNX32: the SQLite ODBC
# driver, with the setup library shipped beside this script. odbcinst honours ODBCSYSINI.
silent=
answers=
for argument in "$@"; do
    case "$argument" in
    -s) silent=1 ;;
    -f1*) answers=${{argument#-f1}} ;;
    esac
done
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "$silent" ] || [ -z "$answers" ] || [ ! -f "$here/${{answers##*\\\\}}" ]; then
    printf '%s\\n' "setup: uso: setup.exe -s -f1<arquivo de respostas>" >&2
    exit 2
fi
odbcinst -i -d -r >/dev/null <<EOF || exit 1
[CONNX32]
Description=CONNX32 (SQLite)
Driver={driver}
Setup=$here/{SETUP_LIBRARY_NAME}
EOF
sleep {seconds}
exit {status}
"""


ANSWER_FILE = """[InstallShield Silent]
Version=v7.00
File=Response File
[Olvaxen]
; Answers of the silent middleware client setup (demonstration packages).
Driver=CONNX32
Componentes=Cliente ODBC
"""


def runtime_script(seconds):
    return (
        "#!/bin/sh\n"
        "# Stand-in for the report runtime installer (demonstration packages): ends by itself.\n"
        "printf '%s\\n' 'Runtime de relatórios instalado (demonstração)'\n"
        f"sleep {seconds}\n"
    )


def dictionary_tool():
    return (
        "#!/bin/sh\n"
        "# Stand-in for the middleware's data-dictionary tool (demonstration packages).\n"
        "printf '%s\\n' 'Gerador de dicionário (demonstração)'\n"
    )


def icon_bytes():
    """A 16x16 32-bit Windows icon: a blue disc on a transparent ground."""
    size = 16
    pixels = bytearray()
    for row in range(size - 1, -1, -1):  # bottom-up rows
        for col in range(size):
            inside = (row - 7.5) ** 2 + (col - 7.5) ** 2 <= 7.5**2
            pixels += bytes((200, 110, 20, 255)) if inside else bytes(4)
    mask = bytes(4 * size)  # one row is 16 bits padded to 32
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + bytes(pixels) + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 22)
    return directory + image


def png_bytes(width, height, color):
    """A plain PNG image of one colour."""

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\0" + bytes(color) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def schema(name, namespace):
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- Stand-in for the fiscal schema {name} (demonstration packages). -->
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="{namespace}"
           xmlns="{namespace}" elementFormDefault="qualified">
  <xs:element name="documento" type="xs:string"/>
</xs:schema>
"""


def demo_database():
    """The SQLite database named by the data dictionary, with the company table."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "demo.db")
        connection = sqlite3.connect(path)
        connection.execute(
            "create table fatcdemp (empresa integer not null, filial integer not null, "
            "empresa_ovx varchar(10), nome varchar(60), CGC varchar(18), primary key (empresa, filial))"
        )
        connection.executemany("insert into fatcdemp values (?, ?, ?, ?, ?)", DEMO_COMPANIES)
        connection.commit()
        connection.close()
        with open(path, "rb") as database:
            return database.read()


def company_table_file():
    """The company table's own file, whose presence marks a data folder that holds data."""
    lines = ["empresa;filial;empresa_ovx;nome;CGC"]
    lines += [";".join(str(value) for value in company) for company in DEMO_COMPANIES]
    return ("\r\n".join(lines) + "\r\n").encode("cp1252")


def write_zip(path, entries):
    """entries: (name with forward slashes, bytes or text, executable)."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, content, executable in sorted(entries, key=lambda entry: entry[0]):
            info = zipfile.ZipInfo(name, ENTRY_TIME)
            info.create_system = 3  # Unix: the external attributes carry the mode
            mode = 0o755 if executable else 0o644
            info.external_attr = (stat.S_IFREG | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, content.encode("utf-8") if isinstance(content, str) else content)
    with open(path, "wb") as out:
        out.write(buffer.getvalue())


def padding(name, size):
    """Bytes that do not compress, the same for the same package on every build."""
    return random.Random(name).randbytes(size)


def padded(files, size):
    """Each zip package of `files` with a padding entry of `size` bytes."""
    if size <= 0:
        return files
    return [
        (folder, name, content + [("recursos/" + name[:-4] + ".bin", padding(name, size), False)]
         if isinstance(content, list) else content)
        for folder, name, content in files
    ]


def packages(options):
    """Every file of the server: (FTP folder under publico, file name, content or zip entries)."""
    with open(options.setup_library, "rb") as library:
        setup_library = library.read()
    files = [
        ("instaladores", "apoio.ico", icon_bytes()),
        ("instaladores", "cnxsetup.zip", [
            ("cnxsetup/setup.exe", setup_script(options.driver, options.setup_seconds, options.setup_status), True),
            ("cnxsetup/setup.iss", ANSWER_FILE.replace("\n", "\r\n"), False),
            ("cnxsetup/" + SETUP_LIBRARY_NAME, setup_library, False),
        ]),
        ("instaladores", "libs.zip", [
            ("capicom.dll", b"MZ stand-in for the COM library capicom.dll\n", False),
            ("msxml5.dll", b"MZ stand-in for the COM library msxml5.dll\n", False),
        ]),
        ("instaladores", "cddgen.zip", [("connxcdd32.exe", dictionary_tool(), True)]),
        ("instaladores", "CrRuntime.zip", [("CrRuntime.exe", runtime_script(options.runtime_seconds), True)]),
        ("relatorios", "rel11_total.zip", [
            (f"{name}.rpt", f"Relatório {name} (demonstração)\r\n".encode("cp1252"), False)
            for name in ("nfe_danfe", "fatura", "duplicata", "estoque", "caixa")
        ]),
        ("arquivos", "Figuras.zip", [
            ("logo.png", png_bytes(64, 32, (20, 110, 200)), False),
            ("fundo.png", png_bytes(32, 32, (240, 240, 240)), False),
        ]),
        ("arquivos", "DAT_BASE.zip", [
            ("fatcdemp.dat", company_table_file(), False),
            ("dtvdat_c.cdd", demo_database(), False),
        ]),
        ("utilitarios", "dtfpack.zip", [
            ("dtf/leiame.txt", "Utilitários do formato antigo (demonstração)\r\n".encode("cp1252"), False),
            ("dtf/conversor.exe", program_script("Conversor do formato antigo"), True),
        ]),
        ("NFe", "Esquemas.zip", [
            (f"{name}.xsd", schema(name, namespace), False)
            for name, namespace in (
                ("nfe_v4.00", "http://www.portalfiscal.inf.br/nfe"),
                ("cte_v4.00", "http://www.portalfiscal.inf.br/cte"),
                ("mdfe_v3.00", "http://www.portalfiscal.inf.br/mdfe"),
                ("nfse_v1.00", "http://www.abrasf.org.br/nfse.xsd"),
            )
        ]),
    ]
    files += [("programas", package, [(program, program_script(title), True)]) for package, program, title in PROGRAMS]
    return padded(files, options.padding_bytes)


def publish_sums(folder):
    """Writes the folder's SHA256SUMS in the format of sha256sum, one line per file."""
    lines = []
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name == SUMS_FILE or not os.path.isfile(path):
            continue
        with open(path, "rb") as package:
            lines.append("%s  %s\n" % (hashlib.sha256(package.read()).hexdigest(), name))
    with open(os.path.join(folder, SUMS_FILE), "w", newline="\n") as out:
        out.write("".join(lines))


def build(options):
    for folder in PUBLIC_FOLDERS:
        os.makedirs(os.path.join(options.root, PUBLIC, folder), exist_ok=True)
    os.makedirs(os.path.join(options.root, UPLOADS), exist_ok=True)
    for folder, name, content in packages(options):
        path = os.path.join(options.root, PUBLIC, folder, name)
        if isinstance(content, list):
            write_zip(path, content)
        else:
            with open(path, "wb") as out:
                out.write(content)
    for folder in PUBLIC_FOLDERS:
        publish_sums(os.path.join(options.root, PUBLIC, folder))


def parse(arguments):
    parser = argparse.ArgumentParser(description="Monta a árvore do servidor FTP de demonstração.")
    parser.add_argument("root", help="pasta raiz do servidor FTP")
    parser.add_argument("--setup-library", default=BUILT_SETUP_LIBRARY,
                        help=f"a biblioteca {SETUP_LIBRARY_NAME} compilada (padrão: a de build/)")
    parser.add_argument("--driver", help="o driver ODBC do SQLite (procurado nas pastas usuais)")
    parser.add_argument("--setup-seconds", type=int, default=2, help="quanto o setup do middleware demora")
    parser.add_argument("--setup-status", type=int, default=0, help="código de saída do setup do middleware")
    parser.add_argument("--runtime-seconds", type=int, default=2, help="quanto o instalador do runtime demora")
    parser.add_argument("--padding-bytes", type=int, default=0,
                        help="bytes incompressíveis a mais em cada pacote (pacotes do tamanho dos reais)")
    options = parser.parse_args(arguments)
    if not options.driver:
        options.driver = next((path for path in DRIVER_CANDIDATES if os.path.exists(path)), None)
        if not options.driver:
            parser.error("driver ODBC do SQLite não encontrado; informe --driver")
    if not os.path.isfile(options.setup_library):
        parser.error(f"biblioteca não encontrada: {options.setup_library} (compile o projeto ou informe --setup-library)")
    return options


if __name__ == "__main__":
    build(parse(sys.argv[1:]))
