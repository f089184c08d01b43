#!/usr/bin/env bash
# Times "ruvanto consultar" (all dates, every voucher type: the pending and delivered lists
# with their totals, printed to a file) beside its compiled one-pass bound (cota consultar:
# the same two selects with each voucher's line sum inside, the rows written out in the
# same order and form) on demos of 10,000, 50,000 and 250,000 vouchers of 5 lines (about
# a fifth of them pending): medians of RUVANTO_BENCH_RONDAS alternating rounds (default
# 3), the ratio, the time per voucher, the program's peak memory, and the statements per
# voucher of a traced run beside what the described pattern allows (per voucher its line
# sum, per pending voucher a settings read; plus the start-up statements and the two
# selects, counted on a run that selects nothing). The window's own query is timed by
# bench_ventana.sh. Builds nothing. BUILD names the
# build folder (default: build/); RUVANTO_BENCH_TAMANOS the sizes.
set -euo pipefail
source "$(dirname "$0")/comun.sh"
bench_programa bench_consultar
unset RUVANTO_BENCH_DIR
bench_carpeta
tamanos=${RUVANTO_BENCH_TAMANOS:-10000 50000 250000}
desde=01/01/2000

preparar() { :; }
# --tipos "" selects no voucher type: no type condition, every type is listed.
programa() { bench_medir consultar "$1" "$exe" consultar --fecha-desde "$desde" --tipos "" "${params[@]}"; }
cota() { bench_medir cota "$1" "$cota" consultar "$db" "$work/cota.txt" "$desde"; }

filas=()
notas=()
for n in $tamanos; do
  rm -rf "$work/demo"
  "$exe" demo "$work/demo" --comprobantes "$n" --lineas 5 >/dev/null
  bench_sentencias "$exe" consultar --fecha-desde 01/01/2100 --tipos "" "${params[@]}"
  inicio=$((sentencias - descripciones))
  bench_sentencias "$exe" consultar --fecha-desde "$desde" --tipos "" "${params[@]}"
  cp "$work/traza.out" "$work/programa.txt"
  "$cota" consultar "$db" "$work/cota.txt" "$desde" >"$work/cota.out"
  pendientes=$(sed -n 's/.*pendientes=\([0-9]*\).*/\1/p' "$work/cota.out")
  entregados=$(sed -n 's/.*entregados=\([0-9]*\).*/\1/p' "$work/cota.out")
  if [ $((pendientes + entregados)) != "$n" ] || ! tail -1 "$work/programa.txt" | grep -q '^Totales Pendientes:'; then
    echo "bench_consultar: unexpected output ($pendientes pending and $entregados delivered of $n)" >&2
    exit 1
  fi
  iguales=no
  cmp -s "$work/programa.txt" "$work/cota.txt" && iguales=yes

  bench_alternar
  filas+=("$(bench_fila consultar "$n" $((inicio + 2 * pendientes + entregados)))")
  notas+=("consultar $n: $pendientes pending, $entregados delivered, $inicio start-up statements, $sentencias sent in all ($descripciones describing a table); output identical to the bound's: $iguales (peak memory target: 100 MB)")
done
bench_cabecera
printf '%s\n' "${filas[@]}"
printf '%s\n' "${notas[@]}"
