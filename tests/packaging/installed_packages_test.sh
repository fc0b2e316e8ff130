#!/usr/bin/env bash
# The Debian packages on this machine as on a lab PC: built and checked by
# scripts/package.sh, installed with apt-get, used only from the installed
# paths, then purged. Needs root and a throw-away machine (CI): it installs
# system packages and creates the user "qlxlab" for the workbench's run.
#   tests/packaging/installed_packages_test.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
tree=$PWD
[ "$(id -u)" -eq 0 ] || { echo "installed_packages_test.sh must run as root" >&2; exit 1; }

scripts/package.sh
packages=(qlxstudio libqlx-dll1 libqlx-dll-dev qlx-tools)
user=qlxlab
work=$(mktemp -d)
chmod 755 "$work"
passed=0
failed=0
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${packages[@]}" >/dev/null 2>&1 || true
  id "$user" >/dev/null 2>&1 && userdel -r "$user" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
check() { # check NAME COMMAND...: one named step, its output shown when it fails
  if "${@:2}" >"$work/step.log" 2>&1; then
    echo "ok     $1"; passed=$((passed + 1))
  else
    echo "FAILED $1"; sed 's/^/       /' "$work/step.log"; failed=$((failed + 1))
  fi
}

# The user of the workbench's run reads the profile writers from here, not
# from the source tree, which may lie in root's home.
mkdir -p "$work/scripts"
cp scripts/make-demo-profile.py scripts/make-config-record.py "$work/scripts/"
chmod -R a+rX "$work/scripts"
mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ./build/packages/*.deb >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; exit 1; }
cd "$work" # nothing of the source tree on the way of the programs
unset LD_LIBRARY_PATH QLX_SERIAL_PORTS QLX_MESSAGE_LOG

version=$(sed -n 's/^project(QLX VERSION \([0-9.]*\).*/\1/p' "$tree/CMakeLists.txt")
check "QLXStudio --version and --help" sh -c 'v=$(timeout 20 /usr/bin/QLXStudio --version) &&
  { [ "$v" = "QLXStudio '"$version"'" ] || [ "$v" = "QLXStudio '"$version"'.0" ]; } &&
  timeout 20 /usr/bin/QLXStudio --help | grep -qi "usage"'
for tool in qlx-sim lumora-sim qlx-measure; do
  check "$tool --version and --help" sh -c "[ \"\$(/usr/bin/$tool --version)\" = '$tool $version' ] && /usr/bin/$tool --help | grep -q Usage"
done
check "a manual page for every program" man -w QLXStudio qlx-sim lumora-sim qlx-measure
check "pkg-config --modversion qlx_dll" sh -c "[ \"\$(pkg-config --modversion qlx_dll)\" = '$version' ]"
check "the desktop entry is valid" desktop-file-validate /usr/share/applications/com.brenlow.QLXStudio.desktop
check "the AppStream metadata is valid" appstreamcli validate --no-net /usr/share/metainfo/com.brenlow.QLXStudio.metainfo.xml
check "icons in the hicolor theme" test -s /usr/share/icons/hicolor/scalable/apps/com.brenlow.QLXStudio.svg \
  -a -s /usr/share/icons/hicolor/48x48/apps/com.brenlow.QLXStudio.png
check "the udev rule grants the desk's user the instrument" \
  grep -q 'ATTRS{product}=="QLX", TAG+="uaccess"' /usr/lib/udev/rules.d/70-qlx-firmness-tester.rules

# The C example against the installed header and library, on the installed qlx-sim.
measure_fruit() { # measure_fruit PROGRAM
  /usr/bin/qlx-sim --fruit kiwi >"$work/sim.out" 2>/dev/null &
  local sim=$!
  pids+=("$sim")
  for _ in $(seq 100); do [ -s "$work/sim.out" ] && break; sleep 0.05; done
  local pty
  pty=$(head -n 1 "$work/sim.out")
  "$work/scripts/make-config-record.py" "$work/record" "$pty"
  local status=0
  XDG_RUNTIME_DIR=$work QLX_SERIAL_PORTS=$pty QLX_MESSAGE_LOG=$work/messages.jsonl \
    "$1" "$work/record" 20 >"$work/measured.csv" || status=$?
  kill "$sim" 2>/dev/null || true
  wait "$sim" 2>/dev/null || true
  [ "$status" -eq 0 ] && grep -q '^max_firmness,' "$work/measured.csv" && grep -q '^0.10,' "$work/measured.csv"
}
check "the C example built with pkg-config measures a fruit" sh -c \
  "cc -std=c99 -o '$work/measure' '$tree/examples/measure.c' \$(pkg-config --cflags --libs qlx_dll)"
check "... and measures a fruit from the installed qlx-sim" measure_fruit "$work/measure"
check "a CMake project with find_package(qlx_dll) builds" sh -c \
  "cmake -S '$tree/tests/packaging/consumer' -B '$work/consumer' -G Ninja && cmake --build '$work/consumer' && '$work/consumer/measure' --version"

# The workbench as a normal user: an unattended series on a virtual screen.
unattended_series() {
  useradd --create-home --shell /bin/bash "$user"
  runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="/home/$user" bash -s "$work/scripts" <<'SERIES'
set -euo pipefail
scripts=$1
profile=$(mktemp -d)
/usr/bin/qlx-sim --start-delay 400 >"$profile/sim.out" 2>/dev/null &
sim=$!
for _ in $(seq 100); do [ -s "$profile/sim.out" ] && break; sleep 0.05; done
pty=$(head -n 1 "$profile/sim.out")
"$scripts/make-demo-profile.py" "$profile" 3 "$pty"
display=
for n in $(seq 140 190); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $sim $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY=$display XDG_CONFIG_HOME=$profile/config XDG_RUNTIME_DIR=$profile/run
export QLX_EXCHANGE_DIR=$profile/run/exchange QLX_SERIAL_PORTS=$pty QLX_MESSAGE_LOG=$profile/messages.jsonl
/usr/bin/QLXStudio --unattended-series "$profile/results" || { cat "$profile/messages.jsonl" 2>/dev/null; exit 1; }
[ "$(wc -l <"$profile/results/values.tsv")" -eq 4 ] || { cat "$profile/results/values.tsv"; exit 1; }
[ "$(stat -c %U "$profile/results/values.tsv")" = "$(id -un)" ]
SERIES
}
check "the workbench measures a series as a normal user under Xvfb" unattended_series

check "the packages purge without a trace" sh -c \
  "DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq ${packages[*]} && ! test -e /usr/bin/QLXStudio && ! test -e /usr/lib/udev/rules.d/70-qlx-firmness-tester.rules && ! pkg-config --exists qlx_dll"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
