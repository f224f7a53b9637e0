#!/usr/bin/env bash
# Layers reach only down: the folders of src/ stand in one order, lowest first,
# and a file includes only its own folder and the folders below it. Fails, naming
# each line, on an include that reaches up (so two folders never include each
# other, nor do three round a circle) and on a folder the order does not place.
# Usage: capas.sh <src folder>
set -uo pipefail
src="${1:?usage: capas.sh <src folder>}"
cd "$src" || exit 2

# Lowest first; the README's layout tells the same order. main.cpp stands above all.
orden=(platform sesion records syntax project widgets edition tables
       builder output exports cleaning imports network structure_editor dataeditor
       mainwindow)

declare -A rango
for i in "${!orden[@]}"; do rango[${orden[$i]}]=$i; done
rango[.]=${#orden[@]}

falla=0
for d in */; do
    d=${d%/}
    if [ -z "${rango[$d]+x}" ]; then
        echo "src/$d/ has no place in the order of the layers (tests/capas.sh)"
        falla=1
    fi
done
[ $falla -eq 0 ] || exit 1

# Every include of a folder of src/: file, line, included folder.
while IFS=: read -r archivo linea texto; do
    archivo=${archivo#./}
    [[ $texto =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^/\"]+)/ ]] || continue
    incluida=${BASH_REMATCH[1]}
    [ -n "${rango[$incluida]+x}" ] || continue   # not a folder of src/ (a test's own header ...)
    if [[ $archivo == */* ]]; then propia=${archivo%%/*}; else propia=.; fi
    if [ "${rango[$incluida]}" -gt "${rango[$propia]}" ]; then
        echo "$archivo:$linea: $propia/ reaches up to $incluida/:$texto"
        falla=1
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' . | sort)

exit $falla
