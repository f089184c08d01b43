/*
 * Rewrites SQL Server statements into Oracle's dialect, and only when the connection string names
 * ORACLE. A single word changes only when it is LEN; a longer text passes through traducir in a
 * fixed order: TOP becomes ROWNUM, LEN becomes LENGTH, brackets become double quotes, date
 * literals become TO_DATE, then the CHARINDEX, CONVERT and '' comparisons, style 103, SUBSTRING
 * and ISNULL. The order matters, because estilo103 finds its TO_CHAR only after CONVERT(NVARCHAR,
 * has been replaced.
 */
#include "OracleDicc.h"
#include "AppError.h"
#include "DB_Dll.h"
#include "Utiles.h"
#include "VbText.h"

namespace OracleDicc {
namespace {
constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;

// The statements are joined from pieces with blanks; only blanks are trimmed, as the
// pieces were.
QString sinBlancos(const QString& s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && s.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

// Oracle has no TOP: the count becomes a ROWNUM condition placed before the grouping
// and ordering clauses, which ROWNUM must precede.
QString limiteFilas(const QString& valor)
{
    // For example, "SELECT TOP 5 a FROM t WHERE x=1 ORDER BY a" becomes "SELECT  a FROM t WHERE
    // x=1" followed by " AND ROWNUM <= 5" and then "ORDER BY a", with extra blanks between the
    // pieces.
    const qsizetype p = valor.indexOf(QLatin1String("top"), 0, CI);
    const QString prefijo = valor.left(p);
    const QString resto = sinBlancos(valor.mid(p + 3));
    const qsizetype blanco = resto.indexOf(QLatin1Char(' '));
    // A count not followed by a blank leaves no body, and this raises error 5.
    if (blanco < 0)
        throw AppError(5, QStringLiteral("Llamada a procedimiento o argumento no válidos"),
                       QStringLiteral("ORACLE_Dicc"));
    const QString cantidad = resto.left(blanco);
    QString cuerpo = resto.mid(blanco + 1);

    QString agrupar;
    QString ordenar;
    // GROUP BY takes precedence: its tail also holds any ORDER BY that follows, so the ordering is
    // not looked for separately.
    const qsizetype g = valor.indexOf(QLatin1String(" GROUP BY "), 0, CI);
    if (g >= 0) {
        agrupar = valor.mid(g);
    } else {
        const qsizetype o = valor.indexOf(QLatin1String("ORDER BY "), 0, CI);
        if (o >= 0)
            ordenar = valor.mid(o);
    }
    const QString limite = valor.contains(QLatin1String(" WHERE "), CI)
                               ? QStringLiteral(" AND ROWNUM <= ") + cantidad
                               : QStringLiteral(" WHERE ROWNUM <= ") + cantidad;
    // The tails are cut out of the body so that they appear only once, after the ROWNUM condition.
    for (const QString& cola : {sinBlancos(agrupar), sinBlancos(ordenar)}) {
        if (!cola.isEmpty())
            cuerpo.replace(cola, QStringLiteral(" "), CI);
    }
    const QString b = QStringLiteral(" ");
    return prefijo + b + cuerpo + b + limite + b + agrupar + b + ordenar;
}

// Date literals become TO_DATE calls, day first; a literal that was already inside a
// TO_DATE comes out wrapped twice and is unwrapped again.
QString literalesFecha(const QString& texto)
{
    QString copia = texto;
    qsizetype pos = 0;
    for (;;) {
        // Quotes are paired in the unchanged text, while the replacements go into the copy, so
        // inserted TO_DATE texts are never scanned again.
        const qsizetype abre = texto.indexOf(QLatin1Char('\''), pos);
        if (abre < 0)
            break;
        const qsizetype cierra = texto.indexOf(QLatin1Char('\''), abre + 1);
        if (cierra < 0)
            break;
        const QString contenido = texto.mid(abre + 1, cierra - abre - 1);
        const QDateTime fecha = VbText::parseDate(contenido);
        if (fecha.isValid()) {
            // Every occurrence of the same literal is replaced at once.
            copia.replace(QLatin1Char('\'') + contenido + QLatin1Char('\''),
                          QStringLiteral("TO_DATE('") + fecha.date().toString(QStringLiteral("dd/MM/yyyy")) +
                              QStringLiteral("','DD/MM/YYYY')"),
                          CI);
        }
        pos = cierra + 1;
    }
    while (copia.contains(QLatin1String("TO_DATE(TO_DATE("), CI)) {
        copia.replace(QLatin1String("TO_DATE(TO_DATE("), QLatin1String("TO_DATE("), CI);
        copia.replace(QLatin1String("'DD/MM/YYYY'),'DD/MM/YYYY')"), QLatin1String("'DD/MM/YYYY')"), CI);
    }
    return copia;
}

// Oracle stores the empty text as Null, so a comparison with '' must be IS NULL;
// only from the first WHERE on, where the comparisons are.
QString comparacionesVacias(const QString& texto)
{
    const qsizetype w = texto.indexOf(QLatin1String("WHERE "), 0, CI);
    if (w < 0)
        return texto;
    // Both spellings, "= ''" and "=''", are replaced, and only in the part from the first WHERE
    // on.
    QString t = texto.left(w) + texto.mid(w).replace(QLatin1String("= ''"), QLatin1String(" IS NULL "), CI);
    return t.left(w) + t.mid(w).replace(QLatin1String("=''"), QLatin1String(" IS NULL "), CI);
}

// CONVERT(...,103), already turned into TO_CHAR(...,103), takes the day-first format.
QString estilo103(const QString& texto)
{
    QString t = texto;
    qsizetype pos = t.indexOf(QLatin1String("103"));
    while (pos >= 0) {
        const qsizetype parentesis = t.lastIndexOf(QLatin1Char('('), pos);
        // Only a 103 whose nearest preceding '(' belongs to TO_CHAR is changed: "TO_CHAR(f,103)"
        // becomes "TO_CHAR(f,'DD/MM/YYYY')".
        if (parentesis >= 7 && t.mid(parentesis - 7, 8).compare(QLatin1String("TO_CHAR("), CI) == 0)
            t = t.left(pos) + QStringLiteral("'DD/MM/YYYY'") + t.mid(pos + 3);
        pos = t.indexOf(QLatin1String("103"), pos + 3);
    }
    return t;
}
}  // namespace

QString traducir(const QString& valor)
{
    QString t = valor;
    // "top " must be followed by a blank, so a word that merely starts with "top" and goes on does
    // not trigger the ROWNUM rewrite.
    if (valor.contains(QLatin1String("top "), CI))
        t = limiteFilas(valor);
    // A leading blank is required, and from zero to four blanks before the parenthesis are
    // accepted.
    for (const char* len : {" LEN(", " LEN (", " LEN  (", " LEN   (", " LEN    ("})
        t.replace(QLatin1String(len), QLatin1String(" LENGTH("), CI);
    t.replace(QLatin1Char('['), QLatin1Char('"'));
    t.replace(QLatin1Char(']'), QLatin1Char('"'));
    t = literalesFecha(t);
    t.replace(QLatin1String("Charindex"), QLatin1String("InStr"), CI);
    t.replace(QLatin1String("CONVERT(NVARCHAR,"), QLatin1String("TO_CHAR("), CI);
    t.replace(QLatin1String("CONVERT(INT,"), QLatin1String("TO_NUMBER("), CI);
    t = comparacionesVacias(t);
    t = estilo103(t);
    t.replace(QLatin1String("SUBSTRING("), QLatin1String("SUBSTR("), CI);
    t.replace(QLatin1String("ISNULL("), QLatin1String("NVL("), CI);
    return t;
}
}  // namespace OracleDicc

QString DB_Dll::ORACLE_Dicc(const QString& Valor) const
{
    if (!gConnString.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive))
        return Valor;
    // A value of one word or fewer is changed only when it is exactly LEN, in any case.
    if (Utiles::ContarPalabras(Valor) <= 1)
        return Valor.toUpper() == QLatin1String("LEN") ? QStringLiteral("LENGTH") : Valor;
    return OracleDicc::traducir(Valor);
}
