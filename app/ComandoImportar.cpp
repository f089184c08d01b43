#include "ComandoImportar.h"
#include "ComandosLote.h"
#include "Novedades.h"
#include "Pasos.h"
#include "Utiles.h"
#include "Vendedores.h"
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
    Pasos([](const AppError& e) { return Utiles::MostrarError(e); })([&] {
        for (const Vendedores::Vendedor& v : Vendedores::Leer())
            vendedores.append(v.id);
    });
    const Novedades::Resumen r = Novedades().CargarNovedades(vendedores);
    out << "importar: " << r.registros << " registros leídos, " << r.fechados << " comprobantes con fecha de entrega, "
        << r.claves << " claves guardadas, " << r.guardados << " archivos guardados en TESTIGO";
    if (r.conservados > 0)
        out << ", " << r.conservados << " archivos quedan en su carpeta para la próxima lectura";
    if (r.abandonado)
        out << " (lectura abandonada)";
    out << '\n';
    out.flush();
    ComandosLote::cerrar();
    return ComandosLote::estadoFinal();
}
}  // namespace ComandoImportar
