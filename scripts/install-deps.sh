#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test. Safe to run again.
set -euo pipefail
packages=(
  build-essential cmake pkg-config git
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev zlib1g-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libnotify-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev libgif-dev
  fonts-dejavu-core fonts-wqy-microhei
  librsvg2-bin
  help2man lintian
  clang-14 libclang-rt-14-dev libfuzzer-14-dev
  libcurl4-openssl-dev libcpp-httplib-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
