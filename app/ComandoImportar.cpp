#include "ComandoImportar.h"
#include "ComandosLote.h"
#include "FrmQUVA.h"
#include "NovedadesVentana.h"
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
    FrmQUVA ventana;
    if (!ComandosLote::abrirVentana(ventana, args, err))
        return 2;
    const Novedades::Resumen r = NovedadesVentana::CargarNovedades(ventana);
    out << "importar: " << r.registros << " registros leídos, " << r.fechados << " comprobantes con fecha de entrega, "
        << r.claves << " claves guardadas, " << r.guardados << " archivos guardados en TESTIGO";
    if (r.conservados > 0)
        out << ", " << r.conservados << " archivos quedan en su carpeta para la próxima lectura";
    if (r.abandonado)
        out << " (lectura abandonada)";
    out << '\n';
    out.flush();
    ComandosLote::cerrarVentana(ventana);
    return ComandosLote::estadoFinal();
}
}  // namespace ComandoImportar
