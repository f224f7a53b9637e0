#!/usr/bin/env bash
# The whole 10 by 20 table against PSPP CROSSTABS on the same data file, whole
# process against whole process: for each size it generates the project once
# (bench_tabla_completa does), then runs pairs of PSPP (DATA LIST FIXED over the
# project's data file, only the columns the table needs) and our program
# (proceso_tabla_orva: open the project, run the table line, count, write the
# table text with the counts, AVH 1), the order alternating from one pair to the next, and the plain
# loop over the same file (proceso_bucle_plano, the limit), unweighted and
# weighted by the record weight (PONDERA @W against PSPP's WEIGHT BY of the same
# four bytes). It checks that the three programs count the same table and prints
# the medians, PSPP / ours, ours / loop, the peak memory per case and the load.
#
#   bench/tabla_contra_pspp.sh [build folder] [pairs]
# Sizes: ORVA_TAMANOS="casos:columnas ..." (default "1000000:300 4000000:300 1000000:3000").
# The data stay in ${ORVA_BENCH_DATOS:-$HOME/.cache/orva-bench} for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
VECES=${2:-5}
GENERA="$BUILD/bench/bench_tabla_completa"
ORVA="$BUILD/bench/proceso_tabla_orva"
BUCLE="$BUILD/bench/proceso_bucle_plano"
DATOS=${ORVA_BENCH_DATOS:-$HOME/.cache/orva-bench}
TAMANOS=${ORVA_TAMANOS:-"1000000:300 4000000:300 1000000:3000"}
PY=/usr/bin/python3
for p in "$GENERA" "$ORVA" "$BUCLE"; do
  [ -x "$p" ] || { echo "Falta $p: compile antes con -DORVA_BUILD_BENCH=ON (cmake --build $BUILD)"; exit 1; }
done
command -v pspp >/dev/null || { echo "Falta pspp (scripts/dependencias.sh lo instala)"; exit 1; }
TRABAJO=$(mktemp -d)
trap 'rm -rf "$TRABAJO"' EXIT

# Seconds and peak kilobytes of one whole process, appended to a file.
# time(1) gives hundredths of a second; the clock around it gives the
# milliseconds that the smaller sizes need.
mide() {
  local salida=$1; shift
  local antes despues
  antes=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$TRABAJO/t" "$@" >"$TRABAJO/salida" 2>&1 || { cat "$TRABAJO/salida"; exit 1; }
  despues=$(date +%s%N)
  echo "$(awk -v n=$((despues - antes)) 'BEGIN { printf "%.4f", n / 1e9 }') $(cat "$TRABAJO/t")" >>"$salida"
}

# The 10 by 20 counts of each program's output, to 2 decimals, must be the same.
compara() {
  "$PY" - "$TRABAJO/pspp.csv" "$TRABAJO/orva.txt" "$TRABAJO/bucle.txt" <<'EOF'
import csv, sys
def numero(t):
    t = t.strip().replace(",", "")
    return float(t) if t not in ("", "-") else 0.0
# PSPP: the rows "y,<y>,Count,<x=0>,<x=1>..<x=9>,<total>" (the first column of a row may be blank).
pspp = {}
filas = list(csv.reader(open(sys.argv[1], encoding="utf-8")))
i = next(k for k, f in enumerate(filas) if f and f[0].startswith("Table: y × x"))
xs = [int(v) for v in filas[i + 2][3:-1]]
for f in filas[i + 3:]:
    if not f or f[0].startswith("Total") or f[0].startswith("Table"): break
    y = int(f[1])
    for x, v in zip(xs, f[3:-1]): pspp[(10 if x == 0 else x, y)] = round(numero(v), 2)
bucle = {}
for y, linea in enumerate(open(sys.argv[3]), 1):
    for x, v in enumerate(linea.split("\t"), 1): bucle[(x, y)] = round(float(v), 2)
# Ours (AVH 1: the counts, whole numbers): the rows of the 20 categories, after
# the label the base column, then the 10 columns.
orva = {}
for linea in open(sys.argv[2], encoding="cp1252"):
    c = linea.rstrip("\n").split("\t")
    if len(c) > 12 and c[1].startswith("Grupo "):
        y = int(c[1].split()[1])
        for x, v in enumerate(c[3:13], 1): orva[(x, y)] = numero(v)
# The loop and PSPP print two decimals; ours rounds to whole numbers.
malos = [k for k in bucle if abs(bucle[k] - pspp.get(k, -1)) > 0.006 or abs(bucle[k] - orva.get(k, -1)) > 0.506]
if malos or len(orva) != 200 or len(pspp) != 200:
    k = malos[0] if malos else None
    print(f"DISTINTOS: {len(malos)} celdas, {len(orva)} de ORVA, {len(pspp)} de PSPP; p.ej. {k}: "
          f"bucle {bucle.get(k)} PSPP {pspp.get(k)} ORVA {orva.get(k)}")
    sys.exit(1)
EOF
}

