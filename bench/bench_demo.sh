#!/usr/bin/env bash
# Times "ruvanto demo" writing 250,000 vouchers of 5 lines each; builds nothing.
# BUILD names the build folder (default: build/ at the top of the source tree).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
exe="$build/app/ruvanto"
if [ ! -x "$exe" ]; then
  echo "bench_demo: $exe not found; build first (scripts/build)" >&2
  exit 2
fi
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
seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {
  n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.1f", s }' "$tmp/time")
peak_mb=$(awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$tmp/time")
echo "demo, 250000 vouchers x 5 lines: $seconds s, peak memory $peak_mb MB"
