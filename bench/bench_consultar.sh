#!/usr/bin/env bash
# Times "ruvanto consultar" over 250,000 demo vouchers of 5 lines each (about 50,000 of
# them pending), all dates and every voucher type: the pending and delivered lists with
# their totals, printed to a file. Builds nothing. BUILD names the build folder
# (default: build/ at the top of the source tree); with RUVANTO_BENCH_DIR set, the demo
# database is kept there and reused by the next run.
set -euo pipefail
source "$(dirname "$0")/comun.sh"
bench_programa bench_consultar
bench_carpeta

if [ ! -s "$db" ]; then
  "$exe" demo "$work/demo" --comprobantes 250000 --lineas 5 >/dev/null 2>"$work/demo.err"
fi

# --tipos "" selects no voucher type: no type condition, every type is listed.
if ! /usr/bin/time -v -o "$work/time" "$exe" consultar --fecha-desde 01/01/2000 --tipos "" "${params[@]}" \
    >"$work/out" 2>"$work/err"; then
  tail -5 "$work/err" >&2
  echo "bench_consultar: ruvanto consultar failed" >&2
  exit 1
fi
pending=$(awk '/^Comprobantes Pendientes$/ {p = 1; next} /^Comprobantes Entregados$/ {p = 0} p' "$work/out" | wc -l)
delivered=$(awk '/^Comprobantes Entregados$/ {p = 1; next} /^Totales Pendientes:/ {p = 0} p' "$work/out" | wc -l)
total=$(grep -c . "$work/out" || true)
if [ "$pending" -lt 1 ] || [ "$delivered" -lt 1 ] || ! tail -1 "$work/out" | grep -q '^Totales Pendientes:'; then
  echo "bench_consultar: unexpected output ($total lines)" >&2
  exit 1
fi
bench_cifras "$work/time"
echo "consultar, 250000 vouchers x 5 lines ($pending pending, $delivered delivered listed): $seconds s, peak memory $peak_mb MB"
