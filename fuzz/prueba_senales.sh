#!/usr/bin/env bash
# The driver's run folder is made under the build folder, and goes on every signal
# that would end the run and can be caught: the stand-in fuzzer waits on its input
# "espera" once it has said where its folder is, and is sent each signal in turn.
# An input is saved only for the signals of a fault (and the alarm of a slow one).
# Usage: prueba_senales.sh <stand-in fuzzer> <work folder> <build folder>
set -uo pipefail
programa="${1:?usage: prueba_senales.sh <fuzzer> <work folder> <build folder>}"
trabajo="${2:?usage: prueba_senales.sh <fuzzer> <work folder> <build folder>}"
[[ $programa == /* ]] || programa=$PWD/$programa   # each run starts in a folder of its own
construccion=$(cd "${3:?usage: prueba_senales.sh <fuzzer> <work folder> <build folder>}" && pwd -P) || exit 2
rm -rf "$trabajo"
mkdir -p "$trabajo" || exit 2

# Those whose default is to end the process; KILL and STOP cannot be caught.
senales=()
for n in $(seq 1 64); do
    s=$(kill -l "$n" 2>/dev/null) && [ -n "$s" ] || continue   # bash names neither 32 nor 33: glibc keeps them
    case $s in KILL | STOP | CHLD | CONT | URG | WINCH | TSTP | TTIN | TTOU) continue ;; esac
    senales+=("$s")
done

malas=0
Mal() { echo "SIG$s: $*"; malas=$((malas + 1)); }

for s in "${senales[@]}"; do
    aqui=$trabajo/$s
    mkdir -p "$aqui"
    printf espera > "$aqui/entrada"
    mkfifo "$aqui/salida"
    # Every signal at its default: a script's background job ignores SIGINT and
    # SIGQUIT, and the driver leaves an ignored signal ignored.
    (cd "$aqui" && exec env --default-signal "$programa" entrada) 2>"$aqui/salida" >/dev/null &
    pid=$!
    exec 3<"$aqui/salida"
    # The stand-in says where its folder is, then waits; EOF if it ended first.
    carpeta=
    while IFS= read -r linea <&3; do
        if [[ $linea == "carpeta: "* ]]; then carpeta=${linea#carpeta: }; break; fi
    done
    if [ -z "$carpeta" ]; then
        exec 3<&-
        wait "$pid"
        Mal "the stand-in ended (exit $?) before it said where its folder is"
        continue
    fi
    [[ $carpeta == "$construccion"/* ]] || Mal "the run's folder $carpeta is not under the build folder $construccion"

    kill -s "$s" "$pid"
    cat <&3 > "$aqui/errores" &   # what it reports, so that it never waits on a full pipe
    exec 3<&-
    # Polls counted, not timed: the limit is only for a run that does not end. The
    # shell's own word on how its job ended is not wanted.
    {
        for ((i = 0; i < 15000; i++)); do
            kill -0 "$pid" || break
            sleep 0.02
        done
        if kill -0 "$pid"; then
            kill -KILL "$pid"
            Mal "the run did not end"
        fi
        wait "$pid"
        salida=$?
        wait
    } 2>/dev/null
    [ $salida -ne 0 ] || Mal "the run ended with 0"
    if [ -e "$carpeta" ]; then
        Mal "the run's folder $carpeta was left: $(cat "$aqui/errores")"
        rm -rf "$carpeta"
    fi
    case $s in
        ABRT | ALRM | ILL | TRAP | SYS | SEGV | BUS | FPE)
            [ -e "$aqui/fallo-$(basename "$programa")" ] || Mal "the input of a fault was not saved" ;;
        *)
            [ ! -e "$aqui/fallo-$(basename "$programa")" ] || Mal "an input was saved, though it was ended from outside" ;;
    esac
done

if [ $malas -ne 0 ]; then
    echo "$malas faults over ${#senales[@]} signals"
    exit 1
fi
rm -rf "$trabajo"
echo "${#senales[@]} signals: ${senales[*]}"
