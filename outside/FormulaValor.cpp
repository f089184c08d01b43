/*
 * Builds and compares the values a selection formula works on. The factories set the kind tag and
 * the one matching field, and desdeColumna maps a result-set QVariant onto those kinds. comparar
 * gives the three-way order that comparisons use, and contenido gives the list membership that
 * "in" uses. Text against text goes through compararCodigos, which trims, ignores case and
 * compares all-digit codes by length and digits, never converting them. A text met against a
 * number or a date is read as that kind first and then compared again.
 */
#include "FormulaValor.h"
#include "VbText.h"
#include <QLocale>

namespace {
// Only the sign of c counts, so any negative or positive magnitude works; this never yields Nulo
// or Incomparable.
FormulaValor::Orden ordenDe(int c)
{
    return c < 0 ? FormulaValor::Orden::Menor : (c > 0 ? FormulaValor::Orden::Mayor : FormulaValor::Orden::Igual);
}

// An empty text is not all digits, so two blank codes fall through to the case-insensitive text
// comparison.
bool todoDigitos(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

// Whole numbers of any length, compared without converting them.
int compararDigitos(QString a, QString b)
{
    // Leading zeros go but one digit stays, so "007" becomes "7" and "000" becomes "0"; after that
    // a longer text is the larger number, e.g. "12" against "7" gives sizes 2 and 1, so 1.
    while (a.size() > 1 && a.startsWith(QLatin1Char('0')))
        a.remove(0, 1);
    while (b.size() > 1 && b.startsWith(QLatin1Char('0')))
        b.remove(0, 1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// Example: "   7" and "12" trim to "7" and "12", both all digits, so -1; "a7" and "A7" are not
// digits and compare equal ignoring case.
int compararCodigos(const QString& x, const QString& y)
{
    const QString a = x.trimmed();
    const QString b = y.trimmed();
    if (todoDigitos(a) && todoDigitos(b))
        return compararDigitos(a, b);
    return a.compare(b, Qt::CaseInsensitive);
}

std::optional<double> leerNumero(const QString& texto)
{
    bool ok = false;
    const QString t = texto.trimmed();
    // The C locale first makes "3.5" read the same on every machine; the system locale second also
    // accepts the user's own separators, such as "3,5" where the comma is decimal.
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        v = QLocale::system().toDouble(t, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

template <typename T>
int comparar3(const T& a, const T& b)
{
    // Needs only operator<, so the same template serves bool, double, QDate and QDateTime.
    return a < b ? -1 : (b < a ? 1 : 0);
}
}  // namespace

FormulaValor FormulaValor::logico(bool v)
{
    FormulaValor r;
    r.m_tipo = Tipo::Logico;
    r.m_logico = v;
    return r;
}

FormulaValor FormulaValor::numero(double v)
{
    FormulaValor r;
    r.m_tipo = Tipo::Numero;
    r.m_numero = v;
    return r;
}

FormulaValor FormulaValor::texto(const QString& v)
{
    FormulaValor r;
    r.m_tipo = Tipo::Texto;
    r.m_texto = v;
    return r;
}

FormulaValor FormulaValor::fecha(const QDate& v)
{
    FormulaValor r;
    r.m_tipo = Tipo::Fecha;
    // A plain date is held at midnight with m_conHora left false, which makes comparar look at its
    // date only.
    r.m_fecha = QDateTime(v, QTime(0, 0));
    return r;
}

FormulaValor FormulaValor::desdeColumna(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return FormulaValor();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return logico(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return numero(v.toDouble());
    case QMetaType::QDate:
        return fecha(v.toDate());
    case QMetaType::QDateTime: {
        // fecha() sets the kind; the full date-time then replaces the midnight value and m_conHora
        // marks that its time counts.
        FormulaValor r = fecha(v.toDate());
        r.m_fecha = v.toDateTime();
        r.m_conHora = true;
        return r;
    }
    default:
        return texto(v.toString());
    }
}

QString FormulaValor::comoTexto() const
{
    switch (m_tipo) {
    case Tipo::Nulo: return QString();
    case Tipo::Logico: return m_logico ? QStringLiteral("True") : QStringLiteral("False");
    // Fifteen significant digits in the C locale, so 7 reads "7" and 2.5 reads "2.5"; contenido
    // uses this text to look a number up in a list.
    case Tipo::Numero: return QLocale::c().toString(m_numero, 'g', 15);
    case Tipo::Texto: return m_texto;
    case Tipo::Fecha: return VbText::str(m_conHora ? QVariant(m_fecha) : QVariant(m_fecha.date()));
    }
    return QString();
}

QString FormulaValor::nombreTipo(Tipo t)
{
    switch (t) {
    case Tipo::Nulo: return QStringLiteral("nulo");
    case Tipo::Logico: return QStringLiteral("lógico");
    case Tipo::Numero: return QStringLiteral("número");
    case Tipo::Texto: return QStringLiteral("texto");
    case Tipo::Fecha: return QStringLiteral("fecha");
    }
    return QString();
}

FormulaValor::Orden FormulaValor::comparar(const FormulaValor& a, const FormulaValor& b)
{
    // Null wins before kinds are looked at: Null against anything, even another Null, is Nulo.
    if (a.esNulo() || b.esNulo())
        return Orden::Nulo;
    if (a.m_tipo == b.m_tipo) {
        switch (a.m_tipo) {
        case Tipo::Logico: return ordenDe(comparar3(a.m_logico, b.m_logico));
        case Tipo::Numero: return ordenDe(comparar3(a.m_numero, b.m_numero));
        case Tipo::Texto: return ordenDe(compararCodigos(a.m_texto, b.m_texto));
        case Tipo::Fecha:
            // The time counts only when both sides carry one; a date-time and a plain date on the
            // same day compare Igual.
            if (a.m_conHora && b.m_conHora)
                return ordenDe(comparar3(a.m_fecha, b.m_fecha));
            return ordenDe(comparar3(a.m_fecha.date(), b.m_fecha.date()));
        case Tipo::Nulo: break;
        }
        return Orden::Incomparable;
    }
    // A text against a date or a number: the text read as one.
    if (a.m_tipo == Tipo::Texto || b.m_tipo == Tipo::Texto) {
        // The text is converted whichever side it is on, and the argument order is kept so Menor
        // and Mayor still describe a against b.
        const bool textoPrimero = a.m_tipo == Tipo::Texto;
        const FormulaValor& t = textoPrimero ? a : b;
        const FormulaValor& otro = textoPrimero ? b : a;
        FormulaValor leido;
        if (otro.m_tipo == Tipo::Fecha) {
            const QDateTime d = VbText::parseDate(t.m_texto);
            if (!d.isValid())
                return Orden::Incomparable;
            leido = fecha(d.date());
            leido.m_fecha = d;
            // A text that reads as exactly midnight counts as a plain date.
            leido.m_conHora = d.time() != QTime(0, 0);
        } else if (otro.m_tipo == Tipo::Numero) {
            const std::optional<double> n = leerNumero(t.m_texto);
            if (!n)
                return Orden::Incomparable;
            leido = numero(*n);
        } else {
            // A text against a logical value cannot be compared.
            return Orden::Incomparable;
        }
        // Both sides now share a kind, so this second call ends in the same-kind branch.
        return textoPrimero ? comparar(leido, otro) : comparar(otro, leido);
    }
    return Orden::Incomparable;
}

std::optional<FormulaValor> FormulaValor::contenido(const FormulaValor& valor, const FormulaValor& lista)
{
    // The kind checks come before the Null check, so a Null value against a number list gives
    // nothing rather than Null.
    if (lista.m_tipo != Tipo::Texto && !lista.esNulo())
        return std::nullopt;
    if (valor.m_tipo != Tipo::Texto && valor.m_tipo != Tipo::Numero && !valor.esNulo())
        return std::nullopt;
    if (valor.esNulo() || lista.esNulo())
        return FormulaValor();
    const QString buscado = valor.m_tipo == Tipo::Numero ? valor.comoTexto() : valor.m_texto;
    // A blank value never matches, even a list with an empty item such as "FA,,RE".
    if (buscado.trimmed().isEmpty())
        return logico(false);
    // Items keep their blanks here; compararCodigos trims each, so "FA, RE" holds "RE", and the
    // number 7 (read "7") matches the item "07" as digits.
    const QStringList items = lista.m_texto.split(QLatin1Char(','));
    for (const QString& item : items) {
        if (compararCodigos(item, buscado) == 0)
            return logico(true);
    }
    return logico(false);
}
