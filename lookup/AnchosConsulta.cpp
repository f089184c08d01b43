/*
 * Reads the whole file as bytes and splits it at LF. Each line is decoded from the single-byte
 * code page with CR removed, then split into two fields. Every line naming the sought table,
 * ignoring case, writes its widths over a list of `columnas` entries that starts at -1.
 */
#include "AnchosConsulta.h"
#include "CodePage.h"
#include "Utiles.h"
#include <QFile>

namespace AnchosConsulta {
namespace {
// The two fields of a line: "table","widths" (quotes optional, as the writer left them).
bool campos(const QString& linea, QString& tabla, QString& anchos)
{
    QStringList partes;
    QString actual;
    bool entreComillas = false;
    // A double quote only toggles quoting and is dropped, and a comma inside quotes does not
    // split. A line with no comma, such as the blank one after the last LF, gives one part and is
    // skipped.
    for (const QChar c : linea) {
        if (c == QLatin1Char('"'))
            entreComillas = !entreComillas;
        else if (c == QLatin1Char(',') && !entreComillas) {
            partes << actual;
            actual.clear();
        } else
            actual += c;
    }
    partes << actual;
    if (partes.size() < 2)
        return false;
    tabla = partes.at(0).trimmed();
    anchos = partes.at(1).trimmed();
    return true;
}
}  // namespace

QList<double> leer(const QString& archivo, const QString& tabla, int columnas)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString buscada = tabla.compare(QLatin1String("Stk_ma_articulos"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("VT_MA_ARTICULOS")
        : tabla;
    QList<double> anchos;
    const QList<QByteArray> lineas = f.readAll().split('\n');
    for (const QByteArray& bytes : lineas) {
        QString nombre, lista;
        if (!campos(CodePage::fromAnsi(bytes).remove(QLatin1Char('\r')), nombre, lista))
            continue;
        if (nombre.compare(buscada, Qt::CaseInsensitive) != 0)
            continue;
        if (anchos.isEmpty())
            anchos = QList<double>(columnas, -1);
        const QStringList valores = lista.split(QLatin1Char('|'));
        // The text after the last "|" is no width.
        for (int i = 0; i < columnas && i + 1 < valores.size(); ++i)
            anchos[i] = Utiles::ValorNumerico(valores.at(i));
    }
    return anchos;
}
}  // namespace AnchosConsulta
