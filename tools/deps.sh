#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config
  # a linker several times quicker than GNU ld (the build falls back to lld or ld without it)
  mold
  qt6-base-dev libxerces-c-dev libpng-dev zlib1g-dev uuid-dev
  libboost-dev libboost-system-dev libboost-thread-dev libboost-chrono-dev
  libboost-serialization-dev libboost-iostreams-dev libboost-date-time-dev
  qtkeychain-qt6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the operator session on a real X server, and a comma-decimal locale
  xvfb xdotool openbox x11-utils imagemagick locales python3
  # the libFuzzer build of docs/fuzzing.md
  clang
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
