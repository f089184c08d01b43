/*
 * Turns the results of a generation or of an import into Spanish lines for a person to read, and
 * keeps no state. totalGeneracion and lineaVendedor read IntercambioEscritor::Resultado.
 * totalImportacion and lineaLectura read Novedades::Resumen and Novedades::Lectura. Every path
 * they show goes through ruta, so it appears in the system's separators. numero gives other
 * callers counts with Spanish thousands grouping.
 */
#include "ResumenCorrida.h"
#include <QDir>
#include <QLocale>
#include <utility>

namespace ResumenCorrida {
namespace {
// QDir::toNativeSeparators turns '/' into '\' on Windows ("C:/x" becomes "C:\x") and leaves the
// path as it is elsewhere.
QString ruta(const QString& r) { return QDir::toNativeSeparators(r); }
}  // namespace

// The Spanish (Spain) locale groups thousands with a dot, so 4348 becomes "4.348". The cast to
// qlonglong selects QLocale's integer overload.
QString numero(long n) { return QLocale(QLocale::Spanish, QLocale::Spain).toString(qlonglong(n)); }

QString totalGeneracion(const QList<IntercambioEscritor::Resultado>& resultados, bool conCarpetas)
{
    // Only what is in place counts as written; sellers that share a folder one after
    // the other fill one pair.
    long total = 0;
    // Only results that follow one another in the same folder merge. Folders X(3), X(2), Y(1) give
    // the pairs (X,5), (Y,1) and the line "6 comprobantes escritos en 2 carpetas: X 5, Y 1". The
    // order X, Y, X would count three folders.
    QList<std::pair<QString, long>> enCarpetas;
    for (const IntercambioEscritor::Resultado& r : resultados) {
        // NoColocado and Omitido results add nothing, neither to the total nor to any folder.
        if (r.estado != IntercambioEscritor::Estado::Escrito)
            continue;
        total += r.comprobantes;
        // Folders are compared after ruta, so two spellings that differ only in separators merge.
        const QString carpeta = ruta(r.carpeta);
        if (!enCarpetas.isEmpty() && enCarpetas.last().first == carpeta)
            enCarpetas.last().second += r.comprobantes;
        else
            enCarpetas.append({carpeta, r.comprobantes});
    }
    QStringList detalle;
    for (const auto& [carpeta, comprobantes] : std::as_const(enCarpetas))
        detalle.append(carpeta + QLatin1Char(' ') + QString::number(comprobantes));
    // The total uses QString::number, not numero, so it has no thousands separator.
    QString linea = QString::number(total) + QStringLiteral(" comprobantes escritos");
    // When nothing was written, the line stays "0 comprobantes escritos".
    if (!detalle.isEmpty())
        linea += QStringLiteral(" en %1 %2").arg(detalle.size()).arg(detalle.size() == 1 ? QStringLiteral("carpeta")
                                                                                            : QStringLiteral("carpetas"));
    // With conCarpetas false the number of folders stays, but the per-folder list is dropped.
    if (!detalle.isEmpty() && conCarpetas)
        linea += QStringLiteral(": ") + detalle.join(QStringLiteral(", "));
    return linea;
}

QString lineaVendedor(const IntercambioEscritor::Resultado& r)
{
    const QString carpeta = ruta(r.carpeta);
    switch (r.estado) {
    case IntercambioEscritor::Estado::Escrito: {
        QString linea = QStringLiteral("vendedor %1: %2 comprobantes y %3 líneas en %4")
                            .arg(r.vendedor)
                            .arg(r.comprobantes)
                            .arg(r.lineas)
                            .arg(carpeta);
        // testigo holds the paths where the previous pair was saved. It is listed only when it is
        // non-empty.
        if (!r.testigo.isEmpty()) {
            QStringList copias;
            for (const QString& c : r.testigo)
                copias << ruta(c);
            linea += QStringLiteral("; los anteriores guardados en ") + copias.join(QStringLiteral(", "));
        }
        return linea;
    }
    case IntercambioEscritor::Estado::NoColocado:
        return QStringLiteral("vendedor %1: carpeta %2 sin cambios: %3").arg(r.vendedor, carpeta, r.motivo);
    case IntercambioEscritor::Estado::Omitido:
        return QStringLiteral("vendedor %1: no se generó: %2").arg(r.vendedor, r.motivo);
    }
    // Reached only for an estado outside the three cases above, and gives an empty line.
    return QString();
}

QString totalImportacion(const Novedades::Resumen& r)
{
    QString linea = QStringLiteral("%1 registros leídos, %2 comprobantes con fecha de entrega, %3 claves guardadas, "
                                   "%4 archivos guardados en TESTIGO")
                        .arg(r.registros)
                        .arg(r.fechados)
                        .arg(r.claves)
                        .arg(r.guardados);
    // Each optional part appears only when its count is positive, and always in this order.
    if (r.conservados > 0)
        linea += QStringLiteral(", %1 archivos quedan en su carpeta para la próxima lectura").arg(r.conservados);
    if (r.enEscritura > 0)
        linea += QStringLiteral(" (%1 se están escribiendo todavía)").arg(r.enEscritura);
    if (r.fechasInvalidas > 0)
        linea += QStringLiteral(", %1 registros con fecha imposible fechados con la de hoy").arg(r.fechasInvalidas);
    if (r.abandonado)
        linea += QStringLiteral(" (lectura abandonada)");
    return linea;
}

QString lineaLectura(const Novedades::Lectura& l)
{
    QString linea = QStringLiteral("vendedor %1: %2 registros leídos, %3 comprobantes fechados, %4 claves guardadas; ")
                        .arg(l.vendedor)
                        .arg(l.registros)
                        .arg(l.fechados)
                        .arg(l.claves);
    // A non-empty copia means the file went to TESTIGO. Otherwise the file's own path is shown
    // with the reason it stays.
    if (!l.copia.isEmpty())
        linea += QStringLiteral("archivo guardado en ") + ruta(l.copia);
    else
        linea += ruta(l.archivo) + QStringLiteral(" queda en su carpeta: ") + l.motivo;
    return linea;
}
}  // namespace ResumenCorrida
