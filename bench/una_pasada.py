#!/usr/bin/env python3
"""One-pass lower bounds for the benchmarks: the work of "ruvanto generar|importar|consultar"
on a SQLite demo database, done with as few statements as SQLite allows, so that the
program's time can be read against it.

  una_pasada.py generar DB SALIDA FECHA_DESDE   pending vouchers with their lines and customer
                                                keys in one statement; each seller folder's
                                                CLIENTES.TXT and DETALLE.TXT written under
                                                SALIDA + the folder's path, aside, flushed to
                                                disk and renamed, as the program puts them
  una_pasada.py importar DB                     every folder's ClientesHH.txt applied in one
                                                transaction (the files are left in place)
  una_pasada.py consultar DB SALIDA FECHA_DESDE the pending and delivered vouchers with their
                                                line sums, written as "ruvanto consultar" does
  una_pasada.py huella DB                       a digest of the delivery dates and customer keys

Each command prints what it did on one line ("clave=valor ..."). Dates are day first.
"""
import datetime
import decimal
import hashlib
import os
import sqlite3
import sys

CODIGO = "cp1252"  # the system's single-byte code page of the exchange files
LARGO_CLIENTE = 171


def abrir(db):
    con = sqlite3.connect(db)
    con.text_factory = str
    return con


def fecha_iso(dia_primero):
    d, m, a = dia_primero.split("/")
    return f"{int(a):04d}-{int(m):02d}-{int(d):02d}"


def texto_fecha(valor):
    """A DATE or DATETIME column as the program shows it: dd/mm/yyyy [hh:mm:ss]."""
    if valor is None:
        return ""
    fecha, _, hora = str(valor).partition(" ")
    a, m, d = fecha.split("-")
    texto = f"{d}/{m}/{a}"
    if hora and hora[:8] != "00:00:00":
        texto += " " + hora[:8]
    return texto


def numero(valor):
    """A number as the program writes it: fifteen significant digits, shortest plain form."""
    if valor is None:
        return ""
    if isinstance(valor, int):
        return str(valor)
    v = float(f"{float(valor):.15g}")
    if v == 0:
        return "0"
    texto = repr(v)
    if "e" in texto:
        texto = format(decimal.Decimal(texto), "f")
    return texto[:-2] if texto.endswith(".0") else texto


def fijo(valor):
    """A column value in ten-thousandths, as the totals add it."""
    return round(float(valor or 0) * 10000)


def campo(texto, ancho):
    return (texto or "")[:ancho].ljust(ancho)


def decodificar(clave):
    salida = []
    for i, c in enumerate(clave):
        n = ord(c)
        salida.append(chr(33 + ((n - 33 - (7 + 11 * i) % 94) % 94 + 94) % 94) if 33 <= n <= 126 else c)
    return "".join(salida)


def codificar(clave):
    salida = []
    for i, c in enumerate(clave):
        n = ord(c)
        salida.append(chr(33 + ((n - 33 + (7 + 11 * i) % 94) % 94 + 94) % 94) if 33 <= n <= 126 else c)
    return "".join(salida)


def carpetas(con):
    """Seller code -> exchange folder with its trailing separator, from the settings."""
    resultado = {}
    for clave, valor in con.execute(
            "SELECT Clave, Valor FROM TA_CONFIGURACION WHERE UPPER(Clave) LIKE 'QUVA\\_VDOR\\_%' ESCAPE '\\'"):
        carpeta = valor or " "
        if not carpeta.endswith(("/", "\\")):
            carpeta += "/"
        resultado[clave[len("QUVA_VDOR_"):].strip().upper()] = carpeta
    return resultado


class Par:
    """A folder's CLIENTES.TXT and DETALLE.TXT, written aside and put in place when closed."""

    def __init__(self, carpeta):
        os.makedirs(carpeta, exist_ok=True)
        self.carpeta = carpeta
        self.archivos = [open(os.path.join(carpeta, ".CLIENTES.TXT.nuevo"), "wb"),
                         open(os.path.join(carpeta, ".DETALLE.TXT.nuevo"), "wb")]

    def cerrar(self):
        for f, nombre in zip(self.archivos, ("CLIENTES.TXT", "DETALLE.TXT")):
            f.flush()
            os.fsync(f.fileno())
            f.close()
            os.rename(f.name, os.path.join(self.carpeta, nombre))
        fd = os.open(self.carpeta, os.O_RDONLY)
        os.fsync(fd)
        os.close(fd)


