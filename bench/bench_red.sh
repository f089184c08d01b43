#!/usr/bin/env bash
# Times "ruvanto generar" and "ruvanto importar" on PostgreSQL through psqlODBC across a link
# that adds 0, 1 and 10 ms each way (proxy_retardo.py on the loopback; this machine's kernel
# has no netem), and counts the round trips each job waits for (the proxy counts each answer
# of the server that follows something the client sent). Four ways to reach the server
# (RUVANTO_BENCH_MODOS chooses among them):
#   libpq              RUVANTO_MOTOR=libpq: libpq, the reads of the coming vouchers sent ahead
#                      in one pipeline
#   libpq-sin-tuberia  the same with RUVANTO_TUBERIA=no: one round trip per statement
#   programa           psqlODBC as the program opens it ("PostgreSQL Unicode": the program asks
#                      psqlODBC for one round trip per statement)
#   predeterminado     the same driver library under another name, with psqlODBC's defaults
#                      (each bound statement prepared on the server, described, run, closed)
# One run of each (the 10 ms runs are long), on a demo of RUVANTO_BENCH_RED_TAMANO vouchers
# (default 500) of 5 lines for 50 sellers, every one pending for generar and delivered for
# importar; RUVANTO_BENCH_RETARDOS replaces the delays, RUVANTO_BENCH_TRABAJOS the jobs. The server is a throwaway one started
# with scripts/pg-test-server and removed at the end. Builds nothing.
set -euo pipefail
source "$(dirname "$0")/comun.sh"
bench_programa bench_red
unset RUVANTO_BENCH_DIR
bench_carpeta
n=${RUVANTO_BENCH_RED_TAMANO:-500}
retardos=${RUVANTO_BENCH_RETARDOS:-0 1 10}
driver="PostgreSQL Unicode"
if ! odbcinst -q -d 2>/dev/null | grep -qF "[$driver]"; then
  echo "bench_red: the ODBC driver \"$driver\" is not registered (scripts/setup installs it)" >&2
  exit 2
fi

servidor=$(mktemp -d)
proxy_pid=
parar_proxy() {
  if [ -n "$proxy_pid" ]; then
    kill "$proxy_pid" 2>/dev/null || true
    wait "$proxy_pid" 2>/dev/null || true
    proxy_pid=
  fi
}
trap 'parar_proxy; "$bench_root/scripts/pg-test-server" stop "$servidor" >/dev/null 2>&1 || true; rm -rf "$servidor" "$work"' EXIT
"$bench_root/scripts/pg-test-server" start "$servidor" $$ >/dev/null
puerto=$(sed -n 's/^PGPORT=//p' "$servidor/server.env")
clave=$(sed -n 's/^PGPASSWORD=//p' "$servidor/server.env")
psql_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)/psql
[ -x "$psql_bin" ] || psql_bin=psql
pg_sql() { PGPASSWORD=$clave "$psql_bin" -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$puerto" -U admin -d ruvanto "$@"; }

# The driver's library also under a name the program does not take for psqlODBC.
odbc_dir="$work/odbc"
mkdir -p "$odbc_dir"
biblioteca=$(odbcinst -q -d -n "$driver" | sed -n 's/^Driver *= *//p' | head -n 1)
{ cat "$(odbcinst -j | sed -n 's/^DRIVERS\.*: *//p')"; printf '\n[Predeterminado PG]\nDriver=%s\n' "$biblioteca"; } >"$odbc_dir/odbcinst.ini"
export ODBCSYSINI="$odbc_dir"

directo=("@Server=127.0.0.1,$puerto;" "@DbName=ruvanto;" "@Usuario=admin;" "@Password=$clave;")
export RUVANTO_ODBC_DRIVER="$driver"
"$exe" demo "$work/pg" --vendedores 50 --comprobantes "$n" --lineas 5 "${directo[@]}" >/dev/null
pg_sql -c "UPDATE V_MV_CPTE SET FechaEntrega = NULL; DELETE FROM TA_CONFIGURACION WHERE Clave = 'QUVA_TC';"
# The handhelds' results, put back before each import with the state they found.
pg_sql -c "\\copy (SELECT Codigo, Clave FROM MA_CUENTASADIC) TO '$work/claves.pg'"
"$exe" generar --fecha-desde 01/01/1900 "${directo[@]}" >/dev/null
for folder in "$work"/pg/palm/vdor*/; do
  "$exe" simular-palm "$folder" --entregados 100 >/dev/null
done
rm -rf "$work/resultados"
cp -r "$work/pg/palm" "$work/resultados"

limpiar() {
  rm -rf "$work/TESTIGO"
  pg_sql -c "UPDATE V_MV_CPTE SET FechaEntrega = NULL;"
  find "$work/pg/palm" -maxdepth 2 -type f \( -name CLIENTES.TXT -o -name DETALLE.TXT -o -name '.*.nuevo' \) -delete
}
restaurar() {
  rm -rf "$work/TESTIGO"
  bench_pg_restaurar_claves
  cp -r "$work/resultados/." "$work/pg/palm/"
}

viajes() { sed -n 's/.*viajes=\([0-9]*\).*/\1/p' "$work/cuenta"; }

# medir JOB PREPARE DRIVER: one timed run through the proxy; prints its row.
medir() {
  local job=$1 prep=$2 nombre=$3 args=() antes despues
  [ "$job" = generar ] && args=(--fecha-desde 01/01/1900)
  $prep
  antes=$(viajes)
  RUVANTO_ODBC_DRIVER=$([ "$nombre" = predeterminado ] && echo "Predeterminado PG" || echo "$driver") \
  RUVANTO_MOTOR=$(case "$nombre" in libpq*) echo libpq ;; *) echo odbc ;; esac) \
  RUVANTO_TUBERIA=$([ "$nombre" = libpq-sin-tuberia ] && echo no || echo si) \
    bench_medir "$job-red" "$work/time.red" "$exe" "$job" "${args[@]}" "${red[@]}"
  sleep 0.2  # the proxy writes its totals once the connection has ended
  despues=$(viajes)
  bench_cifras "$work/time.red"
  awk -v job="$job" -v n="$n" -v r="$retardo" -v m="$nombre" -v s="$seconds" -v v="$((despues - antes))" 'BEGIN {
    printf "| %s | %d | %s ms | %s | %.2f s (%.2f ms/voucher) | %.3f |\n", job, n, r, m, s, s * 1000 / n, v / n }'
}

filas=()
for retardo in $retardos; do
  local_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  python3 "$bench_root/bench/proxy_retardo.py" "$local_port" "$puerto" "$retardo" "$work/cuenta" &
  proxy_pid=$!
  for _ in $(seq 50); do [ -s "$work/cuenta" ] && break; sleep 0.1; done
  red=("@Server=127.0.0.1,$local_port;" "@DbName=ruvanto;" "@Usuario=admin;" "@Password=$clave;")
  for modo in ${RUVANTO_BENCH_MODOS:-libpq libpq-sin-tuberia programa predeterminado}; do
    for trabajo in ${RUVANTO_BENCH_TRABAJOS:-generar importar}; do
      if [ "$trabajo" = generar ]; then filas+=("$(medir generar limpiar "$modo")"); else filas+=("$(medir importar restaurar "$modo")"); fi
    done
  done
  parar_proxy
  rm -f "$work/cuenta"
done
echo "| job | size | added delay each way | connection | time | round trips/voucher |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${filas[@]}"
