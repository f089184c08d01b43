#include "ComandoEntregar.h"
#include "ComandosLote.h"
#include "FrmQUVA.h"
#include "OpcionesFiltro.h"
#include <QPair>
#include <QTextStream>
#include <QTreeWidget>

namespace ComandoEntregar {
namespace {
const char* const kUso = "uso: ruvanto entregar TC NUMERO [TC NUMERO ...] [filtros] [@-parámetros]";
// Without a first date the window's query starts today; the vouchers named may be older.
const QString kPrimerDia = QStringLiteral("01/01/1900");
}  // namespace

int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    OpcionesFiltro opciones;
    QStringList resto;
    QString error;
    if (!opciones.leer(args, resto, error)) {
        err << "ruvanto entregar: " << error << '\n' << kUso << '\n' << OpcionesFiltro::uso() << Qt::endl;
        return 2;
    }
    QStringList parametros;
    QStringList palabras;
    for (const QString& p : std::as_const(resto))
        (p.startsWith(QLatin1Char('@')) ? parametros : palabras).append(p);
    if (palabras.isEmpty() || palabras.size() % 2 != 0) {
        err << "ruvanto entregar: se espera un tipo y un número por comprobante\n" << kUso << Qt::endl;
        return 2;
    }
    QList<QPair<QString, QString>> pedidos;
    for (int i = 0; i < palabras.size(); i += 2)
        pedidos.append({palabras[i].trimmed(), palabras[i + 1].trimmed()});
    if (!opciones.campos.contains(QStringLiteral("Fecha_desde")))
        opciones.campos[QStringLiteral("Fecha_desde")] = kPrimerDia;

    FrmQUVA ventana;
    if (!ComandosLote::abrirConFiltros(ventana, parametros, opciones, QStringLiteral("entregar"), err))
        return 2;
    ventana.CmdCargar_Click();

    long tildados = 0;
    bool faltan = false;
    for (const auto& [tc, numero] : std::as_const(pedidos)) {
        bool hallado = false;
        for (int i = 0; i < ventana.ListView1->topLevelItemCount(); ++i) {
            QTreeWidgetItem* fila = ventana.ListView1->topLevelItem(i);
            if (fila->text(0).trimmed().compare(tc, Qt::CaseInsensitive) == 0
                && fila->text(1).trimmed().compare(numero, Qt::CaseInsensitive) == 0) {
                if (fila->checkState(0) != Qt::Checked)
                    ++tildados;
                fila->setCheckState(0, Qt::Checked);
                hallado = true;
            }
        }
        if (!hallado) {
            err << "ruvanto entregar: " << tc << ' ' << numero << " no está entre los comprobantes pendientes\n";
            faltan = true;
        }
    }
    long fechados = 0;
    if (tildados > 0) {
        ventana.ErrorGrabacion = false;
        ventana.UtilBrix1_Comando(QStringLiteral("GRABAR"));
        if (!ventana.ErrorGrabacion)
            fechados = tildados;
    }
    out << "entregar: " << fechados << " comprobantes con fecha de entrega";
    if (ventana.ErrorGrabacion)
        out << " (la grabación falló)";
    out << '\n';
    out.flush();
    err.flush();
    ComandosLote::cerrarVentana(ventana);
    const int estado = ComandosLote::estadoFinal();
    return estado == 0 && faltan ? 1 : estado;
}
}  // namespace ComandoEntregar
