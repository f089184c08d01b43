#!/usr/bin/env bash
# Times the main window's voucher query ("&Ejecutar Consulta >>>" clicked by
# bench/ventana_consulta, offscreen, nobody at the screen) beside "ruvanto consultar" with
# the same filters (all dates from 01/01/2000, every voucher type, its output to a file)
# on demos of 50,000 and 250,000 vouchers of 5 lines (about a fifth of them pending), made
# as bench_consultar.sh makes them. Medians of RUVANTO_BENCH_RONDAS alternating rounds
# (default 3): the window's query alone (wall clock and processor time of the click; the
# redraw it leaves queued apart), the whole window run, consultar's whole run, the ratio
# window query / consultar (target 3), and the peak memory of both. Stops when a list of
# the window does not hold as many rows as consultar's list, when the totals differ, or
# when the window showed a message box. Builds nothing. BUILD names the build folder
# (default: build/); RUVANTO_BENCH_TAMANOS the sizes.
set -euo pipefail
source "$(dirname "$0")/comun.sh"
bench_programa bench_ventana
ventana="${BUILD:-$bench_root/build}/bench/ventana_consulta"
if [ ! -x "$ventana" ]; then
  echo "bench_ventana: $ventana not found; build first (scripts/build)" >&2
  exit 2
fi
unset RUVANTO_BENCH_DIR
bench_carpeta
tamanos=${RUVANTO_BENCH_TAMANOS:-50000 250000}
desde=01/01/2000

# ventana_cifra NAME: a "name=value" line of the window's last output.
ventana_cifra() { sed -n "s/^$1=//p" "$work/ventana.out"; }

# consultar_filas CAPTION: the rows printed under that caption of consultar's output.
consultar_filas() {
  awk -v titulo="$1" '/^Comprobantes (Pendientes|Entregados)$|^Totales Pendientes:/ { dentro = ($0 == titulo); next }
    dentro { n++ } END { print n + 0 }' "$work/consultar.out"
}

# consultar_totales: the five values of consultar's totals line, tab-separated.
consultar_totales() {
  awk -F'\t' '/^Totales Pendientes:/ { print $3 "\t" $5 "\t" $7 "\t" $9 "\t" $11 }' "$work/consultar.out"
}

preparar() { :; }
# The window's run; its query figures and row counts are kept per round.
programa() {
  bench_medir ventana "$1" "$ventana" "${params[@]}"
  q_s+=("$(ventana_cifra segundos)")
  q_cpu+=("$(ventana_cifra cpu)")
  q_pintar+=("$(ventana_cifra pintar)")
  v_pendientes=$(ventana_cifra pendientes)
  v_entregados=$(ventana_cifra entregados)
  v_totales=$(ventana_cifra totales)
}
# --tipos "" selects no voucher type: no type condition, every type is listed.
cota() { bench_medir consultar "$1" "$exe" consultar --fecha-desde "$desde" --tipos "" "${params[@]}"; }

filas=()
notas=()
for n in $tamanos; do
  rm -rf "$work/demo"
  "$exe" demo "$work/demo" --comprobantes "$n" --lineas 5 >/dev/null
  q_s=() q_cpu=() q_pintar=()
  bench_alternar
  pendientes=$(consultar_filas "Comprobantes Pendientes")
  entregados=$(consultar_filas "Comprobantes Entregados")
  totales=$(consultar_totales)
  if [ $((pendientes + entregados)) != "$n" ] || [ "$v_pendientes" != "$pendientes" ] \
      || [ "$v_entregados" != "$entregados" ] || [ "$v_totales" != "$totales" ]; then
    echo "bench_ventana: the window and consultar differ at $n vouchers: window $v_pendientes pending," \
      "$v_entregados delivered, totals $v_totales; consultar $pendientes, $entregados, totals $totales" >&2
    exit 1
  fi
  s=$(bench_mediana "${q_s[@]}")
  c=$(bench_mediana "${q_cpu[@]}")
  p=$(bench_mediana "${q_pintar[@]}")
  filas+=("$(awk -v n="$n" -v s="$s" -v c="$c" -v p="$p" -v ps="$prog_s" -v pc="$prog_cpu" -v cs="$cota_s" \
      -v cc="$cota_cpu" -v pe="$pendientes" -v en="$entregados" -v pm="$prog_mb" -v cm="$cota_mb" 'BEGIN {
    printf "| %d | %.2f s (%.3f ms/voucher), cpu %.2f s; redraw %.2f s | %.2f s, cpu %.2f s | %.2f s, cpu %.2f s | %.1f (cpu %.1f) | %d / %d | %d MB / %d MB |\n",
      n, s, s * 1000 / n, c, p, ps, pc, cs, cc, (cs > 0 ? s / cs : 0), (cc > 0 ? c / cc : 0), pe, en, pm, cm }')")
  notas+=("ventana $n: rows and totals equal to consultar's ($pendientes pending, $entregados delivered); query rounds ${q_s[*]} s, cpu ${q_cpu[*]} s")
done
echo "| size | window's query | whole window run | consultar | ratio query/consultar (target 3) | rows pending / delivered | peak memory window / consultar |"
echo "|---|---|---|---|---|---|---|"
printf '%s\n' "${filas[@]}"
printf '%s\n' "${notas[@]}"
