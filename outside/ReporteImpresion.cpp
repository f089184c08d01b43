/*
 * Prints a report in three passes over one device. medir takes the page and font measures and
 * scales the column widths; bandas flattens the grouped data into body bands, each with its
 * height; paginar splits those bands into pages. imprimir then paints each page's header lines,
 * column titles, bands and footer, and fills the field marks through expandir with the page number
 * and page count.
 */
#include "ReporteImpresion.h"
#include "AppError.h"
#include "ReporteErrores.h"
#include "ReporteFormato.h"
#include "ReportePlantilla.h"
#include "VbText.h"
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {
// Keeps text off the cell borders: with an average character width w, each side loses 0.35w, so
// the text area is the cell's width minus 0.7w.
constexpr double kPadding = 0.35;  // of a character width, on each side of a cell

QString elidir(const QFont& f, QPaintDevice* d, const QString& texto, double ancho)
{
    return QFontMetricsF(f, d).elidedText(texto, Qt::ElideRight, ancho);
}
}  // namespace

ReporteImpresion::ReporteImpresion(const ReporteDefinicion& def, const ReporteDatos& datos,
                                   const QMap<QString, QString>& formulas, const QDateTime& fechaImpresion)
    : m_def(def), m_datos(datos), m_formulas(formulas), m_fecha(fechaImpresion)
{
    // All three fonts come from the 8-point normal font used for rows: a bold copy for titles and
    // sums, and a 13-point bold copy for title header lines.
    m_normal = QFont(QStringLiteral("Sans Serif"), 8);
    m_normal.setStyleHint(QFont::SansSerif);
    m_negrita = m_normal;
    m_negrita.setBold(true);
    m_titulo = m_negrita;
    m_titulo.setPointSize(13);
}

ReporteImpresion::Medidas ReporteImpresion::medir(QPagedPaintDevice& hoja) const
{
    Medidas m;
    m.ancho = hoja.width();
    m.alto = hoja.height();
    const QFontMetricsF fm(m_normal, &hoja);
    m.linea = fm.lineSpacing() * 1.3;
    // Converts a quarter of a millimetre into device units: at 600 dpi, 600 × 0.25 / 25.4 ≈ 5.9.
    m.trazo = hoja.logicalDpiY() * 0.25 / 25.4;  // a quarter of a millimetre
    int caracteres = 0;
    for (const auto& c : m_def.columnas)
        caracteres += c.ancho;
    double x = 0;
    for (const auto& c : m_def.columnas) {
        // The page width is shared out in proportion to the characters each column asks for. On a
        // 1000-unit page, columns of 10, 30 and 10 get 200, 600 and 200, starting at x 0, 200 and
        // 800.
        const double w = m.ancho * c.ancho / caracteres;
        m.x << x;
        m.anchos << w;
        x += w;
    }
    // Space reserved on every page: the header lines, a half-line gap, the 1.2-line column-title
    // row and a 0.3-line gap. These are the same offsets imprimir paints at.
    m.cabecera = alturaLineas(hoja, m_def.encabezado) + m.linea * 0.5 + m.linea * 1.2 + m.linea * 0.3;
    // The footer lines plus room for the rule above them, which is drawn 0.4 line into this space
    // with the lines starting 0.2 line below it.
    m.pie = alturaLineas(hoja, m_def.pie) + m.linea * 0.8;
    return m;
}

double ReporteImpresion::alturaLineas(QPagedPaintDevice& hoja, const QList<ReporteDefinicion::Linea>& lineas) const
{
    double alto = 0;
    for (const auto& l : lineas)
        alto += QFontMetricsF(l.titulo ? m_titulo : m_normal, &hoja).lineSpacing() * 1.3;
    return alto;
}

QList<ReporteImpresion::Banda> ReporteImpresion::bandas(const Medidas& m) const
{
    QList<Banda> r;
    // Each group gives a title band, one band per row and a subtotal band. A report with no groups
    // gets a single notice band instead, and a grand total always closes the list.
    for (int g = 0; g < m_datos.grupos.size(); ++g) {
        r.append({Clase::TituloGrupo, g, -1, m.linea * 1.5});
        for (int f = 0; f < m_datos.grupos.at(g).filas.size(); ++f)
            r.append({Clase::Fila, g, f, m.linea});
        r.append({Clase::PieGrupo, g, -1, m.linea * 1.4});
    }
    if (m_datos.grupos.isEmpty())
        r.append({Clase::SinFilas, -1, -1, m.linea * 1.5});
    r.append({Clase::Total, -1, -1, m.linea * 1.8});
    return r;
}

