#!/usr/bin/env bash
# Installs the Debian packages Tessaly needs to build, test and run.
# Checks first: on a machine that has everything it installs nothing.
# As a non-root user it prints the one apt-get line to run instead.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libfontconfig-dev libpugixml-dev libcairo2-dev librsvg2-dev libglib2.0-dev libpng-dev zlib1g-dev libx11-dev poppler-utils
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-crosextra-carlito
  desktop-file-utils appstream python3
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "Tessaly needs Debian packages that are missing. Run as root, then try again:" >&2
  echo "  sudo $line" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive $line
