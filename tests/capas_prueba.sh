#!/usr/bin/env bash
# capas.sh against a small src/ of its own: each case plants files in a fresh copy
# and says whether the check must fail, naming the planted file, or pass. The
# spellings are those that compile: each finds its file as the compiler does.
# Usage: capas_prueba.sh <capas.sh> <work folder>
set -uo pipefail
capas="${1:?usage: capas_prueba.sh <capas.sh> <work folder>}"
trabajo="${2:?usage: capas_prueba.sh <capas.sh> <work folder>}"
rm -rf "$trabajo"
mkdir -p "$trabajo/base/src" || exit 2
base=$trabajo/base/src

# platform/tables/ is a folder of platform's own that a quoted name finds first.
for f in platform/base.h platform/tables/z.h tables/pasada.h tables/z.h mainwindow/x.h; do
    mkdir -p "$base/$(dirname "$f")"
    echo '#pragma once' > "$base/$f"
done
printf '#include "mainwindow/x.h"\n#include "tables/pasada.h"\nint main() {}\n' > "$base/main.cpp"

comprobacion=capas.sh
Comprueba() { bash "$capas" "$1"; }
source "$(dirname "${BASH_SOURCE[0]}")/casos_plantados.sh"

sube='#include "mainwindow/x.h"'
Caso pasa  "the clean tree"
# Up by a relative path, by the include path's angle form, through a folder and back.
Caso falla platform/a.cpp platform/a.cpp '#include "../tables/pasada.h"'
Caso falla platform/a.cpp platform/a.cpp '#include <tables/pasada.h>'
Caso falla tables/a.cpp   tables/a.cpp   '#include "platform/../mainwindow/x.h"'
Caso falla tables/a.cpp   tables/a.cpp   '#include "@SRC@/mainwindow/x.h"'
# The angle form does not look in the including file's folder.
Caso falla platform/a.cpp platform/a.cpp '#include <tables/z.h>'
# A name the compiler only knows once it has expanded a macro, or joined two lines.
Caso falla tables/a.cpp tables/a.cpp $'#define X "mainwindow/x.h"\n#include X'
Caso falla tables/a.cpp tables/a.cpp $'#include \\\n"mainwindow/x.h"'
# Every suffix, and a piece of another suffix read because it is included.
for s in hpp hh hxx cc cxx inc; do
    Caso falla "tables/a.$s" "tables/a.$s" "$sube"
done
Caso falla tables/piezas.txt tables/a.cpp '#include "piezas.txt"' tables/piezas.txt "$sube"
# A header at the root of src/, which no layer holds.
Caso falla comun.h comun.h '#pragma once' tables/a.cpp '#include "comun.h"'
# Other spellings of the directive the compiler takes.
Caso falla tables/a.cpp tables/a.cpp '  #  include   "mainwindow/x.h"  // why'
Caso falla tables/a.cpp tables/a.cpp '/* before */ # /* within */ include"mainwindow/x.h"'
Caso falla tables/a.cpp tables/a.cpp $'/* a comment\n   that ends here */ #include "mainwindow/x.h"'
Caso falla tables/a.cpp tables/a.cpp '#include_next <mainwindow/x.h>'
Caso falla tables/a.cpp tables/a.cpp '#import "mainwindow/x.h"'
# Down, within a folder, and what the compiler does not take from src/.
Caso pasa "down"              mainwindow/a.cpp '#include "../tables/pasada.h"' tables/a.cpp '#include <platform/base.h>'
Caso pasa "own folder first"  platform/a.cpp '#include "tables/z.h"'
Caso pasa "not of src/"       tables/a.cpp $'#include <string>\n#include "no_existe.h"'
Caso pasa "comments"          tables/a.cpp $'// #include "mainwindow/x.h"\n/* #include "mainwindow/x.h" */'

Termina
