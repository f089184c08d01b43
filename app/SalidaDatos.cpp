/*
 * Turns query results into the records other programs read. objetoFila, objetoTotales and
 * objetoResumen build JSON objects, and each columnas function lists its object's keys in output
 * order. registroCsv writes one CSV record by looking up those keys, passing numbers through
 * numero and texts through campoCsv.
 */
#include "SalidaDatos.h"
#include "Comprobante.h"
#include "TotalesConsulta.h"
#include "VbText.h"
#include <QJsonValue>
#include <QLocale>

namespace SalidaDatos {
bool leerFormato(const QString& texto, Formato& formato)
{
    // The text is compared lower-cased, so "CSV" and "Json" are accepted. On an unknown word,
    // formato is left unchanged.
    const QString t = texto.toLower();
    if (t == QLatin1String("texto"))
        formato = Formato::Texto;
    else if (t == QLatin1String("csv"))
        formato = Formato::Csv;
    else if (t == QLatin1String("json"))
        formato = Formato::Json;
    else
        return false;
    return true;
}

QString campoCsv(const QString& valor)
{
    const bool citar = valor.contains(QLatin1Char(',')) || valor.contains(QLatin1Char('"'))
        || valor.contains(QLatin1Char('\n')) || valor.contains(QLatin1Char('\r')) || valor.startsWith(QLatin1Char(' '))
        || valor.endsWith(QLatin1Char(' '));
    // a,b becomes "a,b" and say "hi" becomes "say ""hi""". A value with a leading or trailing
    // blank is quoted as well.
    if (!citar)
        return valor;
    QString doblado = valor;
    doblado.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doblado + QLatin1Char('"');
}

QString numero(double valor)
{
    // The C locale writes no group separator and uses a dot. The shortest form drops trailing
    // zeros: 2.50 is written 2.5 and 1500 stays 1500.
    return QLocale::c().toString(valor, 'f', QLocale::FloatingPointShortest);
}

QString registroCsv(const QJsonObject& valores, const QStringList& claves)
{
    QStringList campos;
    campos.reserve(claves.size());
    for (const QString& clave : claves) {
        const QJsonValue v = valores.value(clave);
        // A missing key, a null or a boolean gives an empty field, because toString() of a value
        // that is not a string is empty.
        campos.append(v.isDouble() ? numero(v.toDouble()) : campoCsv(v.toString()));
    }
    return campos.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

QJsonObject objetoFila(const FilaComprobante& fila)
{
    // Cells are read by position, and an index past the row's end gives an empty text.
    auto celda = [&fila](int i) { return fila.celdas.value(i).trimmed(); };
    // The delivery moment in ISO form; a text that is no date goes as it is.
    const QString textoEntrega = celda(10);
    const QDateTime entrega = textoEntrega.isEmpty() ? QDateTime() : VbText::parseDate(textoEntrega);
    QJsonValue fechaEntrega = QJsonValue::Null;
    // A delivery at midnight goes as "2004-03-01" and one at 14:30 as "2004-03-01T14:30:00". An
    // unreadable text goes as typed, and an empty cell as null.
    if (entrega.isValid())
        fechaEntrega = entrega.time() == QTime(0, 0) ? entrega.date().toString(Qt::ISODate)
                                                      : entrega.toString(Qt::ISODate);
    else if (!textoEntrega.isEmpty())
        fechaEntrega = textoEntrega;
    // QJsonObject keeps its keys sorted rather than in this order. columnasFila therefore fixes
    // the CSV column order and must name every key set here.
    return QJsonObject{
        {QStringLiteral("tc"), celda(0)},
        {QStringLiteral("comprobante"), celda(1)},
        {QStringLiteral("fecha"), fila.fecha.isValid() ? fila.fecha.toString(Qt::ISODate) : celda(2)},
        {QStringLiteral("cuenta"), celda(3)},
        {QStringLiteral("razon_social"), celda(4)},
        {QStringLiteral("domicilio"), celda(7)},
        {QStringLiteral("localidad"), celda(8)},
        {QStringLiteral("vendedor"), fila.vendedor},
        {QStringLiteral("fecha_entrega"), fechaEntrega},
        {QStringLiteral("bultos"), static_cast<double>(fila.bultos)},
        {QStringLiteral("kilos"), fila.kilos},
        {QStringLiteral("m3"), fila.m3},
        {QStringLiteral("importe"), fila.importe},
    };
}

QStringList columnasFila()
{
    return {QStringLiteral("tc"),        QStringLiteral("comprobante"),   QStringLiteral("fecha"),
            QStringLiteral("cuenta"),    QStringLiteral("razon_social"),  QStringLiteral("domicilio"),
            QStringLiteral("localidad"), QStringLiteral("vendedor"),      QStringLiteral("fecha_entrega"),
            QStringLiteral("bultos"),    QStringLiteral("kilos"),         QStringLiteral("m3"),
            QStringLiteral("importe")};
}

QJsonObject objetoTotales(const TotalesConsulta& t)
{
    return QJsonObject{
        {QStringLiteral("comprobantes"), t.comprobantes()}, {QStringLiteral("bultos"), t.bultos()},
        {QStringLiteral("kilos"), t.kilos()},               {QStringLiteral("m3"), t.m3()},
        {QStringLiteral("importe"), t.importe()},
    };
}

QStringList columnasTotales()
{
    return {QStringLiteral("comprobantes"), QStringLiteral("bultos"), QStringLiteral("kilos"), QStringLiteral("m3"),
            QStringLiteral("importe")};
}

QJsonObject objetoResumen(const ResumenPendientes::Linea& l)
{
    QJsonObject o{
        {QStringLiteral("vendedor"), l.vendedor},
        {QStringLiteral("comprobantes"), static_cast<double>(l.comprobantes)},
        {QStringLiteral("bultos"), static_cast<double>(l.bultos)},
        {QStringLiteral("kilos"), l.kilos},
        {QStringLiteral("importe"), l.importe},
    };
    // The band keys are the last Bandas entries of columnasResumen, with band i going to the i-th
    // of them. That list must end with one key per band, in band order.
    const QStringList claves = columnasResumen();
    for (int i = 0; i < ResumenPendientes::Bandas; ++i)
        o.insert(claves.at(claves.size() - ResumenPendientes::Bandas + i), static_cast<double>(l.bandas[i]));
    return o;
}

QStringList columnasResumen()
{
    return {QStringLiteral("vendedor"), QStringLiteral("comprobantes"), QStringLiteral("bultos"),
            QStringLiteral("kilos"),    QStringLiteral("importe"),      QStringLiteral("dias_0_1"),
            QStringLiteral("dias_2_3"), QStringLiteral("dias_4_7"),     QStringLiteral("dias_mas_de_7")};
}
}  // namespace SalidaDatos