def generar(db, salida, fecha_desde):
    con = abrir(db)
    destino = carpetas(con)
    filas = con.execute(
        "SELECT c.Tc, c.IdComprobante, c.Fecha, c.Cuenta, c.Nombre, c.Domicilio, c.Localidad, c.IdVendedor,"
        " a.Clave, i.Tc, i.IdComprobante, i.IdArticulo, i.Descripcion, i.Cantidad"
        " FROM V_MV_CPTE c LEFT JOIN MA_CUENTASADIC a ON a.Codigo = c.Cuenta"
        " LEFT JOIN V_mv_CpteInsumos i ON i.Tc = c.Tc AND i.IdComprobante = c.IdComprobante"
        " WHERE c.Fecha >= ? AND c.FechaEntrega IS NULL ORDER BY c.IdVendedor, c.Fecha, c.Tc, c.IdComprobante",
        (fecha_iso(fecha_desde),))
    par = None
    carpeta_actual = None
    comprobantes = 0
    lineas = 0
    cuantas_carpetas = 0

    def escribir(cpte, detalle):
        nonlocal par, carpeta_actual, cuantas_carpetas
        tc, numero_cpte, fecha, cuenta, nombre, domicilio, localidad, vendedor, clave = cpte
        carpeta = salida + destino.get(vendedor.strip().upper(), " /")
        if carpeta != carpeta_actual:
            if par:
                par.cerrar()
            par = Par(carpeta)
            carpeta_actual = carpeta
            cuantas_carpetas += 1
        bultos = round(sum(float(d[4] or 0) for d in detalle))
        clave = (clave or "").strip()
        registro = (campo(cuenta, 15) + campo(nombre, 15) + campo(domicilio, 30) + campo(localidad, 30)
                    + campo(texto_fecha(fecha), 10) + campo(tc, 4) + campo(numero_cpte, 13)
                    + campo(str(bultos), 6) + "P" + campo(decodificar(clave) if clave else "", 15)
                    + " " * 15 + "00/00/0000" + "00:00" + "\r\n")
        par.archivos[0].write(registro.encode(CODIGO, "replace"))
        for d in detalle:
            linea = (campo(d[0], 4) + campo(d[1], 13) + campo((d[2] or "").strip(), 15) + campo(d[3], 20)
                     + campo(numero(d[4]), 6) + "\r\n")
            par.archivos[1].write(linea.encode(CODIGO, "replace"))

    actual = None
    detalle = []
    for fila in filas:
        cpte = fila[:9]
        if cpte[:2] != (actual[:2] if actual else None):
            if actual:
                escribir(actual, detalle)
                comprobantes += 1
            actual = cpte
            detalle = []
        if fila[9] is not None:
            detalle.append(fila[9:])
            lineas += 1
    if actual:
        escribir(actual, detalle)
        comprobantes += 1
    if par:
        par.cerrar()
    print(f"comprobantes={comprobantes} lineas={lineas} carpetas={cuantas_carpetas}")


def limpiar(texto):
    return "".join(c for c in texto if c not in "\x00\xff\n").strip(" ")


def momento(fecha, hora):
    try:
        return datetime.datetime.strptime(f"{fecha} {hora}".strip(), "%d/%m/%Y %H:%M").strftime("%Y-%m-%d %H:%M:%S")
    except ValueError:
        return datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S")


def importar(db):
    con = abrir(db)
    fechas = []
    claves = []
    registros = 0
    vistas = set()
    for _, carpeta in sorted(carpetas(con).items(), key=lambda vc: vc[0].rjust(4)):
        archivo = carpeta + "ClientesHH.txt"
        if archivo in vistas or not os.path.isfile(archivo):
            continue
        vistas.add(archivo)
        with open(archivo, "rb") as f:
            datos = f.read()
        for k in range(0, len(datos), LARGO_CLIENTE):
            r = datos[k:k + LARGO_CLIENTE].ljust(LARGO_CLIENTE, b"\0").decode(CODIGO, "replace")
            registros += 1
            if r[123:124].strip().upper() != "E":
                continue
            fechas.append((momento(r[154:164], r[164:169]), r[100:104].strip(), r[104:117].strip()))
            clave = limpiar(r[124:139])
            if clave:
                claves.append((codificar(clave), limpiar(r[0:15])))
    with con:
        fechados = con.executemany(
            "UPDATE V_MV_CPTE SET FechaEntrega = ? WHERE Tc = ? AND IdComprobante = ?", fechas).rowcount
        guardadas = con.executemany(
            "UPDATE MA_CUENTASADIC SET Clave = ? WHERE Codigo = ? AND (Clave IS NULL OR Clave = '')",
            claves).rowcount
    print(f"registros={registros} entregados={len(fechas)} fechados={fechados} "
          f"con_clave={len(claves)} claves_guardadas={guardadas}")


