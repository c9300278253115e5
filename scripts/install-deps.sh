#!/usr/bin/env bash
# Installs the Debian packages the project needs; does nothing when they are all present.
set -euo pipefail
packages=(g++ cmake ninja-build googletest libgtest-dev clang libclang-rt-14-dev
          glulxe qt6-base-dev libqscintilla2-qt6-dev libgl-dev xvfb xauth
          adwaita-icon-theme qt6-translations-l10n libqscintilla2-qt6-l10n
          dpkg-dev lintian desktop-file-utils appstream shared-mime-info man-db chromium
          libgraphviz-dev libhunspell-dev hunspell-es qt6-webengine-dev inform6-compiler
          debhelper build-essential pkgconf iproute2 emscripten zlib1g-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The web player's build and tests: node and npm from Debian, unless a node with its own npm is
# already there (Debian's npm package would fight it).
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
