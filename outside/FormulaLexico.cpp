/*
 * Splits formula text into words from left to right, skipping spaces; each word records its
 * 1-based starting position. The list always ends with a Fin word at length + 1, so the parser can
 * look at the current word past the last real one and report the end of the formula. A character
 * that starts no word raises at its position.
 */
#include "FormulaLexico.h"
#include "FormulaError.h"
#include <QLocale>

namespace FormulaLexico {
namespace {
bool esSigno(QChar c)
{
    return c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('(')
        || c == QLatin1Char(')') || c == QLatin1Char(',');
}
}  // namespace

QList<FormulaPalabra> leer(const QString& f)
{
    QList<FormulaPalabra> palabras;
    int i = 0;
    const int n = static_cast<int>(f.size());
    while (i < n) {
        const QChar c = f.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        FormulaPalabra p;
        p.posicion = i + 1;
        if (c == QLatin1Char('{')) {
            // Field text is everything up to the next "}", trimmed; braces do not nest.
            const int cierre = static_cast<int>(f.indexOf(QLatin1Char('}'), i + 1));
            if (cierre < 0)
                throw FormulaError::en(f, p.posicion, QStringLiteral("falta la llave \"}\" que cierra el campo"));
            p.clase = FormulaPalabra::Clase::Campo;
            p.texto = f.mid(i + 1, cierre - i - 1).trimmed();
            i = cierre + 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            p.clase = FormulaPalabra::Clase::Texto;
            int j = i + 1;
            // A doubled quote of the opening kind stands for one, so 'O''Brien' reads as O'Brien.
            // The other kind of quote needs no doubling.
            for (;;) {
                if (j >= n)
                    throw FormulaError::en(f, p.posicion, QStringLiteral("falta la comilla que cierra el texto"));
                if (f.at(j) == c) {
                    if (j + 1 < n && f.at(j + 1) == c) {
                        p.texto += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                p.texto += f.at(j++);
            }
            i = j + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && f.at(i + 1).isDigit())) {
            int j = i;
            while (j < n && (f.at(j).isDigit() || f.at(j) == QLatin1Char('.')))
                ++j;
            bool ok = false;
            p.clase = FormulaPalabra::Clase::Numero;
            p.texto = f.mid(i, j - i);
            p.numero = QLocale::c().toDouble(p.texto, &ok);
            if (!ok)
                throw FormulaError::en(f, p.posicion, QStringLiteral("número mal escrito \"%1\"").arg(p.texto));
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i;
            while (j < n && (f.at(j).isLetterOrNumber() || f.at(j) == QLatin1Char('_')))
                ++j;
            p.clase = FormulaPalabra::Clase::Nombre;
            p.texto = f.mid(i, j - i);
            i = j;
        } else if (esSigno(c)) {
            p.clase = FormulaPalabra::Clase::Signo;
            p.texto = c;
            // Only "<>", "<=" and ">=" join two characters, so "=<" is read as two signs.
            if (i + 1 < n && c == QLatin1Char('<') && (f.at(i + 1) == QLatin1Char('>') || f.at(i + 1) == QLatin1Char('=')))
                p.texto += f.at(++i);
            else if (i + 1 < n && c == QLatin1Char('>') && f.at(i + 1) == QLatin1Char('='))
                p.texto += f.at(++i);
            ++i;
        } else {
            throw FormulaError::en(f, p.posicion, QStringLiteral("carácter inesperado \"%1\"").arg(c));
        }
        palabras.append(p);
    }
    FormulaPalabra fin;
    fin.posicion = n + 1;
    palabras.append(fin);
    return palabras;
}
}  // namespace FormulaLexico
