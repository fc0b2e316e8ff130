#!/usr/bin/env bash
# Builds and runs the soak of the C API against qlx-sim: readings at full
# speed with random faults, each delivered or reported, memory flat.
#   scripts/soak.sh [readings, default 2000] [more qlx-api-soak options, e.g. --seed 7]
set -euo pipefail
cd "$(dirname "$0")/.."
readings="${1:-2000}"
shift || true
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target qlx-api-soak qlx-sim
build/default/bin/qlx-api-soak --readings "$readings" "$@"
