#!/usr/bin/env bash
# Layers reach only down: the folders of src/ stand in one order, lowest first,
# and a file includes only its own folder and the folders below it. Fails, naming
# each line, on an include that reaches up (so two folders never include each
# other, nor do three round a circle), on an include whose name is not written
# out, and on a folder or a file at the root that the order does not place.
#
# Each include is found as the compiler finds it before it is placed: "..." first
# in the including file's folder, then in the include path; <...> in the include
# path alone; src/ is the include path's one folder of ours. A name through a
# macro (#include X) names no file until it is preprocessed: it is refused, so
# what this script reads is what the compiler reads. Every source and header
# suffix is read, and any other file of src/ that something includes.
# Usage: capas.sh <src folder>
set -uo pipefail
export LC_ALL=C   # bytes, whatever the files' encoding: grep reads no file as binary
src="${1:?usage: capas.sh <src folder>}"
cd "$src" || exit 2
raiz=$(pwd -P)

# Lowest first; the README's layout tells the same order. main.cpp, the root's one
# file, stands above all.
orden=(platform libro sesion records syntax project widgets edition tables
       builder output exports cleaning imports network structure_editor dataeditor
       mainwindow)

# Keyed by what a path of src/ starts with: "folder/", or the name of a file at the root.
declare -A rango
for i in "${!orden[@]}"; do rango[${orden[$i]}/]=$i; done
rango[main.cpp]=${#orden[@]}

falla=0
shopt -s dotglob nullglob
for e in *; do
    if [ -d "$e" ]; then clave=$e/; else clave=$e; fi
    if [ -z "${rango[$clave]+x}" ]; then
        echo "src/$clave has no place in the order of the layers (tests/capas.sh)"
        falla=1
    fi
done
[ $falla -eq 0 ] || exit 1

# $1, an absolute path, with "." and ".." taken out ($normal). Taken out by name:
# src/ holds no links, so a name is what the file system would make of it.
Normaliza() {
    local resto=${1#/} p
    local -a partes=()
    while [ -n "$resto" ]; do
        p=${resto%%/*}
        if [[ $resto == */* ]]; then resto=${resto#*/}; else resto=; fi
        case $p in
            '' | .) ;;
            ..) if ((${#partes[@]})); then unset 'partes[-1]'; fi ;;
            *) partes+=("$p") ;;
        esac
    done
    local IFS=/
    normal="/${partes[*]}"
}

# The file of src/ that `#include` finds ($hallada, relative to src/; empty when the
# compiler would find none there): $1 the name, $2 q ("...") or a (<...>), $3 the
# including file's folder. A folder on the way that does not exist makes a
# candidate fail, as it does for the compiler.
Resuelve() {
    local nombre=$1 c
    local -a candidatos
    hallada=
    if [[ $nombre == /* ]]; then candidatos=("$nombre")
    elif [ "$2" = q ]; then candidatos=("$raiz/$3/$nombre" "$raiz/$nombre")
    else candidatos=("$raiz/$nombre")
    fi
    for c in "${candidatos[@]}"; do
        [ -f "$c" ] || continue
        Normaliza "$c"
        [[ $normal == "$raiz"/* ]] && hallada=${normal#"$raiz"/}
        return
    done
}

Capa() { if [[ $1 == */* ]]; then capa=${1%%/*}/; else capa=$1; fi; }

# Sources and headers by every suffix the compiler takes (and the usual included
# pieces); a file of another suffix is read once something includes it.
declare -A leido
pendientes=()
while IFS= read -r -d '' f; do pendientes+=("${f#./}"); done < <(
    find . -type f -regextype posix-extended \
        -regex '.*\.(h|hh|hp|hpp|hxx|h\+\+|H|HPP|tcc|inc|inl|ipp|ixx|cppm|def|c|cc|cp|cpp|cxx|c\+\+|C|CPP)' -print0)

while ((${#pendientes[@]})); do
    lote=("${pendientes[@]}")
    pendientes=()
    for f in "${lote[@]}"; do leido[$f]=1; done
    while IFS=: read -r archivo linea texto; do
        t=${texto%$'\r'}
        # Comments are blanks to the compiler: those within the line, and the end
        # of one opened on a line above.
        while [[ $t =~ ^(.*)/\*([^*]|\*+[^*/])*\*+/(.*)$ ]]; do t="${BASH_REMATCH[1]} ${BASH_REMATCH[3]}"; done
        [[ $t =~ ^[^#]*\*/(.*)$ ]] && t=${BASH_REMATCH[1]}
        [[ $t =~ ^[[:space:]]*#[[:space:]]*(include_next|include|import)([^[:alnum:]_].*)?$ ]] || continue
        resto=${BASH_REMATCH[2]}
        if [[ $resto =~ ^[[:space:]]*\"([^\"]*)\"[[:space:]]*(//.*)?$ ]]; then forma=q
        elif [[ $resto =~ ^[[:space:]]*\<([^\>]*)\>[[:space:]]*(//.*)?$ ]]; then forma=a
        else
            echo "$archivo:$linea: the included name is not written out (\"...\" or <...>), so it has no place:$texto"
            falla=1
            continue
        fi
        nombre=${BASH_REMATCH[1]}
        if [[ $archivo == */* ]]; then carpeta=${archivo%/*}; else carpeta=.; fi
        Resuelve "$nombre" $forma "$carpeta"
        [ -n "$hallada" ] || continue   # not a file of src/ (the system's, a library's)
        Capa "$archivo"; propia=$capa
        Capa "$hallada"; incluida=$capa
        if [ "${rango[$incluida]}" -gt "${rango[$propia]}" ]; then
            echo "$archivo:$linea: $propia reaches up to $incluida ($hallada):$texto"
            falla=1
        fi
        if [ -z "${leido[$hallada]+x}" ]; then
            leido[$hallada]=1
            pendientes+=("$hallada")
        fi
    done < <(grep -nHE '#.*(include|import)' -- "${lote[@]}" | sort -t: -k1,1 -k2,2n)
done

exit $falla
