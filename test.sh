#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest
# (the window tests on Qt's offscreen platform).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencias.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 600
