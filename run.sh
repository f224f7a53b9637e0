#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the program
# (under Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencias.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DORVA_BUILD_TESTS=OFF -DORVA_BUILD_BENCH=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target orvawin
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Sin pantalla: el programa corre dentro de un Xvfb invisible y este terminal espera; para verlo, ejecútelo en una sesión gráfica (DISPLAY definido); para detenerlo, pulse Ctrl+C." >&2
  exec xvfb-run -a -s "-screen 0 1600x1000x24" ./build-release/orvawin "$@"
fi
exec ./build-release/orvawin "$@"
