#include "ComandoGenerar.h"
#include "ComandosLote.h"
#include "FrmQUVA.h"
#include "IntercambioEscritor.h"
#include "OpcionesFiltro.h"
#include <QDir>
#include <QTextStream>

namespace ComandoGenerar {
int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    OpcionesFiltro opciones;
    QStringList parametros;
    QString error;
    if (!opciones.leer(args, parametros, error)) {
        err << "ruvanto generar: " << error << '\n'
            << "uso: ruvanto generar [filtros] [@-parámetros]\n"
            << OpcionesFiltro::uso() << Qt::endl;
        return 2;
    }
    FrmQUVA ventana;
    if (!ComandosLote::abrirConFiltros(ventana, parametros, opciones, QStringLiteral("generar"), err))
        return 2;
    // The window's own writer, kept in sight so that its account outlives the run.
    std::shared_ptr<const QList<IntercambioEscritor::Carpeta>> carpetas;
    ventana.complementos.escritorIntercambio = [&carpetas](FrmQUVA&) {
        auto escritor = std::make_unique<IntercambioEscritor>();
        carpetas = escritor->carpetas();
        return escritor;
    };
    ventana.CmdGenerar_Click();

    long total = 0;
    QStringList detalle;
    if (carpetas) {
        for (const IntercambioEscritor::Carpeta& c : *carpetas) {
            total += c.comprobantes;
            detalle.append(QDir::toNativeSeparators(c.carpeta) + QStringLiteral(" ") + QString::number(c.comprobantes));
        }
    }
    out << "generar: " << total << " comprobantes escritos";
    if (!detalle.isEmpty())
        out << " en " << detalle.size() << (detalle.size() == 1 ? " carpeta: " : " carpetas: ")
            << detalle.join(QStringLiteral(", "));
    out << '\n';
    out.flush();
    ComandosLote::cerrarVentana(ventana);
    return ComandosLote::estadoFinal();
}
}  // namespace ComandoGenerar
