#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Kalvo needs.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libqt6opengl6-dev libgl-dev
  libsqlite3-dev
  libxml2-dev libxmlsec1-dev libxmlsec1-openssl xmlsec1 libxml2-utils
  libssl-dev libcurl4-openssl-dev libargon2-dev
  libgtest-dev libgmock-dev
  postgresql-15 postgresql-client-15
  locales
  poppler-utils zbar-tools
  qt6-translations-l10n
  libofx-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Brazilian locale for the tests that run under pt_BR conditions.
if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf8$'; then
  if [ -f /etc/locale.gen ]; then
    $SUDO sed -i 's/^# *pt_BR.UTF-8 UTF-8/pt_BR.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^pt_BR.UTF-8 UTF-8' /etc/locale.gen || echo 'pt_BR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null || true
  fi
fi
echo "Dependencies are in place."
