#include "ComandoConsultar.h"
#include "ComandosLote.h"
#include "FrmQUVA.h"
#include "OpcionesFiltro.h"
#include <QLabel>
#include <QTabWidget>
#include <QTextStream>
#include <QTreeWidget>

namespace ComandoConsultar {
namespace {
void imprimirLista(const QString& titulo, const QTreeWidget* lista, QTextStream& out)
{
    out << titulo << '\n';
    const int columnas = lista->columnCount();
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* fila = lista->topLevelItem(i);
        for (int c = 0; c < columnas; ++c) {
            if (c > 0)
                out << '\t';
            out << fila->text(c);
        }
        out << '\n';
    }
}
}  // namespace

int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    OpcionesFiltro opciones;
    QStringList parametros;
    QString error;
    if (!opciones.leer(args, parametros, error)) {
        err << "ruvanto consultar: " << error << '\n'
            << "uso: ruvanto consultar [filtros] [@-parámetros]\n"
            << OpcionesFiltro::uso() << Qt::endl;
        return 2;
    }
    FrmQUVA ventana;
    if (!ComandosLote::abrirConFiltros(ventana, parametros, opciones, QStringLiteral("consultar"), err))
        return 2;
    ventana.CmdCargar_Click();
    imprimir(ventana, out);
    out.flush();
    ComandosLote::cerrarVentana(ventana);
    return ComandosLote::estadoFinal();
}

void imprimir(const FrmQUVA& ventana, QTextStream& out)
{
    imprimirLista(ventana.SSTab1->tabText(0), ventana.ListView1, out);
    imprimirLista(ventana.SSTab1->tabText(1), ventana.ListView2, out);
    const QList<const QLabel*> valores = {ventana.LblCpte, ventana.LblBultos, ventana.LblKilos, ventana.LblM3,
                                          ventana.LblImporte};
    out << ventana.LblTotales->text();
    for (int i = 0; i < valores.size(); ++i)
        out << '\t' << ventana.lblTitulosTotales[i]->text() << '\t' << valores[i]->text();
    out << '\n';
}
}  // namespace ComandoConsultar
