#!/usr/bin/env bash
# Layers reach only down: fails, naming each line, on an include of src/ that
# reaches up. Usage: capas.sh <src folder>
set -uo pipefail
src="${1:?usage: capas.sh <src folder>}"
cd "$src" || exit 2

falla=0
# $1: the files to look in; $2: the folders they may not include; $3: why.
prohibe() {
    local archivos="$1" carpetas="$2" motivo="$3" hallado
    # shellcheck disable=SC2086
    hallado=$(grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](\.\./)*($carpetas)/" $archivos 2>/dev/null)
    if [ -n "$hallado" ]; then
        printf '%s:\n%s\n' "$motivo" "$hallado"
        falla=1
    fi
}

fuentes() {  # the sources of the given folders (headers and units)
    find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort
}

funciones="builder|output|dataeditor|cleaning|exports|imports|structure_editor|network"

prohibe "$(fuentes . | grep -v -e '^\./main\.cpp$' -e '^\./mainwindow/')" "mainwindow" \
    "only main.cpp and mainwindow/ include the main window"
prohibe "$(fuentes project syntax tables sesion platform)" "$funciones|mainwindow" \
    "the lower layers include no feature folder"
prohibe "$(fuentes cleaning)" "dataeditor" \
    "cleaning reaches the data editor through a session hook"

exit $falla
