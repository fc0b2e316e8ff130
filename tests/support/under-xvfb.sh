#!/usr/bin/env bash
# Runs a test program on a virtual X screen of 1366 x 768 (the smallest
# screen the workbench is made for), e.g. to take its windows' pictures.
#   under-xvfb.sh PROGRAM [ARGUMENTS...]
# Ends with 77 (skipped) when Xvfb is not installed.
set -euo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 77; }
# Xvfb picks a free display itself and writes its number once it listens:
# test runs side by side never share (or lose) a screen.
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$number_file"' EXIT
for _ in $(seq 200); do
  [ -s "$number_file" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$number_file" ] || { echo "Xvfb did not tell its display" >&2; exit 1; }
display=":$(head -n1 "$number_file" | tr -d '[:space:]')"
DISPLAY=$display QT_QPA_PLATFORM=xcb "$@"
