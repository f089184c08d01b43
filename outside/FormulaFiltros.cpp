/*
 * Turns the report's filter entries into selection-formula text. armar skips entries whose bounds
 * are both blank and checks that the field is written in braces and that its type has a family. It
 * then writes each bound as a literal of the formula language through valor, picks the condition
 * by which bounds are present, and joins the conditions with " and ". Each fault raises through
 * errorFiltro, which names the entry's index and field.
 */
#include "FormulaFiltros.h"
#include "ReporteErrores.h"
#include "VbText.h"
#include <QLocale>

namespace FormulaFiltros {
namespace {
enum class Familia { Fecha, Texto, Numero, Ninguna };

// A type code outside these lists gives Ninguna, which armar refuses.
Familia familiaDe(qint16 tipo)
{
    switch (tipo) {
    case 7: case 133: case 135:
        return Familia::Fecha;
    case 8: case 129: case 130: case 200: case 201: case 202: case 203:
        return Familia::Texto;
    case 2: case 3: case 4: case 5: case 6: case 14: case 16: case 17: case 18: case 19: case 20: case 21: case 131:
        return Familia::Numero;
    default:
        return Familia::Ninguna;
    }
}

// A text as a literal of the formula language.
QString literalTexto(const QString& texto)
{
    // Each apostrophe is doubled, so O'Brien becomes 'O''Brien', which the lexer reads back as
    // O'Brien.
    QString t = texto;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

AppError errorFiltro(int indice, const ReporteFiltro& f, const QString& problema)
{
    return AppError(ErrReporte::Formula,
                    QStringLiteral("Filtro %1 del reporte (%2): %3.").arg(indice).arg(f.campo, problema),
                    ErrReporte::fuente());
}

QString valor(int indice, const ReporteFiltro& f, Familia familia, const QString& texto)
{
    switch (familia) {
    case Familia::Fecha: {
        // The date is written as Date(yyyy, mm, dd) with zero padding, the form the parser's
        // Date(...) reads back as three integers.
        const QDate d = VbText::parseDate(texto).date();
        if (!d.isValid())
            throw errorFiltro(indice, f, QStringLiteral("\"%1\" no es una fecha (dd/mm/aaaa)").arg(texto));
        return QStringLiteral("Date(%1, %2, %3)")
            .arg(d.year(), 4, 10, QLatin1Char('0'))
            .arg(d.month(), 2, 10, QLatin1Char('0'))
            .arg(d.day(), 2, 10, QLatin1Char('0'));
    }
    case Familia::Numero: {
        bool ok = false;
        // The system locale is tried first and then C, so "1,5" in a comma locale and "1.5" both
        // read as 1.5. The value is written back in the C locale with up to 15 significant digits,
        // because the lexer reads numbers only as digits and dots.
        double n = QLocale::system().toDouble(texto, &ok);
        if (!ok)
            n = QLocale::c().toDouble(texto, &ok);
        if (!ok)
            throw errorFiltro(indice, f, QStringLiteral("\"%1\" no es un número").arg(texto));
        return QLocale::c().toString(n, 'g', 15);
    }
    // Ninguna never gets here, since armar throws for it first.
    case Familia::Texto:
    case Familia::Ninguna:
        break;
    }
    return literalTexto(texto);
}
}  // namespace

QString armar(const QList<ReporteFiltro>& filtros)
{
    QStringList condiciones;
    for (int i = 0; i < filtros.size(); ++i) {
        const ReporteFiltro& f = filtros.at(i);
        const QString desde = f.desde.trimmed();
        const QString hasta = f.hasta.trimmed();
        if (desde.isEmpty() && hasta.isEmpty())
            continue;
        const QString campo = f.campo.trimmed();
        // The size check refuses "{}", a field with nothing inside the braces.
        if (!campo.startsWith(QLatin1Char('{')) || !campo.endsWith(QLatin1Char('}')) || campo.size() < 3)
            throw errorFiltro(i, f, QStringLiteral("el campo debe escribirse {Vista.Columna}"));
        const Familia familia = familiaDe(f.tipo);
        if (familia == Familia::Ninguna)
            throw errorFiltro(i, f, QStringLiteral("tipo de campo %1 no admitido").arg(f.tipo));
        // With only "10" as the lower bound on {V.Importe}, the condition is "({V.Importe} >=
        // 10)".
        if (desde.isEmpty())
            condiciones << QStringLiteral("(%1 <= %2)").arg(campo, valor(i, f, familia, hasta));
        else if (hasta.isEmpty())
            condiciones << QStringLiteral("(%1 >= %2)").arg(campo, valor(i, f, familia, desde));
        else
            condiciones << QStringLiteral("(%1 in %2 to %3)")
                               .arg(campo, valor(i, f, familia, desde), valor(i, f, familia, hasta));
    }
    return condiciones.join(QStringLiteral(" and "));
}
}  // namespace FormulaFiltros
