# Shared by the start and test commands: install what is missing, configure and build.
set -euo pipefail

ROBIK_SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ROBIK_BUILD_DIR=${ROBIK_BUILD_DIR:-$ROBIK_SOURCE_DIR/build}
ROBIK_JOBS=${ROBIK_JOBS:-$(nproc 2>/dev/null || echo 2)}

ROBIK_PACKAGES=(
  cmake g++ make
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins qt6-l10n-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  shared-mime-info desktop-file-utils fonts-dejavu-core
)
# Only the test command needs these: the format check, and clang with libFuzzer's runtime
# (libclang_rt.fuzzer comes in libclang-rt-14-dev) for the fuzz targets.
ROBIK_CHECK_PACKAGES=(clang libclang-rt-14-dev clang-format dpkg-dev file)
# The screen-reader check over AT-SPI: a D-Bus session, the AT-SPI bus, Xvfb and pyatspi.
ROBIK_CHECK_PACKAGES+=(at-spi2-core dbus python3-pyatspi xvfb)

robik_install_missing() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

robik_configure() {
  local build_dir=$1
  shift
  cmake -S "$ROBIK_SOURCE_DIR" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# robik_compile build_dir [target ...]: under make's job server (the test command runs its build
# folders side by side) the build takes its slots from there instead of its own -j.
robik_compile() {
  local build_dir=$1
  shift
  local jobs=(-j "$ROBIK_JOBS")
  [[ ${MAKEFLAGS:-} == *jobserver* ]] && jobs=()
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$build_dir" "${jobs[@]}" "${targets[@]}"
}

robik_build() {
  robik_configure "$@"
  robik_compile "$1"
}

# The C++ sources and headers of the tree: the committed ones in a git checkout, otherwise every
# one outside the build folders. One path a line, relative to the source folder.
robik_source_files() {
  if git -C "$ROBIK_SOURCE_DIR" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$ROBIK_SOURCE_DIR" ls-files -- '*.cpp' '*.h'
  else
    (cd "$ROBIK_SOURCE_DIR" &&
      find . \( -path './build*' -o -path './.git' \) -prune -o \( -name '*.cpp' -o -name '*.h' \) \
        -type f -print | sed 's|^\./||' | sort)
  fi
}
