#!/usr/bin/env bash
# Sets up the independent DWG readers the DWG tests compare with: a copy of
# ../shared/dwg/peer inside the build folder with its npm packages installed
# (node and npm come from scripts/packages.txt). Idempotent; exits non-zero
# when the peer cannot be made ready, so the tests needing it fail.
#   scripts/dwg_peer.sh BUILD_DIR
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:?usage: dwg_peer.sh BUILD_DIR}"
SOURCE="$ROOT/../shared/dwg/peer"
TARGET="$BUILD/dwgpeer"
command -v node >/dev/null || { echo "dwg_peer: node is missing (apt-get install nodejs)" >&2; exit 1; }
if ! command -v npm >/dev/null; then
  # Debian's nodejs comes without npm; nodejs builds that bundle it conflict
  # with Debian's npm package, so it is installed only where it is missing.
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends npm >&2 || true
  fi
  command -v npm >/dev/null || { echo "dwg_peer: npm is missing (apt-get install npm)" >&2; exit 1; }
fi
[ -f "$SOURCE/package-lock.json" ] || { echo "dwg_peer: no peer at $SOURCE" >&2; exit 1; }
mkdir -p "$TARGET"
for f in dwgpeer.mjs package.json package-lock.json README.md; do
  [ -f "$SOURCE/$f" ] && install -m 644 "$SOURCE/$f" "$TARGET/$f"
done
# npm ci again only when the lock file changed since the last install.
if ! cmp -s "$TARGET/package-lock.json" "$TARGET/node_modules/.orv-installed-lock" 2>/dev/null; then
  (cd "$TARGET" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$TARGET/package-lock.json" "$TARGET/node_modules/.orv-installed-lock"
fi
echo "dwg_peer: ready in $TARGET"