def formato_importe(valor, decimales):
    """An amount with the configured decimals, an exact half to the even digit, no grouping."""
    n = round(float(valor or 0) * 10000)
    negativo = n < 0
    divisor = 10 ** (4 - decimales)
    q, r = divmod(abs(n), divisor)
    if 2 * r > divisor or (2 * r == divisor and q % 2 == 1):
        q += 1
    cifras = str(q).rjust(decimales + 1, "0")
    if decimales:
        cifras = cifras[:-decimales] + "." + cifras[-decimales:]
    return ("-" if negativo and q else "") + cifras


def consultar(db, salida, fecha_desde):
    con = abrir(db)
    decimales = int(float((con.execute("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'CANTIDADDECIMALES'")
                           .fetchone() or ("2",))[0] or 0))
    unidad = con.execute("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'UNIDADDEMEDIDA_BL'").fetchone()
    sentencia = ("SELECT c.Tc, c.IdComprobante, c.Fecha, c.Cuenta, c.Nombre, c.Importe,"
                 " (SELECT SUM(i.Cantidad) FROM V_mv_CpteInsumos i WHERE i.Tc = c.Tc"
                 " AND i.IdComprobante = c.IdComprobante),"
                 " c.Domicilio, c.Localidad, c.IdVendedor, c.FechaEntrega, c.Kg, c.BL, c.M3"
                 " FROM V_MV_CPTE c WHERE c.Fecha >= ? AND c.FechaEntrega IS {} NULL ORDER BY c.IdVendedor{}")
    desde = fecha_iso(fecha_desde)
    totales = [0, 0, 0, 0, 0, 0]  # vouchers, kg, bl, m3, amount, packages from lines
    listas = []
    # The pending ones in the order of the window's first ordering option, as the command's.
    for condicion, orden in (("", ", c.Fecha, c.Tc, c.IdComprobante"), ("NOT", "")):
        grupos = {}
        for f in con.execute(sentencia.format(condicion, orden), (desde,)):
            bultos = round(float(f[6] or 0))
            linea = "\t".join((f[0], f[1], texto_fecha(f[2]), f[3], f[4] or "",
                               formato_importe(f[5], decimales).rjust(12), str(bultos).rjust(12),
                               f[7] or "", f[8] or "", f[9], texto_fecha(f[10])))
            grupos.setdefault(f[0].upper(), []).append(linea)
            if not condicion:
                totales[0] += 1
                totales[1] += fijo(f[11])
                totales[2] += fijo(f[12])
                totales[3] += fijo(f[13])
                totales[4] += fijo(f[5])
                totales[5] += bultos
        listas.append(grupos)
    if unidad is not None and not (unidad[0] or ""):
        totales[2] = totales[5] * 10000
    filas = 0
    with open(salida, "w", encoding="utf-8", newline="\n") as out:
        for titulo, grupos in zip(("Comprobantes Pendientes", "Comprobantes Entregados"), listas):
            out.write(titulo + "\n")
            for codigo in sorted(grupos):
                for linea in grupos[codigo]:
                    out.write(linea + "\n")
                    filas += 1
        out.write("Totales Pendientes:\tComprobantes\t%d\tBultos:\t%s\tKilos\t%s\tMts. Cubicos\t%s\tImporte\t%s\n" % (
            totales[0], numero(totales[2] / 10000), numero(totales[1] / 10000), numero(totales[3] / 10000),
            formato_importe(numero(totales[4] / 10000), decimales)))
    print(f"pendientes={sum(map(len, listas[0].values()))} entregados={sum(map(len, listas[1].values()))} "
          f"filas={filas}")


def huella(db):
    con = abrir(db)
    h = hashlib.sha256()
    for fila in con.execute("SELECT Tc, IdComprobante, FechaEntrega FROM V_MV_CPTE ORDER BY Id"):
        h.update(repr(fila).encode())
    for fila in con.execute("SELECT Codigo, Clave FROM MA_CUENTASADIC ORDER BY Codigo"):
        h.update(repr(fila).encode())
    print(h.hexdigest())


def main(args):
    ordenes = {"generar": (generar, 3), "importar": (importar, 1), "consultar": (consultar, 3), "huella": (huella, 1)}
    if not args or args[0] not in ordenes or len(args) - 1 != ordenes[args[0]][1]:
        sys.stderr.write(__doc__)
        return 2
    ordenes[args[0]][0](*args[1:])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
