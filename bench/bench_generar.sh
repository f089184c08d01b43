#!/usr/bin/env bash
# Times "ruvanto generar" beside its compiled one-pass bound (cota generar: one statement
# for the pending vouchers with their lines and customer keys, the same files written,
# flushed and renamed) on demos of 10,000 and 50,000 pending vouchers of 5 lines for 50
# sellers: medians of RUVANTO_BENCH_RONDAS alternating rounds (default 3), the ratio, the
# time per voucher, and the statements per voucher of a traced run beside what the
# described pattern allows (per voucher the line sum, the customer key, the lines and two
# settings reads; two settings reads per folder; plus the start-up statements, counted on
# a run that selects nothing). Every run starts from folders without exchange files.
# Builds nothing. BUILD names the build folder (default: build/); RUVANTO_BENCH_TAMANOS
# the sizes; with RUVANTO_BENCH_DIR set, the last demo and its files are left there. With
# RUVANTO_BENCH_SIN_INDICE=1 the demo loses the customers' expression index (as many real
# sales databases lack it): the program then says so once on stderr, and each voucher's
# customer-key lookup reads the whole table.
set -euo pipefail
source "$(dirname "$0")/comun.sh"
bench_programa bench_generar
bench_carpeta
tamanos=${RUVANTO_BENCH_TAMANOS:-10000 50000}
desde=01/01/1900

preparar() {
  bench_limpiar_carpetas
  rm -rf "$work/cota"
}
programa() { bench_medir generar "$1" "$exe" generar --fecha-desde "$desde" "${params[@]}"; }
cota() { bench_medir cota "$1" "$cota" generar "$db" "$work/cota" "$desde"; }

filas=()
notas=()
for n in $tamanos; do
  bench_demo "$n"
  trabajo=generar
  if [ -n "${RUVANTO_BENCH_SIN_INDICE:-}" ]; then
    bench_sql "$db" "DROP INDEX IX_MA_CUENTASADIC_CODIGO_RECORTADO;"
    trabajo="generar (no key index)"
  fi
  # Start-up statements: a run that selects nothing writes nothing.
  bench_sentencias "$exe" generar --fecha-desde 01/01/2100 "${params[@]}"
  inicio=$((sentencias - descripciones))
  preparar
  bench_sentencias "$exe" generar --fecha-desde "$desde" "${params[@]}"
  escritos=$(sed -n 's/^generar: \([0-9]*\) comprobantes escritos.*/\1/p' "$work/traza.out")
  if [ "$escritos" != "$n" ]; then
    cat "$work/traza.out" >&2
    echo "bench_generar: expected $n vouchers written, got ${escritos:-none}" >&2
    exit 1
  fi
  # The bound's files beside the program's: same bytes?
  rm -rf "$work/cota"
  "$cota" generar "$db" "$work/cota" "$desde" >"$work/cota.out"
  carpetas=$(sed -n 's/.*carpetas=\([0-9]*\).*/\1/p' "$work/cota.out")
  iguales=yes
  for f in "$work"/demo/palm/*/CLIENTES.TXT "$work"/demo/palm/*/DETALLE.TXT; do
    cmp -s "$f" "$work/cota$f" || iguales=no
  done
  bench_alternar
  filas+=("$(bench_fila "$trabajo" "$n" $((inicio + 5 * n + 2 * carpetas)))")
  notas+=("$trabajo $n: $carpetas folders, $inicio start-up statements, $sentencias sent in all ($descripciones describing a table), files byte-identical to the bound's: $iguales; index check at the start: $(grep -cE '^generar: Faltan? (un )?índices?' "$work/traza.err" || true) notice(s)")
done
bench_cabecera
printf '%s\n' "${filas[@]}"
printf '%s\n' "${notas[@]}"
