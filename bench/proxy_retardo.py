#!/usr/bin/env python3
"""A TCP proxy on the loopback that adds a fixed delay to each direction and counts round trips,
for the benchmarks on a database server (this machine's kernel has no netem).

  proxy_retardo.py PUERTO_LOCAL PUERTO_DESTINO RETARDO_MS CUENTA

Listens on 127.0.0.1:PUERTO_LOCAL only and forwards every connection to 127.0.0.1:PUERTO_DESTINO.
Each chunk read is written on RETARDO_MS milliseconds after it arrived, in order, in both
directions: a link whose latency is RETARDO_MS each way, without a bandwidth limit.

A round trip is counted each time the server answers after the client has sent something (the
client waited for that answer). After each connection ends, CUENTA is rewritten with the totals
since start: "viajes=N conexiones=N bytes_cliente=N bytes_servidor=N".
At most 32 connections at once; further ones are refused. Ends on SIGTERM or SIGINT.
"""
import asyncio
import os
import signal
import sys

MAX_CONEXIONES = 32


class Totales:
    def __init__(self, archivo):
        self.archivo = archivo
        self.viajes = 0
        self.conexiones = 0
        self.bytes = [0, 0]
        self.abiertas = 0

    def escribir(self):
        aparte = self.archivo + ".nuevo"
        with open(aparte, "w") as f:
            f.write(f"viajes={self.viajes} conexiones={self.conexiones} "
                    f"bytes_cliente={self.bytes[0]} bytes_servidor={self.bytes[1]}\n")
        os.replace(aparte, self.archivo)


async def bombear(lector, escritor, retardo, totales, estado, sentido):
    """Reads from one side and writes to the other RETARDO after each chunk arrived."""
    cola = asyncio.Queue()
    loop = asyncio.get_running_loop()

    async def entregar():
        while True:
            llegada, datos = await cola.get()
            if datos is None:
                break
            espera = llegada + retardo - loop.time()
            if espera > 0:
                await asyncio.sleep(espera)
            escritor.write(datos)
            await escritor.drain()
        if escritor.can_write_eof():
            escritor.write_eof()

    tarea = asyncio.create_task(entregar())
    try:
        while True:
            datos = await lector.read(65536)
            if not datos:
                break
            totales.bytes[sentido] += len(datos)
            if sentido == 1 and estado["ultimo"] == 0:
                totales.viajes += 1
            estado["ultimo"] = sentido
            await cola.put((loop.time(), datos))
    except ConnectionError:
        pass
    await cola.put((0, None))
    try:
        await tarea
    except ConnectionError:
        pass


async def atender(cliente_r, cliente_w, destino, retardo, totales):
    if totales.abiertas >= MAX_CONEXIONES:
        cliente_w.close()
        return
    totales.abiertas += 1
    totales.conexiones += 1
    try:
        servidor_r, servidor_w = await asyncio.open_connection("127.0.0.1", destino)
    except OSError:
        totales.abiertas -= 1
        cliente_w.close()
        return
    estado = {"ultimo": 1}
    await asyncio.gather(bombear(cliente_r, servidor_w, retardo, totales, estado, 0),
                         bombear(servidor_r, cliente_w, retardo, totales, estado, 1))
    for w in (cliente_w, servidor_w):
        w.close()
    totales.abiertas -= 1
    totales.escribir()


async def principal(puerto, destino, retardo_ms, archivo):
    totales = Totales(archivo)
    totales.escribir()
    servidor = await asyncio.start_server(
        lambda r, w: atender(r, w, destino, retardo_ms / 1000.0, totales), "127.0.0.1", puerto)
    fin = asyncio.Event()
    loop = asyncio.get_running_loop()
    for s in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(s, fin.set)
    async with servidor:
        await fin.wait()
    totales.escribir()


def main(args):
    if len(args) != 4:
        sys.stderr.write(__doc__)
        return 2
    asyncio.run(principal(int(args[0]), int(args[1]), float(args[2]), args[3]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
