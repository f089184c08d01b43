/*
 * Builds and paints the summary page that opens the pending deliveries report. tabla turns a
 * ResumenPendientes into rows of text, with the header first and the total last. dibujar paints a
 * title, the counting day and that table, and then, when there is at least one seller, two charts
 * that share the remaining height. Each chart is a QChart built on the heap and handed to pintar,
 * which renders it into its rectangle of the page.
 */
#include "PaginaResumen.h"
#include "ModGlobal.h"
#include "VbText.h"
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QPainter>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace PaginaResumen {
namespace {
// Category names in the order of lineas, so the n-th category labels the n-th value of every bar
// set built from the same list.
QStringList vendedores(const QList<ResumenPendientes::Linea>& lineas)
{
    QStringList nombres;
    for (const auto& l : lineas)
        nombres << l.vendedor;
    return nombres;
}

// Paints a chart into a rectangle of the page, through a scene of its own.
void pintar(QPainter& p, const QRectF& destino, QChart* grafico)
{
    // The scene deletes its items when it is destroyed at the end of this call, so each chart
    // handed in is painted once and then freed.
    QGraphicsScene escena;
    escena.addItem(grafico);  // the scene owns it from here
    // Laid out at a screen-like size, then scaled onto the page: its fonts keep their proportion.
    const QSizeF tamano(900, 900 * destino.height() / destino.width());
    grafico->resize(tamano);
    grafico->setBackgroundVisible(false);
    escena.setSceneRect(QRectF(QPointF(0, 0), tamano));
    // render keeps the aspect ratio while scaling the scene into destino. Because tamano has
    // destino's shape, the chart fills the rectangle: a destination of 600 by 300 is laid out at
    // 900 by 450.
    escena.render(&p, destino, escena.sceneRect());
}

// A bar chart of one series with the sellers along the bottom and round figures up the side.
QChart* graficoPorVendedor(const QString& titulo, QAbstractBarSeries* serie,
                           const QList<ResumenPendientes::Linea>& lineas, const QString& formato)
{
    auto* grafico = new QChart;
    grafico->setTitle(titulo);
    grafico->addSeries(serie);
    auto* ejeX = new QBarCategoryAxis;
    ejeX->append(vendedores(lineas));
    grafico->addAxis(ejeX, Qt::AlignBottom);
    serie->attachAxis(ejeX);
    auto* ejeY = new QValueAxis;
    ejeY->setLabelFormat(formato);
    grafico->addAxis(ejeY, Qt::AlignLeft);
    serie->attachAxis(ejeY);
    // Called after the series is attached, when the axis knows its data range; it widens that
    // range to round tick values.
    ejeY->applyNiceNumbers();
    return grafico;
}

QChart* graficoImportes(const QList<ResumenPendientes::Linea>& lineas)
{
    auto* importes = new QBarSet(QStringLiteral("Importe"));
    for (const auto& l : lineas)
        *importes << l.importe;
    auto* serie = new QBarSeries;
    serie->append(importes);
    QChart* grafico = graficoPorVendedor(QStringLiteral("Importe pendiente por vendedor"), serie, lineas,
                                         QStringLiteral("%.0f"));
    // The chart holds a single bar set, so a legend would only repeat the title.
    grafico->legend()->hide();
    return grafico;
}

QChart* graficoDemoras(const QList<ResumenPendientes::Linea>& lineas)
{
    auto* serie = new QStackedBarSeries;
    const QStringList titulos = ResumenPendientes::titulosBandas();
    // One stacked set per waiting band, each holding that band's count for every seller in the
    // order of lineas. Each seller's bar therefore stacks its counts of all bands.
    for (int b = 0; b < ResumenPendientes::Bandas; ++b) {
        auto* banda = new QBarSet(titulos.at(b));
        for (const auto& l : lineas)
            *banda << l.bandas[b];
        serie->append(banda);
    }
    QChart* grafico = graficoPorVendedor(QStringLiteral("Comprobantes por días de espera"), serie, lineas,
                                         QStringLiteral("%d"));
    grafico->legend()->setAlignment(Qt::AlignBottom);
    return grafico;
}

// The table: a header and one line per seller, then the total line. Returns its height.
double pintarTabla(QPainter& p, const QRectF& area, const QList<QStringList>& filas)
{
    // The column count comes from the header row. A shorter row prints its missing cells empty
    // through value().
    const int columnas = filas.value(0).size();
    const double alto = QFontMetricsF(p.font(), p.device()).lineSpacing() * 1.4;
    const double ancho = area.width() / columnas;
    QFont normal = p.font();
    QFont negrita = normal;
    negrita.setBold(true);
    for (int f = 0; f < filas.size(); ++f) {
        // The header and the last row, the total, are bold. The rule is drawn under the header and
        // over the total.
        const bool destacada = f == 0 || f == filas.size() - 1;
        p.setFont(destacada ? negrita : normal);
        const double y = area.top() + f * alto;
        for (int c = 0; c < columnas; ++c) {
            const QRectF celda(area.left() + c * ancho, y, ancho, alto);
            // Three percent of the column width stays free on each side. The seller column is
            // left-aligned and the figures right-aligned.
            p.drawText(celda.adjusted(ancho * 0.03, 0, -ancho * 0.03, 0),
                       (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, filas[f].value(c));
        }
        if (destacada)
            p.drawLine(QPointF(area.left(), y + (f == 0 ? alto : 0)), QPointF(area.right(), y + (f == 0 ? alto : 0)));
    }
    p.setFont(normal);
    // With five rows and a line spacing of 10, each row is 14 high and the table takes 70, the
    // amount dibujar moves down by.
    return filas.size() * alto;
}
}  // namespace

QList<QStringList> tabla(const ResumenPendientes& resumen)
{
    const QStringList titulos = QStringList{QStringLiteral("Vendedor"), QStringLiteral("Comprobantes"),
                                            QStringLiteral("Bultos"), QStringLiteral("Kilos"),
                                            QStringLiteral("Importe")}
        + ResumenPendientes::titulosBandas();
    // One row's cells in the header's order: the name, the counts, the kilos, the amount through
    // FormatoNumero, then one count per band.
    auto celdas = [](const QString& vendedor, const ResumenPendientes::Linea& l) {
        QStringList c{vendedor, QString::number(l.comprobantes), QString::number(l.bultos), VbText::number(l.kilos),
                      ModGlobal::FormatoNumero(VbText::number(l.importe), -1).toString()};
        for (long n : l.bandas)
            c << QString::number(n);
        return c;
    };
    QList<QStringList> filas{titulos};
    for (const auto& l : resumen.vendedores())
        filas << celdas(l.vendedor, l);
    // The total row is added even when there are no sellers, so the table always has a header and
    // a total.
    filas << celdas(QStringLiteral("Total"), resumen.total());
    return filas;
}

void dibujar(QPainter& p, const QRectF& area, const ResumenPendientes& resumen, const QList<QStringList>& filas,
             const QDate& hoy)
{
    QFont titulo(QStringLiteral("DejaVu Sans"), 14, QFont::Bold);
    QFont normal(QStringLiteral("DejaVu Sans"), 9);
    p.setFont(titulo);
    const double altoTitulo = QFontMetricsF(titulo, p.device()).lineSpacing() * 1.6;
    p.drawText(QRectF(area.left(), area.top(), area.width(), altoTitulo), Qt::AlignLeft | Qt::AlignVCenter, Titulo());
    p.setFont(normal);
    const double altoLinea = QFontMetricsF(normal, p.device()).lineSpacing() * 1.4;
    double y = area.top() + altoTitulo;
    p.drawText(QRectF(area.left(), y, area.width(), altoLinea), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Días de espera contados al ") + hoy.toString(QStringLiteral("dd/MM/yyyy")));
    y += altoLinea * 1.5;
    // The table gets the whole remaining height and is not clipped. y then moves past the table
    // plus one blank line.
    y += pintarTabla(p, QRectF(area.left(), y, area.width(), area.height()), filas) + altoLinea;

    const QList<ResumenPendientes::Linea> lineas = resumen.vendedores();
    // With no sellers, only the title, the date and the table are painted.
    if (lineas.isEmpty())
        return;
    // The space left below the table, less one line kept between the two charts, is split evenly:
    // amounts on top, waiting bands below.
    const double altoGrafico = (area.bottom() - y - altoLinea) / 2;
    pintar(p, QRectF(area.left(), y, area.width(), altoGrafico), graficoImportes(lineas));
    pintar(p, QRectF(area.left(), y + altoGrafico + altoLinea, area.width(), altoGrafico), graficoDemoras(lineas));
}
}  // namespace PaginaResumen
