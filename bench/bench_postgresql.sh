#!/usr/bin/env bash
# Times "ruvanto generar" and "ruvanto importar" on PostgreSQL through ODBC ("PostgreSQL
# Unicode") beside the same work on SQLite: the same demo (10,000 vouchers of 5 lines for
# 50 sellers, every one pending) on both, medians of RUVANTO_BENCH_RONDAS alternating
# rounds (default 3), each starting from the same state, and the statements per voucher
# of a traced run on each (in brackets the statements sent, session set-up and SQLite's
# table descriptions left out), which should be the same. The server is a throwaway one started
# with scripts/pg-test-server and removed at the end. Builds nothing. BUILD names the build
# folder (default: build/); RUVANTO_BENCH_TAMANOS the sizes (default 10000).
set -euo pipefail
source "$(dirname "$0")/comun.sh"
bench_programa bench_postgresql
unset RUVANTO_BENCH_DIR
bench_carpeta
tamanos=${RUVANTO_BENCH_TAMANOS:-10000}
export RUVANTO_ODBC_DRIVER="PostgreSQL Unicode"
if ! odbcinst -q -d 2>/dev/null | grep -qF "[$RUVANTO_ODBC_DRIVER]"; then
  echo "bench_postgresql: the ODBC driver \"$RUVANTO_ODBC_DRIVER\" is not registered (scripts/setup installs it)" >&2
  exit 2
fi

servidor=$(mktemp -d)
trap '"$bench_root/scripts/pg-test-server" stop "$servidor" >/dev/null 2>&1 || true; rm -rf "$servidor" "$work"' EXIT
"$bench_root/scripts/pg-test-server" start "$servidor" $$ >/dev/null
puerto=$(sed -n 's/^PGPORT=//p' "$servidor/server.env")
clave=$(sed -n 's/^PGPASSWORD=//p' "$servidor/server.env")
psql_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)/psql
[ -x "$psql_bin" ] || psql_bin=psql
pg=("@Server=127.0.0.1,$puerto;" "@DbName=ruvanto;" "@Usuario=admin;" "@Password=$clave;")
pg_sql() { PGPASSWORD=$clave "$psql_bin" -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$puerto" -U admin -d ruvanto "$@"; }

# Both bases: SQLite in $work/demo, PostgreSQL with its sellers' folders in $work/pg.
sqlite=("${params[@]}")
carpetas_de() { [ "$1" = sqlite ] && echo "$work/demo/palm" || echo "$work/pg/palm"; }
base() { if [ "$1" = sqlite ]; then printf '%s\n' "${sqlite[@]}"; else printf '%s\n' "${pg[@]}"; fi; }

limpiar() {
  rm -rf "$work/TESTIGO"
  find "$work/demo/palm" "$work/pg/palm" -maxdepth 2 -type f \
    \( -name CLIENTES.TXT -o -name DETALLE.TXT -o -name '.*.nuevo' \) -delete
}
# The state before an import: every voucher undated, the keys as the demo left them, the
# results files back in their folders.
guardar() {
  cp "$db" "$work/guardada.db"
  pg_sql -c "\\copy (SELECT Codigo, Clave FROM MA_CUENTASADIC) TO '$work/claves.pg'"
  rm -rf "$work/resultados"
  for b in demo pg; do
    for f in "$work/$b"/palm/*/ClientesHH.txt; do
      mkdir -p "$work/resultados/$b/palm/$(basename "$(dirname "$f")")"
      cp "$f" "$work/resultados/$b/palm/$(basename "$(dirname "$f")")/"
    done
  done
}
restaurar() {
  rm -rf "$work/TESTIGO"
  cp "$work/guardada.db" "$db"
  bench_pg_restaurar_claves
  cp -r "$work/resultados/." "$work/"
}

# correr JOB BASE TIMEFILE
correr() {
  local args=()
  [ "$1" = generar ] && args=(--fecha-desde 01/01/1900)
  mapfile -t b < <(base "$2")
  bench_medir "$1-$2" "$3" "$exe" "$1" "${args[@]}" "${b[@]}"
}

# medir JOB PREPARE: traced runs on both bases, then the alternating rounds; prints the row.
medir() {
  local job=$1 prep=$2 n=$3 s_sqlite s_pg r t_sqlite=() t_pg=() args=()
  [ "$job" = generar ] && args=(--fecha-desde 01/01/1900)
  $prep
  # Each engine sets up its sessions with statements of its own, and SQLite alone describes
  # the tables it reads: those are left out, the rest should be the same.
  bench_sentencias "$exe" "$job" "${args[@]}" "${sqlite[@]}"
  s_sqlite=$((sentencias - descripciones - de_sesion))
  $prep
  bench_sentencias "$exe" "$job" "${args[@]}" "${pg[@]}"
  s_pg=$((sentencias - descripciones - de_sesion))
  for ((r = 1; r <= rondas; r++)); do
    $prep
    correr "$job" sqlite "$work/time.sqlite"
    bench_cifras "$work/time.sqlite"
    t_sqlite+=("$seconds")
    $prep
    correr "$job" pg "$work/time.pg"
    bench_cifras "$work/time.pg"
    t_pg+=("$seconds")
  done
  local m_sqlite m_pg
  m_sqlite=$(printf '%s\n' "${t_sqlite[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  m_pg=$(printf '%s\n' "${t_pg[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  awk -v job="$job" -v n="$n" -v a="$m_sqlite" -v b="$m_pg" -v sa="$s_sqlite" -v sb="$s_pg" 'BEGIN {
    printf "| %s | %d | %.2f s (%.3f ms/voucher) | %.2f s (%.3f ms/voucher) | %.1f | %.3f (%d) | %.3f (%d)%s |\n",
      job, n, a, a * 1000 / n, b, b * 1000 / n, (a > 0 ? b / a : 0), sa / n, sa, sb / n, sb, (sa == sb ? "" : " DIFFERENT") }'
}

filas=()
for n in $tamanos; do
  bench_demo "$n"
  rm -rf "$work/pg"
  "$exe" demo "$work/pg" --vendedores 50 --comprobantes "$n" --lineas 5 "${pg[@]}" >/dev/null
  pg_sql -c "UPDATE V_MV_CPTE SET FechaEntrega = NULL; DELETE FROM TA_CONFIGURACION WHERE Clave = 'QUVA_TC';"
  filas+=("$(medir generar limpiar "$n")")
  # The handhelds' results, the same on both bases (same demo, same seed).
  for b in sqlite pg; do
    mapfile -t args < <(base "$b")
    "$exe" generar --fecha-desde 01/01/1900 "${args[@]}" >/dev/null
    for folder in "$(carpetas_de "$b")"/vdor*/; do
      "$exe" simular-palm "$folder" --entregados 100 >/dev/null
    done
  done
  guardar
  filas+=("$(medir importar restaurar "$n")")
done
echo "| job | size | SQLite | PostgreSQL (ODBC) | PostgreSQL/SQLite | statements/voucher SQLite | statements/voucher PostgreSQL |"
echo "|---|---|---|---|---|---|---|"
printf '%s\n' "${filas[@]}"