QList<QList<ReporteImpresion::Banda>> ReporteImpresion::paginar(const QList<Banda>& bandas, const Medidas& m) const
{
    const double cuerpo = m.alto - m.cabecera - m.pie;
    QList<QList<Banda>> paginas(1);
    double y = 0;
    for (int i = 0; i < bandas.size(); ++i) {
        const Banda& b = bandas.at(i);
        // A group's title goes with its first row.
        const double necesario = b.alto + (b.clase == Clase::TituloGrupo && i + 1 < bandas.size() ? bandas.at(i + 1).alto : 0);
        // Because a new page is opened only when the current one already holds something, a band
        // taller than the body still stands alone on one page.
        if (y + necesario > cuerpo && !paginas.last().isEmpty()) {
            paginas.append(QList<Banda>());
            y = 0;
            // A group that goes on from the page before is named again.
            if (b.clase == Clase::Fila || b.clase == Clase::PieGrupo) {
                const Banda sigue{Clase::TituloGrupoSigue, b.grupo, -1, m.linea * 1.5};
                paginas.last().append(sigue);
                y += sigue.alto;
            }
        }
        paginas.last().append(b);
        y += b.alto;
    }
    return paginas;
}

int ReporteImpresion::imprimir(QPagedPaintDevice& hoja) const
{
    const Medidas m = medir(hoja);
    // Pages are worked out before any painting because every page's header and footer can show the
    // page count.
    const QList<QList<Banda>> paginas = paginar(bandas(m), m);
    QPainter p;
    if (!p.begin(&hoja))
        throw AppError(ErrNum::PathFileAccess, QStringLiteral("No se puede imprimir el reporte %1.").arg(m_def.nombre),
                       ErrReporte::fuente());
    QPen pen(Qt::black);
    pen.setWidthF(m.trazo);
    p.setPen(pen);
    // The cover is painted inside a saved painter state, so its pen and font changes do not reach
    // the report pages.
    if (m_portada) {
        p.save();
        m_portada(p, QRectF(0, 0, m.ancho, m.alto));
        p.restore();
        hoja.newPage();
    }
    // Page fields count report pages only: with a cover and three report pages, {#Pagina} runs
    // from 1 to 3 and {#Paginas} is 3, while the return value is 4.
    const int total = static_cast<int>(paginas.size());
    for (int n = 0; n < total; ++n) {
        if (n > 0)
            hoja.newPage();
        double y = dibujarLineas(p, m_def.encabezado, 0, m, n + 1, total) + m.linea * 0.5;
        dibujarTitulos(p, y, m);
        // Bands start at the height reserved by medir, so every page's body begins at the same
        // place.
        y = m.cabecera;
        for (const Banda& b : paginas.at(n)) {
            dibujarBanda(p, b, y, m, n + 1, total);
            y += b.alto;
        }
        const double pie = m.alto - m.pie + m.linea * 0.4;
        p.drawLine(QPointF(0, pie), QPointF(m.ancho, pie));
        dibujarLineas(p, m_def.pie, pie + m.linea * 0.2, m, n + 1, total);
    }
    p.end();
    return total + (m_portada ? 1 : 0);
}

double ReporteImpresion::dibujarLineas(QPainter& p, const QList<ReporteDefinicion::Linea>& lineas, double y,
                                       const Medidas& m, int pagina, int paginas) const
{
    for (const auto& l : lineas) {
        // Each line's height comes from its own font, measured the same way as in alturaLineas, so
        // the header drawn here fills exactly what medir reserved.
        const QFont& f = l.titulo ? m_titulo : m_normal;
        p.setFont(f);
        const double alto = QFontMetricsF(f, p.device()).lineSpacing() * 1.3;
        const QRectF r(0, y, m.ancho, alto);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, expandir(l.izquierda, -1, pagina, paginas));
        p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, expandir(l.centro, -1, pagina, paginas));
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, expandir(l.derecha, -1, pagina, paginas));
        y += alto;
    }
    return y;
}

