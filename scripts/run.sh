#!/usr/bin/env bash
# Installs what is missing, builds, and runs the workbench QLXStudio on the
# virtual instrument qlx-sim, in a demo profile of its own under
# build/default/demo (settings, data folder and the driver's record there; a
# user's real settings are never touched), with one configuration that runs
# the three built-in evaluations.
#   scripts/run.sh [qlx-sim options, e.g. --fruit kiwi --seed 3]
# With a display you work in the window. Without one (no DISPLAY or
# WAYLAND_DISPLAY) the workbench runs on a virtual screen (Xvfb), measures a
# series of three fruits through its window, exports its summary, saves a
# picture of it, prints each fruit's values and ends.
# The exchange folder is the profile's own unless QLX_EXCHANGE_DIR names one
# (where a lumora-sim started beforehand listens).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target QLXStudio qlx-sim lumora-sim

bin=$PWD/build/default/bin
demo=$PWD/build/default/demo
rm -rf "$demo"
mkdir -p "$demo"

sim_pid=
xvfb_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

"$bin/qlx-sim" --start-delay 400 "$@" >"$demo/sim.out" 2>"$demo/sim.err" &
sim_pid=$!
for _ in $(seq 100); do [ -s "$demo/sim.out" ] && break; sleep 0.05; done
pty=$(head -n 1 "$demo/sim.out")
[ -n "$pty" ] || { echo "qlx-sim did not start:" >&2; cat "$demo/sim.err" >&2; exit 1; }
echo "Virtual instrument on $pty" >&2

# Settings, the configuration "Demo" and the driver's record naming the
# simulator's terminal, all inside the demo folder.
scripts/make-demo-profile.py "$demo" 3 "$pty"
mkdir -p "$demo/results"

export XDG_CONFIG_HOME=$demo/config XDG_RUNTIME_DIR=$demo/run QLX_EXCHANGE_DIR=${QLX_EXCHANGE_DIR:-$demo/run/exchange}
export QLX_SERIAL_PORTS=$pty

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/QLXStudio"
fi

# No display: a virtual screen of 1366 x 768 and an unattended series.
display=
for n in $(seq 90 130); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >"$demo/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY=$display QLX_MESSAGE_LOG=$demo/messages.jsonl
status=0
"$bin/QLXStudio" --unattended-series "$demo/results" >"$demo/studio.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$demo/results/values.tsv" ]; then
  echo "The workbench did not measure the series (status $status):" >&2
  cat "$demo/studio.log" >&2
  [ -s "$demo/messages.jsonl" ] && cat "$demo/messages.jsonl" >&2
  exit 1
fi
echo "Fruits measured through the workbench's window:"
python3 -c '
import sys
rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1], encoding="utf-8")]
widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
for row in rows:
    print("  ".join(cell.rjust(width) for cell, width in zip(row, widths)))
' "$demo/results/values.tsv"
echo "Summary of the series: $demo/results/summary.csv"
echo "Picture of the window: $demo/results/main-window.png"
