# Sourced by the benchmark scripts: the built program, the work folder and the figures
# that /usr/bin/time -v reports. BUILD names the build folder (default: build/ at the
# top of the source tree).
bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe="${BUILD:-$bench_root/build}/app/ruvanto"

# bench_programa NAME: stops with status 2 when the program is not built.
bench_programa() {
  if [ ! -x "$exe" ]; then
    echo "$1: $exe not found; build first (scripts/build)" >&2
    exit 2
  fi
}

# bench_carpeta: work = RUVANTO_BENCH_DIR (kept for the next run) or a temporary folder
# removed at exit; the program folder, the demo database and its @-parameters are there.
bench_carpeta() {
  if [ -n "${RUVANTO_BENCH_DIR:-}" ]; then
    work=$RUVANTO_BENCH_DIR
    mkdir -p "$work"
  else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
  fi
  export RUVANTO_HOME="$work"  # TESTIGO copies go there too
  export QT_QPA_PLATFORM=offscreen
  db="$work/demo/ruvanto.db"
  params=("@Server=sqlite;" "@DbName=$db;" "@Usuario=admin;" "@Password=;")
}

# bench_cifras TIMEFILE: seconds (wall clock) and peak_mb (maximum resident set size).
bench_cifras() {
  seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {
    n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.1f", s }' "$1")
  peak_mb=$(awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$1")
}
