#!/usr/bin/env bash
# Times "ruvanto demo" writing 250,000 vouchers of 5 lines each; builds nothing.
# BUILD names the build folder (default: build/).
set -euo pipefail
source "$(dirname "$0")/comun.sh"
bench_programa bench_demo
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$tmp/time" \
    "$exe" demo "$tmp/demo" --comprobantes 250000 --lineas 5 >"$tmp/out" 2>"$tmp/err"; then
  cat "$tmp/out" "$tmp/err" >&2
  echo "bench_demo: ruvanto demo failed" >&2
  exit 1
fi
if [ ! -s "$tmp/demo/ruvanto.db" ]; then
  echo "bench_demo: no database was written (does the program run the demo command?)" >&2
  exit 1
fi
bench_cifras "$tmp/time"
echo "demo, 250000 vouchers x 5 lines: $seconds s, peak memory $peak_mb MB"
