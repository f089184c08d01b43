#!/usr/bin/env bash
# Times "ruvanto importar" reading 50,000 results records (50 sellers' "ClientesHH.txt",
# every voucher delivered) back into the database; builds nothing. The exchange files
# are first written by bench_generar.sh (whose figure is printed too) and the handhelds'
# trip is simulated. BUILD names the build folder (default: build/).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/comun.sh"
bench_programa bench_importar
unset RUVANTO_BENCH_DIR
bench_carpeta
RUVANTO_BENCH_DIR="$work" "$here/bench_generar.sh"

for folder in "$work"/demo/palm/vdor*/; do
  "$exe" simular-palm "$folder" --entregados 100 >/dev/null
done

if ! /usr/bin/time -v -o "$work/time" "$exe" importar "${params[@]}" >"$work/out" 2>"$work/err"; then
  cat "$work/out" "$work/err" >&2
  echo "bench_importar: ruvanto importar failed" >&2
  exit 1
fi
if ! grep -q '^importar: 50000 registros leídos, 50000 comprobantes con fecha de entrega' "$work/out"; then
  cat "$work/out" >&2
  echo "bench_importar: expected 50000 records read and 50000 vouchers dated" >&2
  exit 1
fi
bench_cifras "$work/time"
echo "importar, 50000 results records, 50 sellers: $seconds s, peak memory $peak_mb MB"