# median of the first column; max of the second
resume() {
  "$PY" - "$1" <<'EOF'
import statistics, sys
filas = [l.split() for l in open(sys.argv[1]) if l.strip()]
print(f"{statistics.median(float(f[0]) for f in filas):.3f} {max(int(f[1]) for f in filas)}")
EOF
}

echo "Carga antes: $(uptime)"
printf "%-16s %-10s %10s %10s %10s %10s %10s %12s %12s\n" "casos x cols" "tabla" "ORVA med" "PSPP med" "bucle med" \
  "PSPP/ORVA" "ORVA/bucle" "ORVA B/caso" "PSPP B/caso"
for t in $TAMANOS; do
  casos=${t%%:*}; columnas=${t##*:}; largo=$((columnas + 4))
  export ORVA_BENCH_CASOS=$casos ORVA_BENCH_COLUMNAS=$columnas
  carpeta="$DATOS/tabla-$casos-$columnas"
  export ORVA_BENCH_CARPETA="$carpeta"
  # Generates the data when missing (outside any timing).
  "$GENERA" --benchmark_filter='BM_BucleSimple/0/' >/dev/null 2>&1
  for ponderada in 0 1; do
    if [ "$ponderada" = 1 ]; then
      # The record weight: its first four bytes, a little-endian 4-byte real.
      campos="w 1-4 (RB) x 5-5 y 6-7"; peso="WEIGHT BY w."; linea="T,XN 1,YN 2,PONDERA @W,AVH 1"
    else
      campos="x 5-5 y 6-7"; peso=""; linea="T,XN 1,YN 2,AVH 1"
    fi
    cat >"$TRABAJO/tabla.sps" <<EOF
SET RRB=ISL.
FILE HANDLE datos /NAME='$carpeta/BENCHD.QDX' /MODE=IMAGE /LRECL=$largo.
DATA LIST FILE=datos FIXED /$campos.
$peso
CROSSTABS /TABLES=y BY x.
EOF
    : >"$TRABAJO/pspp"; : >"$TRABAJO/orva"; : >"$TRABAJO/bucle"
    for vez in $(seq "$VECES"); do
      corre_pspp() { mide "$TRABAJO/pspp" pspp -O format=csv -o "$TRABAJO/pspp.csv" "$TRABAJO/tabla.sps"; }
      corre_orva() { mide "$TRABAJO/orva" "$ORVA" "$carpeta" BENCH "$linea" "$TRABAJO/orva.txt"; }
      if [ $((vez % 2)) = 1 ]; then corre_pspp; corre_orva; else corre_orva; corre_pspp; fi
      mide "$TRABAJO/bucle" "$BUCLE" "$carpeta/BENCHD.QDX" "$largo" "$ponderada" "$TRABAJO/bucle.txt"
    done
    compara
    read -r omed orss < <(resume "$TRABAJO/orva")
    read -r pmed prss < <(resume "$TRABAJO/pspp")
    read -r bmed _ < <(resume "$TRABAJO/bucle")
    "$PY" -c "
import sys
casos, omed, pmed, bmed, orss, prss = int(sys.argv[1]), *map(float, sys.argv[2:7])
print(f'{sys.argv[7]:<16} {sys.argv[8]:<10} {omed:10.3f} {pmed:10.3f} {bmed:10.3f} {pmed/omed:10.1f} {omed/bmed:10.2f} {orss*1024/casos:12.1f} {prss*1024/casos:12.1f}')
" "$casos" "$omed" "$pmed" "$bmed" "$orss" "$prss" "$casos x $columnas" \
      "$([ "$ponderada" = 1 ] && echo ponderada || echo simple)"
  done
done
echo "Carga después: $(uptime)"
