#!/usr/bin/env bash
# Fails when a header outside a qt/ folder includes a Qt header: the cores
# build and test without any window. The journeys drive the real window, so
# all of journeys/ is Qt's.
root="${1:-.}"
cd "$root" || exit 2
bad=$(git ls-files -co --exclude-standard -- '*.h' '*.hpp' 2>/dev/null \
        | grep -v '/qt/' | grep -v '^build' | grep -v '^journeys/' \
        | xargs -r grep -lE '^\s*#\s*include\s*[<"]Q' || true)
if [ -n "$bad" ]; then
  echo "Qt included by core headers:"; echo "$bad"; exit 1
fi
echo "core headers are free of Qt"
