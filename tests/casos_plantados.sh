# The cases of a self-test of a check of the tree (capas_prueba.sh,
# homonimos_prueba.sh), sourced by it: each case plants files in a fresh copy of
# $trabajo/base and runs the check on that copy's src/. The test sets `trabajo`
# and `comprobacion` (the check's name, for the messages) and defines
# `Comprueba <src folder>`, which runs the check and returns its exit code.

malos=0
n=0
# Caso pasa|falla NAME [FILE TEXT]...: plants each FILE (relative to src/) with
# TEXT, where @SRC@ stands for the copy's src/; a failure must exit 1 printing NAME.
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
    salida=$(Comprueba "$aqui/src" 2>&1)
    rc=$?
    if [ "$espera" = pasa ] && [ $rc -ne 0 ]; then
        echo "case $n ($nombre): $comprobacion failed on a tree it must pass:"
        echo "$salida"
        malos=$((malos + 1))
    elif [ "$espera" = falla ] && { [ $rc -ne 1 ] || ! grep -qF -- "$nombre" <<< "$salida"; }; then
        echo "case $n ($nombre): $comprobacion did not fail naming it (exit $rc):"
        echo "$salida"
        malos=$((malos + 1))
    fi
}

# The end of the self-test: fails naming how many cases went wrong, else removes the work folder.
Termina() {
    if [ $malos -ne 0 ]; then
        echo "$malos of $n cases wrong"
        exit 1
    fi
    rm -rf "$trabajo"
    echo "$n cases"
    exit 0
}
