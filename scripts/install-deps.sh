#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing (rsvg-convert draws
# the art atlas from data/art/ and fonts-dosis is the game's font, both at build time; ccache
# keeps compiled files between builds and checkouts).
# As root it runs apt-get; otherwise it prints the one command to run and stops.
# --ci adds what CI needs beyond a player's machine: clang with its sanitizer runtime (CI builds
# with both compilers), a virtual display for the window tests (and xdotool to hide a window), a
# browser that opens the balance lab's report headless, sox, which draws the sound test's
# spectrograms, and Open MPI, under which the lab's run is tested.
# --web adds Emscripten, Node and Chromium, then builds the C libraries the browser build links
# from Debian's source packages (see scripts/web-deps.sh).
set -euo pipefail

packages=(cmake ninja-build g++ make pkg-config
          libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libbox2d-dev libsqlite3-dev
          nlohmann-json3-dev libcli11-dev libfast-float-dev libfmt-dev
          libgtest-dev libgmock-dev libbenchmark-dev librsvg2-bin fonts-dosis ccache)
if [[ "${1:-}" == "--ci" ]]; then
  packages+=(clang libclang-rt-14-dev xvfb xauth xdotool chromium sox openmpi-bin libopenmpi-dev)
fi
if [[ "${1:-}" == "--web" ]]; then
  # g++ builds the atlas layout tool, which runs on this machine during the browser build.
  packages=(cmake ninja-build make g++ nlohmann-json3-dev libcli11-dev libfast-float-dev libfmt-dev
            ccache
            emscripten node-acorn nodejs dpkg-dev chromium python3 brotli
            # The sound test runs a headed browser under Xvfb.
            xvfb xauth)
  # A Node that came with its own npm needs no second one.
  command -v npm > /dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [[ ${#missing[@]} -gt 0 ]]; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages. Run this once, then try again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ "${1:-}" == "--web" ]]; then
  exec bash "$(dirname "$0")/web-deps.sh"
fi
