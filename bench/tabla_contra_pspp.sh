#!/usr/bin/env bash
# The whole 10 by 20 table against PSPP CROSSTABS on the same data file: for
# each size it generates the project once (bench_tabla_completa does), runs
# PSPP (DATA LIST FIXED over the project's data file) and our whole-table
# benchmark (open the project, run the table line, build the table text),
# unweighted and weighted, each several times, and prints the best and median
# times, the ratio PSPP / ours, the plain loop over the same file (the limit)
# and the peak memory per case of each program.
#
#   bench/tabla_contra_pspp.sh [build folder] [runs]
# Sizes: ORVA_TAMANOS="casos:columnas ..." (default "1000000:300 4000000:300 1000000:3000").
# The data stay in ${ORVA_BENCH_DATOS:-$HOME/.cache/orva-bench} for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
VECES=${2:-3}
BENCH="$BUILD/bench/bench_tabla_completa"
DATOS=${ORVA_BENCH_DATOS:-$HOME/.cache/orva-bench}
TAMANOS=${ORVA_TAMANOS:-"1000000:300 4000000:300 1000000:3000"}
PY=/usr/bin/python3
[ -x "$BENCH" ] || { echo "Falta $BENCH: compile antes (cmake --build $BUILD)"; exit 1; }
command -v pspp >/dev/null || { echo "Falta pspp (scripts/dependencias.sh lo instala)"; exit 1; }
TRABAJO=$(mktemp -d)
trap 'rm -rf "$TRABAJO"' EXIT

# Seconds and peak kilobytes of one command, appended to a file.
mide() {
  local salida=$1; shift
  /usr/bin/time -f "%e %M" -o "$TRABAJO/t" "$@" >"$TRABAJO/salida" 2>&1 || { cat "$TRABAJO/salida"; exit 1; }
  cat "$TRABAJO/t" >>"$salida"
}

# best, median of the first column; max of the second
resume() {
  "$PY" - "$1" <<'EOF'
import statistics, sys
filas = [l.split() for l in open(sys.argv[1]) if l.strip()]
t = sorted(float(f[0]) for f in filas)
print(f"{t[0]:.3f} {statistics.median(t):.3f} {max(int(f[1]) for f in filas) if len(filas[0]) > 1 else 0}")
EOF
}

# The time per table of the benchmark's CSV report, in seconds.
segundos() {
  "$PY" - "$1" <<'EOF'
import csv, sys
f = [r for r in csv.reader(open(sys.argv[1])) if r and r[0].startswith("BM_")][-1]
print(float(f[2]) * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[f[4]])
EOF
}

printf "%-16s %-10s %14s %14s %8s %14s %12s %12s\n" "casos x cols" "tabla" "ORVA mejor/med" "PSPP mejor/med" \
  "PSPP/ORVA" "bucle mejor" "ORVA B/caso" "PSPP B/caso"
for t in $TAMANOS; do
  casos=${t%%:*}; columnas=${t##*:}; largo=$((columnas + 4))
  export ORVA_BENCH_CASOS=$casos ORVA_BENCH_COLUMNAS=$columnas
  export ORVA_BENCH_CARPETA="$DATOS/tabla-$casos-$columnas"
  # Generates the data when missing (outside any timing).
  "$BENCH" --benchmark_filter='BM_BucleSimple/0/' >/dev/null 2>&1
  for ponderada in 0 1; do
    peso=""; [ "$ponderada" = 1 ] && peso="WEIGHT BY w."
    cat >"$TRABAJO/tabla.sps" <<EOF
FILE HANDLE datos /NAME='$ORVA_BENCH_CARPETA/BENCHD.QDX' /MODE=IMAGE /LRECL=$largo.
DATA LIST FILE=datos FIXED /x 5-5 y 6-7 w 8-11.
$peso
CROSSTABS /TABLES=y BY x.
EOF
    : >"$TRABAJO/pspp"; : >"$TRABAJO/orva"; : >"$TRABAJO/bucle"
    for _ in $(seq "$VECES"); do
      mide "$TRABAJO/pspp" pspp -O format=csv -o "$TRABAJO/tabla.csv" "$TRABAJO/tabla.sps"
      # One run of the benchmark: its own time per table (three tables) and the peak of the process.
      /usr/bin/time -f "%M" -o "$TRABAJO/rss" "$BENCH" --benchmark_filter="BM_TablaCompleta/$ponderada/" \
        --benchmark_format=csv >"$TRABAJO/csv" 2>/dev/null
      echo "$(segundos "$TRABAJO/csv") $(cat "$TRABAJO/rss")" >>"$TRABAJO/orva"
      "$BENCH" --benchmark_filter="BM_BucleSimple/$ponderada/" --benchmark_format=csv >"$TRABAJO/csv" 2>/dev/null
      segundos "$TRABAJO/csv" >>"$TRABAJO/bucle"
    done
    read -r om omed orss < <(resume "$TRABAJO/orva")
    read -r pm pmed prss < <(resume "$TRABAJO/pspp")
    read -r bm _ _ < <(resume "$TRABAJO/bucle")
    "$PY" -c "
import sys
casos,om,omed,pm,pmed,bm,orss,prss=sys.argv[1:9]
casos=int(casos)
print(f\"{sys.argv[9]:<16} {sys.argv[10]:<10} {float(om):6.3f}/{float(omed):6.3f} {float(pm):6.3f}/{float(pmed):6.3f} {float(pmed)/float(omed):8.1f} {float(bm):14.3f} {int(orss)*1024/casos:12.1f} {int(prss)*1024/casos:12.1f}\")
" "$casos" "$om" "$omed" "$pm" "$pmed" "$bm" "$orss" "$prss" "$casos x $columnas" \
      "$([ "$ponderada" = 1 ] && echo ponderada || echo simple)"
  done
done
