/*
 * Runs the `importar` batch command, which refuses any word that is not an @-parameter, opens the
 * run and collects the seller ids. It loads their results files through Novedades, printing
 * warnings on stdout. It prints a total line and one line per file read, records the import with
 * the current time, and closes the run before computing the exit status.
 */
#include "ComandoImportar.h"
#include "ComandosLote.h"
#include "Novedades.h"
#include "Pasos.h"
#include "ResumenCorrida.h"
#include "UltimasCorridas.h"
#include "Utiles.h"
#include "Vendedores.h"
#include "ModGlobal.h"
#include <QTextStream>

namespace ComandoImportar {
int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    for (const QString& palabra : args) {
        if (!palabra.startsWith(QLatin1Char('@'))) {
            err << "ruvanto importar: no se esperaba \"" << palabra << "\"\n"
                << "uso: ruvanto importar [@-parámetros]" << Qt::endl;
            return 2;
        }
    }
    if (!ComandosLote::abrir(args, err))
        return 2;
    QStringList vendedores;
    // A failure while reading the sellers goes to Utiles::MostrarError instead of ending the
    // command, and the import goes on with the ids appended before it.
    Pasos([](const AppError& e) { return Utiles::MostrarError(e); })([&] {
        for (const Vendedores::Vendedor& v : Vendedores::Leer())
            vendedores.append(v.id);
    });
    Novedades novedades;
    novedades.advertir = [&out](const QString& texto) { out << "advertencia: " << texto << Qt::endl; };
    const Novedades::Resumen r = novedades.CargarNovedades(vendedores);
    // All three counters at zero with no abandonment means no results file was found, so the total
    // line gets this note before it.
    if (r.registros == 0 && r.guardados == 0 && r.conservados == 0 && !r.abandonado)
        out << "importar: no hay archivos de resultados para leer\n";
    out << "importar: " << ResumenCorrida::totalImportacion(r) << '\n';
    for (const Novedades::Lectura& l : r.lecturas)
        out << "importar: " << ResumenCorrida::lineaLectura(l) << '\n';
    UltimasCorridas::recordarImportacion(r, ModGlobal::ahora());
    out.flush();
    ComandosLote::cerrar();
    // A file that stays is work left undone: the run says so in its status too.
    const int estado = ComandosLote::estadoFinal();
    // Example: estadoFinal 0 with two files kept gives 1. estadoFinal 1 gives 1 whatever was kept.
    return estado == 0 && r.conservados > 0 ? 1 : estado;
}
}  // namespace ComandoImportar
