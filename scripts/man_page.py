#!/usr/bin/env python3
"""Writes the program's manual page from its own --help and --version output.

    scripts/man_page.py PROGRAM OUTPUT

The page holds the help's text word for word, so the two cannot drift apart: the build makes
the page again whenever the program changes.
"""
import os
import subprocess
import sys


def escaped(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def blocks(text):
    """The help's paragraphs: runs of lines between blank lines."""
    block = []
    for line in text.splitlines():
        if line.strip():
            block.append(line)
        elif block:
            yield block
            block = []
    if block:
        yield block


def entries(lines):
    """An indented list's entries: (term, description lines). A term stands apart from its
    description by two blanks or more; deeper-indented lines continue the description."""
    indent = len(lines[0]) - len(lines[0].lstrip())
    found = []
    for line in lines:
        own_indent = len(line) - len(line.lstrip())
        if own_indent > indent and found:
            found[-1][1].append(line.strip())
            continue
        term, _, description = line.strip().partition("  ")
        found.append((term, [description.strip()] if description.strip() else []))
    return found


def list_section(lines):
    out = []
    for term, description in entries(lines):
        out += [".TP", ".B " + escaped(term)]
        out += [escaped(part) for part in description]
    return out


def page(help_text, version):
    out = ['.TH INSTALADOR 1 "" "%s"' % escaped(version), ".SH NOME", "instalador \\- Instalador Olvaxen"]
    section = None
    for block in blocks(help_text):
        first = block[0]
        if first.startswith("Uso:"):
            section = "SINOPSE"
            out += [".SH " + section] + [escaped(line) for line in block]
        elif first.startswith("  "):
            section = "OPÇÕES"
            out += [".SH " + section] + list_section(block)
        elif first.endswith(":") and len(block) > 1:
            section = first[:-1].upper()
            out += [".SH " + escaped(section)] + list_section(block[1:])
        else:
            # Text before the options describes the program; after them, it adds notes.
            wanted = "NOTAS" if section == "OPÇÕES" else "DESCRIÇÃO" if section == "SINOPSE" else section
            out.append(".SH " + wanted if wanted != section else ".PP")
            section = wanted
            out += [escaped(line) for line in block]
    return "\n".join(out) + "\n"


def main(argv):
    program, output = argv[1], argv[2]
    run = lambda option: subprocess.run([program, option], check=True, capture_output=True, text=True).stdout
    text = page(run("--help"), run("--version").strip())
    with open(output + ".part", "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(output + ".part", output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
