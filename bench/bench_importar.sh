#!/usr/bin/env bash
# Times "ruvanto importar" beside its compiled one-pass bound (cota importar: the results
# files read, the same updates applied in one transaction, then each file copied to
# TESTIGO, flushed and deleted) on demos of 10,000 and
# 50,000 vouchers for 50 sellers, every voucher marked delivered by the handheld: medians
# of RUVANTO_BENCH_RONDAS alternating rounds (default 3), each starting from the same
# database and results files; the ratio, the time per voucher, and the statements per
# voucher of a traced run beside what the described pattern allows (per "E" record the
# voucher select and update, per record with a key the customer select, per key stored its
# update; plus the start-up statements, counted on a run without results files).
# Builds nothing. BUILD names the build folder (default: build/); RUVANTO_BENCH_TAMANOS
# the sizes.
set -euo pipefail
source "$(dirname "$0")/comun.sh"
bench_programa bench_importar
unset RUVANTO_BENCH_DIR
bench_carpeta
tamanos=${RUVANTO_BENCH_TAMANOS:-10000 50000}

# The database and the results files as the handhelds left them, put back before each run.
guardar() {
  cp "$db" "$work/guardada.db"
  rm -rf "$work/resultados"
  for f in "$work"/demo/palm/*/ClientesHH.txt; do
    mkdir -p "$work/resultados/$(basename "$(dirname "$f")")"
    cp "$f" "$work/resultados/$(basename "$(dirname "$f")")/"
  done
}
preparar() {
  rm -rf "$work/TESTIGO"
  cp "$work/guardada.db" "$db"
  cp -r "$work/resultados/." "$work/demo/palm/"
}
programa() { bench_medir importar "$1" "$exe" importar "${params[@]}"; }
cota() { bench_medir cota "$1" "$cota" importar "$db" "$work/TESTIGO"; }
huella() { "$cota" huella "$db" | sha256sum; }

filas=()
notas=()
for n in $tamanos; do
  bench_demo "$n"
  bench_sentencias "$exe" importar "${params[@]}"  # no results files yet
  inicio=$((sentencias - descripciones))
  "$exe" generar --fecha-desde 01/01/1900 "${params[@]}" >/dev/null
  for folder in "$work"/demo/palm/vdor*/; do
    "$exe" simular-palm "$folder" --entregados 100 >/dev/null
  done
  guardar

  preparar
  bench_sentencias "$exe" importar "${params[@]}"
  if ! grep -q "^importar: $n registros leídos, $n comprobantes con fecha de entrega" "$work/traza.out"; then
    cat "$work/traza.out" >&2
    echo "bench_importar: expected $n records read and $n vouchers dated" >&2
    exit 1
  fi
  # The run's own line, not the one of each seller.
  guardadas=$(sed -n 's/^importar: [0-9].*, \([0-9]*\) claves guardadas.*/\1/p' "$work/traza.out")
  huella_programa=$(huella)
  testigo_programa=$(find "$work/TESTIGO" -name ClientesHH.txt | wc -l)
  preparar
  "$cota" importar "$db" "$work/TESTIGO" >"$work/cota.out"
  testigo_cota=$(find "$work/TESTIGO" -name ClientesHH.txt | wc -l)
  entregados=$(sed -n 's/.*entregados=\([0-9]*\).*/\1/p' "$work/cota.out")
  con_clave=$(sed -n 's/.*con_clave=\([0-9]*\).*/\1/p' "$work/cota.out")
  iguales=no
  [ "$(huella)" = "$huella_programa" ] && iguales=yes

  bench_alternar
  filas+=("$(bench_fila importar "$n" $((inicio + 2 * entregados + con_clave + guardadas)))")
  notas+=("importar $n: $entregados records \"E\", $con_clave with a key, $guardadas keys stored, $inicio start-up statements, $sentencias sent in all ($descripciones describing a table); dates and keys identical to the bound's: $iguales; files put away in TESTIGO: program $testigo_programa, bound $testigo_cota")
done
bench_cabecera
printf '%s\n' "${filas[@]}"
printf '%s\n' "${notas[@]}"
