/*
 * Turns the current row of a voucher result set into a list row, fits numbers into fixed exchange
 * fields and counts a voucher's packages with a bound sum query. Every field read goes through
 * texto. fila reads each field once and derives both the shown cells and the plain numbers from
 * those reads. filaEntregada runs the same work as steps that are passed over when they fail,
 * counting packages first so that fila receives them.
 */
#include "Comprobante.h"
#include "DB_Dll.h"
#include "ModGlobal.h"
#include "Recordset.h"
#include "Pasos.h"
#include "Utiles.h"
#include "VbText.h"
#include <cmath>

namespace Comprobante {
namespace {
// A date field may arrive as a date, as a date-time (its time dropped) or as anything else, which
// is taken as text and parsed.
QDate fechaDe(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    return VbText::parseDate(Utiles::SinNuloTexto(valor)).date();
}
}  // namespace

const QList<Columna>& columnas()
{
    // The order must match the cells fila builds: entry 9 is Vendedor, which fila reads back by
    // index.
    static const QList<Columna> lista = {
        {QStringLiteral("TC  "), 8},
        {QStringLiteral("Nº Comprobante"), 14},
        {QStringLiteral("Fecha"), 10},
        {QStringLiteral("Cuenta"), 10},
        {QStringLiteral("Razon Social"), 18},
        {QStringLiteral("Importe"), 10},
        {QStringLiteral("Cantidad"), 10},
        {QStringLiteral("Domicilio"), 15},
        {QStringLiteral("Localidad"), 15},
        {QStringLiteral("Vendedor"), 5},
        {QStringLiteral("Fecha Entrega"), 18},
    };
    return lista;
}

QString texto(Recordset& rs, const QString& campo)
{
    const QVariant v = rs.value(campo);
    // Most fields are texts: given back as they are, without the general conversion.
    if (v.typeId() == QMetaType::QString && !v.isNull())
        return *static_cast<const QString*>(v.constData());
    return Utiles::SinNuloTexto(v);
}

QString clave(Recordset& rs)
{
    return QStringLiteral("A") + texto(rs, QStringLiteral("Id"));
}

FilaComprobante fila(Recordset& rs, long bultos)
{
    FilaComprobante f;
    f.clave = clave(rs);
    // Each field is read once: the cells and the values come from the same reads.
    const QVariant fecha = rs.value(QStringLiteral("Fecha"));
    const QString importe = texto(rs, QStringLiteral("Importe"));
    // The amount cell is FormatoNumero's text of the trimmed amount and the packages cell the
    // plain count, each passed through AjustarDerecha with 12.
    f.celdas = {
        texto(rs, QStringLiteral("Tc")),
        texto(rs, QStringLiteral("IdComprobante")),
        Utiles::SinNuloTexto(fecha),
        texto(rs, QStringLiteral("Cuenta")),
        texto(rs, QStringLiteral("Nombre")),
        Utiles::AjustarDerecha(ModGlobal::FormatoNumero(importe.trimmed(), -1).toString(), 12),
        Utiles::AjustarDerecha(QString::number(bultos), 12),
        texto(rs, QStringLiteral("Domicilio")),
        texto(rs, QStringLiteral("Localidad")),
        texto(rs, QStringLiteral("IdVendedor")),
        texto(rs, QStringLiteral("FechaEntrega")),
    };
    f.bultos = bultos;
    // Cell 9 is IdVendedor, so the seller is that cell trimmed rather than a second read.
    f.vendedor = f.celdas.at(9).trimmed();
    f.fecha = fechaDe(fecha);
    f.kilos = Utiles::ValorNumerico(texto(rs, QStringLiteral("Kg")));
    f.m3 = Utiles::ValorNumerico(texto(rs, QStringLiteral("M3")));
    // The amount value comes from the raw text, not from the formatted cell.
    f.importe = Utiles::ValorNumerico(importe);
    return f;
}

FilaComprobante filaEntregada(Recordset& rs)
{
    Pasos paso = Pasos::omitir();
    FilaComprobante f;
    paso([&] { f.clave = clave(rs); });
    paso([&] {
        // If counting fails, f.bultos stays 0 and the next step still builds the row, with 0
        // packages.
        f.bultos = TotalBultos(texto(rs, QStringLiteral("Tc")),
                               texto(rs, QStringLiteral("IdComprobante")));
    });
    paso([&] {
        // The fields are copied only after fila returns, so a failure there leaves the key and
        // packages set and every other field empty.
        const FilaComprobante leida = fila(rs, f.bultos);
        f.celdas = leida.celdas;
        f.vendedor = leida.vendedor;
        f.fecha = leida.fecha;
        f.kilos = leida.kilos;
        f.m3 = leida.m3;
        f.importe = leida.importe;
    });
    return f;
}

QString numeroEnCampo(const QString& numero, int ancho)
{
    const QString texto = numero.trimmed();
    if (texto.size() <= ancho)
        return texto;
    bool esNumero = false;
    const double valor = QString(texto).replace(VbText::decimalSeparator(), QLatin1Char('.')).toDouble(&esNumero);
    if (!esNumero || !std::isfinite(valor))
        return QString();
    // The most decimals that leave room for the whole part, the sign and the separator.
    for (int decimales = ancho - 2; decimales >= 0; --decimales) {
        QString r = QString::number(valor, 'f', decimales);
        if (r.contains(QLatin1Char('.'))) {
            while (r.endsWith(QLatin1Char('0')))
                r.chop(1);
            if (r.endsWith(QLatin1Char('.')))
                r.chop(1);
        }
        // A small negative such as -0.0001 rounds to "-0", written as "0".
        if (r == QLatin1String("-0"))
            r = QStringLiteral("0");
        if (r.size() <= ancho)
            return r.replace(QLatin1Char('.'), VbText::decimalSeparator());
    }
    return QString();
}

const QString& SentenciaBultos()
{
    // The keys come from the vouchers other programs wrote: bound as values, so that any
    // text is only ever a value; the statement is compiled once for all vouchers.
    static const QString sql = QStringLiteral(
        "Select sum(Cantidad) as Cantidad from V_mv_CpteInsumos where tc = ? and idcomprobante = ?");
    return sql;
}

long TotalBultos(const QString& Tc, const QString& IdComprobante)
{
    Recordset rs;
    DB_Dll& db = DB_Dll::instance();
    db.AbrirRecordset(SentenciaBultos(), {Tc, IdComprobante}, rs, nullptr, 0, 1, -1, true);
    double valor = 0;
    if (!rs.eof()) {
        // A voucher without lines sums to Null, which counts as 0.
        const QVariant cantidad = Utiles::SinNulo(rs.value(QStringLiteral("Cantidad")));
        bool esNumero = false;
        valor = cantidad.toDouble(&esNumero);
        // A value QVariant cannot convert is parsed from its text instead.
        if (!esNumero)
            valor = Utiles::ValorNumerico(cantidad.toString());
    }
    db.CierraRecordset(rs);
    // For example, a sum of 2.5 gives 2 and 3.5 gives 4.
    return static_cast<long>(std::nearbyint(valor));
}

}  // namespace Comprobante
