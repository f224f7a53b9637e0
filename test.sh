#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest
# (the window tests on Qt's offscreen platform).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencias.sh
# Line tables are all a failing test's report needs: compiling and linking full
# debug information would take a good part of the run on a small machine.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 1800
