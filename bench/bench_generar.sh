#!/usr/bin/env bash
# Times "ruvanto generar" writing the exchange files of 50,000 pending vouchers of 5
# lines each for 50 sellers; builds nothing. BUILD names the build folder (default:
# build/ at the top of the source tree). With RUVANTO_BENCH_DIR set, the demo database
# and the sellers' folders are left there (bench_importar.sh reads them).
set -euo pipefail
source "$(dirname "$0")/comun.sh"
bench_programa bench_generar
bench_carpeta

# 50,000 vouchers, every one still to deliver, and no voucher-type selection stored,
# so that the generation takes them all.
"$exe" demo "$work/demo" --vendedores 50 --comprobantes 50000 --lineas 5 >/dev/null
todos="UPDATE V_MV_CPTE SET FechaEntrega = NULL; DELETE FROM TA_CONFIGURACION WHERE Clave = 'QUVA_TC';"
if command -v sqlite3 >/dev/null; then
  sqlite3 "$db" "$todos"
else
  python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.executescript(sys.argv[2]); c.commit()' \
    "$db" "$todos"
fi

if ! /usr/bin/time -v -o "$work/time" "$exe" generar --fecha-desde 01/01/1900 "${params[@]}" \
    >"$work/out" 2>"$work/err"; then
  cat "$work/out" "$work/err" >&2
  echo "bench_generar: ruvanto generar failed" >&2
  exit 1
fi
written=$(sed -n 's/^generar: \([0-9]*\) comprobantes escritos.*/\1/p' "$work/out")
if [ "$written" != 50000 ]; then
  cat "$work/out" >&2
  echo "bench_generar: expected 50000 vouchers written, got ${written:-none}" >&2
  exit 1
fi
bench_cifras "$work/time"
echo "generar, 50000 pending vouchers x 5 lines, 50 sellers: $seconds s, peak memory $peak_mb MB"
