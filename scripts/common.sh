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

# Installs the Debian packages of the named lists in scripts/ that are
# missing; without names, of all three: packages-run.txt (what the programs
# run with), packages-build.txt (what they are built with) and packages.txt
# (what only the tests need).
install_packages() {
  local wanted missing=() lists=("$@")
  [ ${#lists[@]} -gt 0 ] || lists=(packages-run.txt packages-build.txt packages.txt)
  wanted=$(cd "$ROOT/scripts" && cat "${lists[@]}" | grep -v '^#' | grep -v '^$')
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

# The build folder of scripts/test.sh and scripts/repeat_tests.sh: ORV_TEST_BUILD
# when set, else build/release-tests for the optimised build
# (ORV_TEST_OPTIMISED=1), else build/test for the sanitizer build.
test_build_folder() {
  if [ -n "${ORV_TEST_BUILD:-}" ]; then
    # Absolute: the tests run in folders of their own, and the journeys'
    # command record is written to a path under this one.
    realpath -m "$ORV_TEST_BUILD"
  elif [ "${ORV_TEST_OPTIMISED:-0}" = 1 ]; then
    echo "$ROOT/build/release-tests"
  else
    echo "$ROOT/build/test"
  fi
}

# Tests switch to a comma-decimal locale to prove that files and fields do not
# follow the process locale; make sure one exists (the tests fail without
# it). A Japanese user's locale is made too where it can be; the tests that
# would use it leave it out when it is missing.
ensure_test_locale() {
  local name
  for name in de_DE ja_JP; do
    if locale -a 2>/dev/null | grep -qi "^$name\.utf-\?8\$"; then continue; fi
    if [ "$(id -u)" -eq 0 ] && command -v localedef >/dev/null; then
      log "generating the $name.UTF-8 locale for the tests"
      localedef -i "$name" -f UTF-8 "$name.UTF-8" || log "could not generate $name.UTF-8"
    fi
  done
}

# Sanitizer reports name each frame's function and line through the
# symbolizer of the compiler that built them.
use_symbolizer() {
  local symbolizer
  for symbolizer in llvm-symbolizer llvm-symbolizer-14; do
    if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && command -v "$symbolizer" >/dev/null; then
      export ASAN_SYMBOLIZER_PATH="$(command -v "$symbolizer")"
    fi
  done
}

# display_answers :N: whether the X server of display :N takes connections.
# xdpyinfo (x11-utils) asks the server itself; without it the socket the
# server makes once it listens is taken as the answer.
display_answers() {
  local display="$1"
  if command -v xdpyinfo >/dev/null; then
    xdpyinfo -display "$display" >/dev/null 2>&1
  else
    [ -S "/tmp/.X11-unix/X${display#:}" ]
  fi
}

# launch_xvfb FIRST LAST: starts Xvfb on the first free display number of
# FIRST..LAST and waits until it answers; LAUNCHED_DISPLAY is its display
# (":N") and LAUNCHED_PID its process. A server that has not answered within
# ORV_XVFB_WAIT seconds (10) is stopped and the script fails: tests started
# before the server listens fail at random, or skip what they should check.
# A server that exits at once lost its number to another run starting at the
# same moment; the next number is tried.
LAUNCHED_DISPLAY=""
LAUNCHED_PID=""
launch_xvfb() {
  local first="$1" last="$2" limit="${ORV_XVFB_WAIT:-10}" display xvfb_log deadline pid
  command -v Xvfb >/dev/null || fail "Xvfb is missing (Debian package xvfb)"
  xvfb_log="$(mktemp)"
  for display in $(seq "$first" "$last"); do
    { [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; } && continue
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$xvfb_log" 2>&1 &
    pid=$!
    deadline=$(( $(date +%s) + limit ))
    while kill -0 "$pid" 2>/dev/null; do
      if display_answers ":$display"; then
        LAUNCHED_DISPLAY=":$display"
        LAUNCHED_PID=$pid
        log "Xvfb answers on :$display"
        rm -f "$xvfb_log"
        return 0
      fi
      if [ "$(date +%s)" -ge "$deadline" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        cat "$xvfb_log" >&2
        rm -f "$xvfb_log"
        fail "Xvfb on :$display did not answer within $limit s"
      fi
      sleep 0.1
    done
    wait "$pid" 2>/dev/null || true
  done
  cat "$xvfb_log" >&2
  rm -f "$xvfb_log"
  fail "no Xvfb could start on a free display of :$first-:$last"
}

# start_xvfb FIRST LAST: an X server (launch_xvfb) for the tests and
# benchmarks that need one; exports ORV_GL_DISPLAY, the display they use.
# XVFB_PID is its process, for stop_xvfb.
XVFB_PID=""
start_xvfb() {
  launch_xvfb "$1" "$2"
  XVFB_PID=$LAUNCHED_PID
  export ORV_GL_DISPLAY=$LAUNCHED_DISPLAY
}

# stop_xvfb: stops the server start_xvfb started, if any.
stop_xvfb() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
}

# wm_manages :N: whether a window manager manages the screen of display :N:
# one that follows the desktop conventions names its check window on the
# root window once it has taken the screen.
wm_manages() {
  xprop -display "$1" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# start_xvfb_with_wm FIRST LAST: a second X server (launch_xvfb) with a
# window manager (openbox, in its default configuration) managing it, for
# the tests of what only a window manager shows: the stacking it decides,
# the frames it adds, the focus it gives a new window. Exports
# ORV_WM_DISPLAY, the display those tests use (orv_under_window_manager in
# cmake/Orvane.cmake). Waits until the window manager has taken the screen,
# at most ORV_WM_WAIT seconds (10): a test started before that sees no
# window manager. WM_XVFB_PID and WM_PID are the processes, for
# stop_xvfb_with_wm.
WM_XVFB_PID=""
WM_PID=""
start_xvfb_with_wm() {
  local limit="${ORV_WM_WAIT:-10}" deadline wm_log
  command -v openbox >/dev/null || fail "openbox is missing (Debian package openbox)"
  command -v xprop >/dev/null || fail "xprop is missing (Debian package x11-utils)"
  launch_xvfb "$1" "$2"
  WM_XVFB_PID=$LAUNCHED_PID
  wm_log="$(mktemp)"
  # The system's configuration, not the user's: the tests see the same
  # window manager on every machine.
  DISPLAY=$LAUNCHED_DISPLAY openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml \
    >"$wm_log" 2>&1 &
  WM_PID=$!
  deadline=$(( $(date +%s) + limit ))
  until wm_manages "$LAUNCHED_DISPLAY"; do
    if ! kill -0 "$WM_PID" 2>/dev/null || [ "$(date +%s)" -ge "$deadline" ]; then
      cat "$wm_log" >&2
      rm -f "$wm_log"
      stop_xvfb_with_wm
      fail "openbox did not take the screen of $LAUNCHED_DISPLAY within $limit s"
    fi
    sleep 0.1
  done
  rm -f "$wm_log"
  export ORV_WM_DISPLAY=$LAUNCHED_DISPLAY
  log "openbox manages $ORV_WM_DISPLAY"
}

# stop_xvfb_with_wm: stops the window manager and the server
# start_xvfb_with_wm started, if any.
stop_xvfb_with_wm() {
  local pid
  for pid in "$WM_PID" "$WM_XVFB_PID"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  WM_PID=""
  WM_XVFB_PID=""
}
