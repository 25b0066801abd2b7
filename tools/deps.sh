#!/bin/bash
# Shared by tools/play and tools/test: the Debian packages Sky Sums needs, installed when missing,
# and the build settings both scripts use. Source it; do not run it.

# To build and run the game.
SKYSUMS_BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libbox2d-dev nlohmann-json3-dev
  fonts-sil-andika fonts-dejavu-core
)
# To build the Debian package (tools/package): the icons, the man page, CPack's library scan.
SKYSUMS_PACKAGE_PACKAGES=(
  dpkg-dev file librsvg2-bin help2man
)
# To build and run the tests and benchmarks, the asset tools, the window tests, and the package
# with the validators of its desktop entry, metadata and contents; clang for the second
# compiler, the sanitizer build and the fuzz targets.
SKYSUMS_TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  espeak-ng sox libsox-fmt-all vorbis-tools opus-tools
  xvfb xdotool imagemagick x11-utils
  "${SKYSUMS_PACKAGE_PACKAGES[@]}" desktop-file-utils appstream lintian man-db
)

skysums_say() { printf '%s\n' "$*" >&2; }

skysums_missing_packages() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$p"
    fi
  done
}

# Runs a command as root: directly when we are root, else through sudo.
skysums_as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    skysums_say "Installing packages needs root, and sudo is not installed: run as root, or install: $*"
    return 1
  fi
}

skysums_package_lists_empty() {
  ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null
}

# Installs whichever of the given packages are missing.
skysums_install_packages() {
  local missing
  mapfile -t missing < <(skysums_missing_packages "$@")
  [ "${#missing[@]}" -eq 0 ] && return 0
  skysums_say "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if skysums_package_lists_empty; then
    skysums_as_root apt-get update || return 1
  fi
  if ! skysums_as_root apt-get install -y --no-install-recommends "${missing[@]}"; then
    # Stale package lists are the usual cause: refresh them once and try again.
    skysums_as_root apt-get update && skysums_as_root apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# Parallel jobs: one per core, but no more than the free memory allows (about 2 GiB a compiler).
# SKYSUMS_JOBS overrides the count (on a machine shared with others).
skysums_jobs() {
  if [ -n "${SKYSUMS_JOBS:-}" ]; then
    echo "$SKYSUMS_JOBS"
    return
  fi
  local cores memory_kib by_memory
  cores=$(nproc 2>/dev/null || echo 1)
  memory_kib=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null)
  by_memory=$(( ${memory_kib:-2097152} / 2097152 ))
  [ "$by_memory" -lt 1 ] && by_memory=1
  [ "$by_memory" -lt "$cores" ] && cores=$by_memory
  echo "$cores"
}

# Configures (once) and builds a build folder: skysums_build DIR TARGET [cmake options...].
skysums_build() {
  local dir=$1 target=$2
  shift 2
  local generator=()
  if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
  fi
  cmake -S "$SKYSUMS_ROOT" -B "$dir" "${generator[@]}" "$@" || return 1
  cmake --build "$dir" --target "$target" -j "$(skysums_jobs)"
}

SKYSUMS_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
