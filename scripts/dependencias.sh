#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests use,
# only those that are missing. Sourced by run.sh and test.sh.
set -euo pipefail

ORVA_PAQUETES=(
  cmake g++ make pkg-config lld
  qt6-base-dev libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  libreadstat-dev pspp
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev openssl
  libxlsxwriter-dev libzip-dev libisal-dev zlib1g-dev libpugixml-dev libfreexl-dev python3-openpyxl python3-xlwt
  libreoffice-calc-nogui
  time locales
)

instala_faltantes() {
  local faltan=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
  done
  if [ ${#faltan[@]} -eq 0 ]; then return 0; fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Instalando: ${faltan[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${faltan[@]}"
}

instala_faltantes "${ORVA_PAQUETES[@]}"