void ReporteImpresion::dibujarTitulos(QPainter& p, double y, const Medidas& m) const
{
    p.setFont(m_negrita);
    // Padding is taken from the normal font even for the bold titles, so the titles line up with
    // the cells below them.
    const double pad = QFontMetricsF(m_normal, p.device()).averageCharWidth() * kPadding;
    const double alto = m.linea * 1.2;
    p.drawLine(QPointF(0, y), QPointF(m.ancho, y));
    for (int c = 0; c < m_def.columnas.size(); ++c) {
        const auto& col = m_def.columnas.at(c);
        const QRectF r(m.x.at(c) + pad, y, m.anchos.at(c) - 2 * pad, alto);
        p.drawText(r, (col.numerica() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                   elidir(m_negrita, p.device(), col.titulo, r.width()));
    }
    p.drawLine(QPointF(0, y + alto), QPointF(m.ancho, y + alto));
}

void ReporteImpresion::dibujarBanda(QPainter& p, const Banda& b, double y, const Medidas& m, int pagina,
                                    int paginas) const
{
    switch (b.clase) {
    case Clase::TituloGrupo:
    case Clase::TituloGrupoSigue: {
        p.setFont(m_negrita);
        QString texto = expandir(m_def.grupoEncabezado, b.grupo, pagina, paginas);
        if (b.clase == Clase::TituloGrupoSigue)
            texto += QStringLiteral(" (continuación)");
        p.drawText(QRectF(0, y, m.ancho, b.alto), Qt::AlignLeft | Qt::AlignBottom, texto);
        return;
    }
    case Clase::Fila: {
        p.setFont(m_normal);
        const double pad = QFontMetricsF(m_normal, p.device()).averageCharWidth() * kPadding;
        const ReporteDatos::Fila& fila = m_datos.grupos.at(b.grupo).filas.at(b.fila);
        for (int c = 0; c < m_def.columnas.size(); ++c) {
            const auto& col = m_def.columnas.at(c);
            const QRectF r(m.x.at(c) + pad, y, m.anchos.at(c) - 2 * pad, b.alto);
            // indices gives, for each definition column, the position of its value in the row.
            const QString texto = ReporteFormato::celda(col, fila.value(m_datos.indices.at(c)));
            p.drawText(r, (col.numerica() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                       elidir(m_normal, p.device(), texto, r.width()));
        }
        return;
    }
    case Clase::PieGrupo:
        dibujarSumas(p, expandir(m_def.grupoPie, b.grupo, pagina, paginas), m_datos.grupos.at(b.grupo).sumas, y,
                     b.alto, m);
        return;
    case Clase::Total:
        // The grand total draws a rule three strokes below the band's top, then starts its sums
        // line, with that line's own rule, six strokes down, so the total sits under a double
        // rule.
        p.drawLine(QPointF(0, y + m.trazo * 3), QPointF(m.ancho, y + m.trazo * 3));
        dibujarSumas(p, expandir(m_def.totalTexto, -1, pagina, paginas), m_datos.totales, y + m.trazo * 6,
                     b.alto - m.trazo * 6, m);
        return;
    case Clase::SinFilas:
        p.setFont(m_normal);
        p.drawText(QRectF(0, y, m.ancho, b.alto), Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("No hay comprobantes para los filtros elegidos."));
        return;
    }
}

// The line's text fills the cells left of the first summed column; each sum sits under its column.
void ReporteImpresion::dibujarSumas(QPainter& p, const QString& texto, const QList<double>& sumas, double y,
                                   double alto, const Medidas& m) const
{
    p.setFont(m_negrita);
    const double pad = QFontMetricsF(m_normal, p.device()).averageCharWidth() * kPadding;
    // When no column sums, primera stays at the column count: the text then takes the whole width
    // and no sum is drawn.
    int primera = static_cast<int>(m_def.columnas.size());
    for (int c = 0; c < m_def.columnas.size(); ++c) {
        if (m_def.columnas.at(c).suma) {
            primera = c;
            break;
        }
    }
    const double finTexto = primera < m.x.size() ? m.x.at(primera) : m.ancho;
    p.drawLine(QPointF(0, y), QPointF(m.ancho, y));
    p.drawText(QRectF(pad, y, finTexto - 2 * pad, alto), Qt::AlignLeft | Qt::AlignVCenter,
               elidir(m_negrita, p.device(), texto, finTexto - 2 * pad));
    for (int c = primera; c < m_def.columnas.size(); ++c) {
        const auto& col = m_def.columnas.at(c);
        if (!col.suma)
            continue;
        const QRectF r(m.x.at(c) + pad, y, m.anchos.at(c) - 2 * pad, alto);
        // sumas is read by the column's position in the definition, not by a count of the summed
        // columns.
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, elidir(m_negrita, p.device(), ReporteFormato::numero(col, sumas.at(c)), r.width()));
    }
}

QString ReporteImpresion::expandir(const QString& plantilla, int grupo, int pagina, int paginas) const
{
    return ReportePlantilla::expandir(plantilla, [&](const ReportePlantilla::Marca& marca) -> QString {
        // Formula fields are looked up by their lower-case name, matching the map's keys; special
        // names are also matched regardless of case.
        const QString nombre = marca.nombre.toLower();
        if (marca.clase == QLatin1Char('@'))
            return m_formulas.value(nombre);
        if (marca.clase == QLatin1Char('#')) {
            if (nombre == QLatin1String("pagina"))
                return QString::number(pagina);
            if (nombre == QLatin1String("paginas"))
                return QString::number(paginas);
            if (nombre == QLatin1String("fechaimpresion"))
                return m_fecha.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
            // Any other special name gives a row count: the group's own rows inside a group band,
            // and the report's total rows everywhere else.
            return QString::number(grupo >= 0 ? m_datos.grupos.at(grupo).filas.size() : m_datos.filas);
        }
        // Column fields take their value from the group's first row, using the name as written. In
        // header, footer and grand-total lines they come out blank.
        if (grupo < 0)
            return QString();
        return VbText::str(m_datos.valor(m_datos.grupos.at(grupo).filas.first(), marca.nombre)).trimmed();
    });
}
