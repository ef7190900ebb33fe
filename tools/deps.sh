#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and plays with, when any is missing.
# Sourced by ./test and ./play.

BEDTIME_PACKAGES=(
  cmake g++ pkg-config ninja-build
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libmpg123-dev
  fonts-dejavu-core libpugixml-dev nlohmann-json3-dev libbox2d-dev zlib1g-dev libtiff-dev
  libgtest-dev libgmock-dev libbenchmark-dev libopencv-imgproc-dev
  libgl1-mesa-dri libegl-mesa0
  lame espeak-ng
)

bedtime_missing_packages() {
  local missing=()
  local p
  for p in "${BEDTIME_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]}"
}

bedtime_install_deps() {
  local missing
  missing=$(bedtime_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    return 1
  fi
  echo "Installing: $missing"
  apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null || return 1
}
