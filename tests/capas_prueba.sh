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

malos=0
n=0
# Caso pasa|falla NAME FILE TEXT [FILE TEXT]...: plants each FILE (relative to
# src/) with TEXT, where @SRC@ stands for the copy's src/; a failure must name NAME.
Caso() {
    local espera=$1 nombre=$2
    shift 2
    n=$((n + 1))
    local aqui=$trabajo/caso$n
    cp -r "$trabajo/base" "$aqui"
    while (($#)); do
        mkdir -p "$aqui/src/$(dirname "$1")"
        printf '%s\n' "${2//@SRC@/$aqui/src}" > "$aqui/src/$1"
        shift 2
    done
    local salida rc
    salida=$(bash "$capas" "$aqui/src" 2>&1)
    rc=$?
    if [ "$espera" = pasa ] && [ $rc -ne 0 ]; then
        echo "case $n ($nombre): capas.sh failed on a tree that keeps the layers:"
        echo "$salida"
        malos=$((malos + 1))
    elif [ "$espera" = falla ] && { [ $rc -ne 1 ] || ! grep -qF -- "$nombre" <<< "$salida"; }; then
        echo "case $n ($nombre): capas.sh did not fail naming it (exit $rc):"
        echo "$salida"
        malos=$((malos + 1))
    fi
}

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

if [ $malos -ne 0 ]; then
    echo "$malos of $n cases wrong"
    exit 1
fi
rm -rf "$trabajo"
echo "$n cases"
