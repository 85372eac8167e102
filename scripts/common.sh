# Shared by the build, run, test and benchmark scripts. Source it.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The compiler launcher (cmake/Orvane.cmake) sets ccache's sloppiness and
# base folder; the cache's place and size are set here.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# Sanitizer objects are large: a small cache evicts what CI needs next.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"

log() { printf '==> %s\n' "$*"; }
fail() { printf 'ERROR: %s\n' "$*" >&2; exit 1; }

# Installs the Debian packages of scripts/packages.txt that are missing.
install_packages() {
  local wanted missing=()
  wanted=$(grep -v '^#' "$ROOT/scripts/packages.txt" | grep -v '^$')
  for pkg in $wanted; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
      || missing+=("$pkg")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    log "all packages present"
    return
  fi
  [ "$(id -u)" -eq 0 ] || fail "missing packages (${missing[*]}); run as root or install them"
  log "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q || fail "apt-get update failed"
  apt-get install -y -q --no-install-recommends "${missing[@]}" \
    || fail "apt-get install failed for: ${missing[*]}"
}

# configure_build DIR [cmake options...]
configure_build() {
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1 \
    || { cat "$dir.configure.log" >&2; fail "cmake configure failed in $dir"; }
}

# build DIR [targets...]: builds and prints the wall time.
build() {
  local dir="$1"; shift
  local start end
  start=$(date +%s)
  ninja -C "$dir" "$@" || fail "build failed in $dir"
  end=$(date +%s)
  log "build wall time: $((end - start)) s ($dir)"
}

# Tests switch to a comma-decimal locale to prove that files and fields do not
# follow the process locale; make sure one exists.
ensure_test_locale() {
  if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then return; fi
  if [ "$(id -u)" -eq 0 ] && command -v localedef >/dev/null; then
    log "generating the de_DE.UTF-8 locale for the tests"
    localedef -i de_DE -f UTF-8 de_DE.UTF-8 || log "could not generate de_DE.UTF-8"
  fi
}
