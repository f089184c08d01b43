# Sourced by the benchmark scripts: the built program, the work folder, the figures that
# /usr/bin/time -v reports, the alternating rounds of program and one-pass bound, and the
# statement count of a traced run. BUILD names the build folder (default: build/ at the
# top of the source tree).
bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe="${BUILD:-$bench_root/build}/app/ruvanto"
cota="${BUILD:-$bench_root/build}/bench/cota"  # the compiled one-pass bounds (cota.c)
rondas=${RUVANTO_BENCH_RONDAS:-3}

# bench_programa NAME: stops with status 2 when the program or the bounds are not built.
bench_programa() {
  local f
  for f in "$exe" "$cota"; do
    if [ ! -x "$f" ]; then
      echo "$1: $f not found; build first (scripts/build, or cmake --build build --target ruvanto cota)" >&2
      exit 2
    fi
  done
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

# bench_cifras TIMEFILE: seconds (wall clock), cpu (user + system seconds) and peak_mb
# (maximum resident set size). On a shared machine the wall clock also holds the waits for
# a processor; the processor time does not.
bench_cifras() {
  seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {
    n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.2f", s }' "$1")
  cpu=$(awk -F': ' '/(User|System) time \(seconds\)/ { s += $2 } END { printf "%.2f", s }' "$1")
  peak_mb=$(awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$1")
}

# bench_sql DB SQL: runs statements on a SQLite file (sqlite3 when installed, else Python).
bench_sql() {
  if command -v sqlite3 >/dev/null; then
    sqlite3 "$1" "$2"
  else
    python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.executescript(sys.argv[2]); c.commit()' "$1" "$2"
  fi
}

# bench_demo N: a demo of N vouchers of 5 lines for 50 sellers in $work/demo, every voucher
# pending and no voucher-type selection stored, so that a generation takes them all.
bench_demo() {
  rm -rf "$work/demo" "$work/TESTIGO"
  "$exe" demo "$work/demo" --vendedores 50 --comprobantes "$1" --lineas 5 >/dev/null
  bench_sql "$db" "UPDATE V_MV_CPTE SET FechaEntrega = NULL; DELETE FROM TA_CONFIGURACION WHERE Clave = 'QUVA_TC';"
}

# On PostgreSQL (the script's pg_sql), the state an import found: every voucher undated and
# the customers' keys as saved in $work/claves.pg.
bench_pg_restaurar_claves() {
  pg_sql <<EOF
CREATE TEMP TABLE k AS SELECT Codigo, Clave FROM MA_CUENTASADIC WITH NO DATA;
\\copy k FROM '$work/claves.pg'
UPDATE MA_CUENTASADIC m SET Clave = k.Clave FROM k WHERE m.Codigo = k.Codigo;
UPDATE V_MV_CPTE SET FechaEntrega = NULL;
EOF
}

# bench_limpiar_carpetas: the sellers' folders without exchange files, and no TESTIGO copies.
bench_limpiar_carpetas() {
  rm -rf "$work/TESTIGO"
  find "$work/demo/palm" -maxdepth 2 -type f \( -name CLIENTES.TXT -o -name DETALLE.TXT -o -name '.*.nuevo' \) -delete
}

# bench_medir NAME TIMEFILE COMMAND...: one timed run, its output in $work/NAME.out and
# .err; stops the bench when it fails.
bench_medir() {
  local nombre=$1 tiempo=$2
  shift 2
  if ! /usr/bin/time -v -o "$tiempo" "$@" >"$work/$nombre.out" 2>"$work/$nombre.err"; then
    tail -n 5 "$work/$nombre.out" "$work/$nombre.err" >&2
    echo "$nombre failed: $*" >&2
    exit 1
  fi
}

# bench_mediana VALUES...: the median.
bench_mediana() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# bench_alternar: RONDAS rounds of preparar + programa, then preparar + cota (functions of
# the calling script; each gets the time file to pass to bench_medir). Sets prog_s and
# cota_s (median wall clock), prog_cpu and cota_cpu (median processor time), prog_mb and
# cota_mb (largest peak memory).
bench_alternar() {
  local r t_prog=() t_cota=() c_prog=() c_cota=() m_prog=0 m_cota=0
  for ((r = 1; r <= rondas; r++)); do
    preparar
    programa "$work/time.prog"
    bench_cifras "$work/time.prog"
    t_prog+=("$seconds")
    c_prog+=("$cpu")
    if ((peak_mb > m_prog)); then m_prog=$peak_mb; fi
    preparar
    cota "$work/time.cota"
    bench_cifras "$work/time.cota"
    t_cota+=("$seconds")
    c_cota+=("$cpu")
    if ((peak_mb > m_cota)); then m_cota=$peak_mb; fi
  done
  prog_s=$(bench_mediana "${t_prog[@]}")
  cota_s=$(bench_mediana "${t_cota[@]}")
  prog_cpu=$(bench_mediana "${c_prog[@]}")
  cota_cpu=$(bench_mediana "${c_cota[@]}")
  prog_mb=$m_prog
  cota_mb=$m_cota
}

# bench_sentencias COMMAND...: runs the command with the statement trace on; sets
# sentencias to the statements sent, BEGIN, COMMIT and ROLLBACK left out, and descripciones
# to those among them that describe a table (sent once per table and run), de_sesion to
# those that set up a session or ask the engine for its plans (they differ from one engine
# to another).
bench_sentencias() {
  local traza="$work/traza.sql"
  rm -f "$traza"
  if ! RUVANTO_TRAZA_SQL="$traza" "$@" >"$work/traza.out" 2>"$work/traza.err"; then
    tail -5 "$work/traza.out" "$work/traza.err" >&2
    echo "traced run failed: $*" >&2
    exit 1
  fi
  sentencias=$(grep -cvE '^(BEGIN|COMMIT|ROLLBACK)$' "$traza" || true)
  descripciones=$(grep -cE "^(PRAGMA table_info|SELECT type, sql FROM sqlite_master WHERE name = )" "$traza" || true)
  de_sesion=$(grep -cE '^(PRAGMA (busy_timeout|read_uncommitted|cache_size)|SELECT COUNT\(\*\) FROM sqlite_master$|SET |RESET |EXPLAIN )' "$traza" || true)
}

# bench_fila JOB N PATTERN_TOTAL: prints the table row of one job and size from the
# figures of bench_alternar and bench_sentencias: wall clock (per voucher) and processor
# time of program and bound, their ratios, the peak memory of each, the statements per
# voucher and, in brackets, what the described pattern allows: PATTERN_TOTAL (start-up
# statements included, table descriptions left out) plus the table descriptions of the
# run. Flags more.
bench_fila() {
  awk -v job="$1" -v n="$2" -v patron="$(($3 + descripciones))" -v p="$prog_s" -v c="$cota_s" -v pc="$prog_cpu" \
      -v cc="$cota_cpu" -v s="$sentencias" -v pm="$prog_mb" -v cm="$cota_mb" 'BEGIN {
    marca = s + 0 > patron + 0 ? sprintf(" MORE THAN THE PATTERN (%d > %d)", s, patron) : ""
    printf "| %s | %d | %.2f s (%.3f ms/voucher), cpu %.2f s | %.2f s, cpu %.2f s | %.1f (cpu %.1f) | %d / %d MB | %.3f (%.3f)%s |\n",
      job, n, p, p * 1000 / n, pc, c, cc, (c > 0 ? p / c : 0), (cc > 0 ? pc / cc : 0), pm, cm, s / n, patron / n, marca }'
}

bench_cabecera() {
  echo "| job | size | program | compiled bound | ratio | peak memory program / bound | statements/voucher (pattern) |"
  echo "|---|---|---|---|---|---|---|"
}
