/*
 * Number, text, path and key helpers that need no widgets. ValorNumerico reads a number in place,
 * splitting integer and fraction digits and rounding them exactly through diezMilesimos, with a
 * double fallback for very long integer parts; ValorEntero builds on it. CodificarClave and
 * DecodificarClave share the same position-dependent rotation. Restablecer runs whatever function
 * setRestablecerVentanas stored, and TextoEstado caches its text per thread.
 */
#include "Utiles.h"
#include "Progreso.h"
#include "Prompts.h"
#include "VbText.h"
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace Utiles {
namespace {

// '.' and ',' always count as separators, plus the locale's decimal point; which one is the
// decimal point is decided in ValorNumerico.
bool esSeparador(QChar c, QChar decimal) { return c == QLatin1Char('.') || c == QLatin1Char(',') || c == decimal; }

// Exact decimal rounding of digits to four places, half to even, as a scaled integer.
// Returns nullopt when the integer part is too long for it.
std::optional<long long> diezMilesimos(std::string_view entera, std::string_view fraccion)
{
    // Leading zeros are dropped, so "000123" counts three digits toward the limit; an all-zero
    // part becomes empty and adds nothing.
    const size_t primera = entera.find_first_not_of('0');
    entera.remove_prefix(primera == std::string_view::npos ? entera.size() : primera);
    // Fourteen integer digits plus four scaled places make at most 18 digits, which fits in long
    // long.
    if (entera.size() > 14)
        return std::nullopt;
    long long valor = 0;
    for (char c : entera)
        valor = valor * 10 + (c - '0');
    // The first four fraction digits, zero-padded: "12" and "5" give 125000.
    for (size_t i = 0; i < 4; ++i)
        valor = valor * 10 + (i < fraccion.size() ? fraccion[i] - '0' : 0);
    if (fraccion.size() > 4) {
        const std::string_view resto = fraccion.substr(4);
        // Only the digits past the fourth decide the rounding: "00005" is an exact half and stays
        // at the even 0, "00015" rounds the odd 1 up to 2, and "000051" is above half and always
        // rounds up.
        const bool masDeMedio = resto[0] > '5' || (resto[0] == '5' && resto.find_first_not_of('0', 1) != std::string_view::npos);
        const bool medio = resto[0] == '5' && !masDeMedio;
        if (masDeMedio || (medio && valor % 2 != 0))
            ++valor;
    }
    return valor;
}

// The customer-key rotation of position i (0-based) within the 94 printable characters.
int giro(int i) { return (7 + 11 * i) % 94; }

// Codes outside 33..126 pass through unchanged; the second modulo keeps negative amounts in range,
// so code 33 rotated by -7 gives 33 + 87 = 120.
QChar rotar(QChar c, int amount)
{
    const int code = c.unicode();
    if (code < 33 || code > 126)
        return c;
    return QChar(33 + ((code - 33 + amount) % 94 + 94) % 94);
}

// Held in a function-local static so it exists before any static object registers into it.
std::function<void()>& parteVentanas()
{
    static std::function<void()> parte;
    return parte;
}

}  // namespace

QVariant SinNulo(const QVariant& value) { return value.isNull() ? QVariant(QString()) : value; }

QString SinNuloTexto(const QVariant& value) { return VbText::str(value); }  // Null is already the empty text there

double ValorNumerico(const QString& text)
{
    // Read in place, without building texts: totals read it for every row.
    const QStringView s = QStringView(text).trimmed();
    // Blanks may follow the sign, so "- 5" reads as -5.
    qsizetype i = 0;
    bool negativo = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negativo = s[i] == QLatin1Char('-');
        ++i;
        while (i < s.size() && s[i].isSpace())
            ++i;
    }
    const QChar decimal = VbText::decimalSeparator();
    // The run of digits and separators the number is made of.
    qsizetype fin = i;
    // Only ASCII digits count; any other digit ends the run like a letter.
    while (fin < s.size() && ((s[fin].isDigit() && s[fin].unicode() < 128) || esSeparador(s[fin], decimal)))
        ++fin;
    qsizetype punto = -1;
    // The last '.' or locale decimal is the point; in a ',' locale "1.234,5" puts it at the ',',
    // giving integer digits "1234" and fraction "5".
    for (qsizetype k = fin - 1; k >= i && punto < 0; --k) {
        if (s[k] == QLatin1Char('.') || s[k] == decimal)
            punto = k;
    }
    std::string entera, fraccion;
    for (qsizetype k = i; k < fin; ++k) {
        const char16_t c = s[k].unicode();
        const bool cifra = c >= u'0' && c <= u'9';
        if (punto >= 0 && k > punto) {
            if (!cifra)
                break;  // a separator after the decimal point ends the number
            fraccion += char(c);
        } else if (cifra) {
            entera += char(c);
        }
    }
    // No digits at all, as in "abc" or "-", gives 0.
    if (entera.empty() && fraccion.empty())
        return 0;
    double valor;
    // Past 14 integer digits the value is parsed as a double and rounded to four places, which is
    // no longer exact.
    if (const auto escalado = diezMilesimos(entera, fraccion))
        valor = static_cast<double>(*escalado) / 10000.0;
    else
        valor = std::round(QString::fromLatin1(entera + '.' + fraccion).toDouble() * 10000.0) / 10000.0;
    if (valor == 0)
        return 0;  // no "-0"
    return negativo ? -valor : valor;
}

long long ValorEntero(const QString& text)
{
    const double v = std::nearbyint(ValorNumerico(text));  // the default rounding: half to even
    // Out-of-range results are clamped to the long long limits instead of overflowing the cast.
    if (v >= static_cast<double>(std::numeric_limits<long long>::max()))
        return std::numeric_limits<long long>::max();
    if (v <= static_cast<double>(std::numeric_limits<long long>::min()))
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(v);
}

QString AjustarDerecha(const QString& text, int width)
{
    // Any width of zero or less gives an empty text.
    if (width <= 0)
        return QString();
    return text.size() >= width ? text : text.rightJustified(width, QLatin1Char(' '));
}

QString AjustarIzquierda(const QString& text, int width)
{
    if (width <= 0)
        return QString();
    // The final true cuts a longer text to width.
    return text.leftJustified(width, QLatin1Char(' '), true);
}

QString FormatoCodigo(const QString& text, int width)
{
    // Without a width the text is returned untrimmed.
    if (width <= 0)
        return text;
    const QString code = text.trimmed();
    if (code.isEmpty())
        return QString();
    return AjustarDerecha(code, width);
}

QString QuitarCaracteres(const QString& text, QChar c1, std::optional<QChar> c2, std::optional<QChar> c3)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // Absent optional characters are never compared, so a NUL given as c2 is removed while an
        // empty c2 removes nothing.
        if (c != c1 && (!c2 || c != *c2) && (!c3 || c != *c3))
            result += c;
    }
    return result;
}

QString Reemplazar(const QString& text, const QString& find, const QString& replacement)
{
    // An empty find leaves the text as it is.
    if (find.isEmpty())
        return text;
    return QString(text).replace(find, replacement, Qt::CaseSensitive);
}

QString ReemplazarTexto(const QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return text;
    return QString(text).replace(find, replacement, Qt::CaseInsensitive);
}

QString AgregarSeparador(const QString& folder)
{
    // Either separator already at the end counts; an empty folder becomes "/".
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

void PartesRuta(const QString& path, QString& folder, QString& name, QString& extension)
{
    // Whichever separator comes last wins, -1 when there is none; "C:\datos/a.b.txt" gives folder
    // "C:\datos/", name "a.b", extension "txt".
    const int barra = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    folder = path.left(barra + 1);
    const QString archivo = path.mid(barra + 1);
    // The dot is searched only in the file name, so a dot in a folder name does not count.
    const int punto = archivo.lastIndexOf(QLatin1Char('.'));
    name = punto < 0 ? archivo : archivo.left(punto);
    extension = punto < 0 ? QString() : archivo.mid(punto + 1);
}

int ContarPalabras(const QString& text)
{
    // Empty parts are skipped, so leading or trailing blanks add no word and an empty text gives
    // 0.
    return static_cast<int>(text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size());
}

QString CodificarClave(const QString& key)
{
    QString result = key;
    for (int i = 0; i < result.size(); ++i)
        result[i] = rotar(result.at(i), giro(i));
    return result;
}

QString DecodificarClave(const QString& stored)
{
    QString result = stored;
    for (int i = 0; i < result.size(); ++i)
        result[i] = rotar(result.at(i), -giro(i));
    return result;
}

QString TextoEstado()
{
    // A negative elapsed time is treated as zero.
    const qint64 segundos = std::max<qint64>(Progreso::Transcurrido(), 0) / 1000;
    // Asked for on every row of a long run; the text changes once a second.
    thread_local qint64 ultimo = -1;
    thread_local QString texto;
    // The text is only rebuilt when the whole second changes; 3725 seconds reads "01:02:05".
    if (segundos != ultimo) {
        ultimo = segundos;
        texto = QStringLiteral("Tiempo transcurrido: ")
            + QTime(0, 0).addSecs(static_cast<int>(segundos)).toString(QStringLiteral("HH:mm:ss"));
    }
    return texto;
}

int MostrarError(const AppError& error, int buttons, const QString& routine)
{
    int style = buttons < 0 ? Vb::AbortRetryIgnore | Vb::Critical : buttons;
    // When none of the icon bits under 0x70 is set, the critical icon is added.
    if ((style & 0x70) == 0)
        style |= Vb::Critical;
    QString numero = QString::number(error.number);
    if (error.number < 0)  // OLE DB numbers read better in hexadecimal
        numero += QStringLiteral(" (0x%1)").arg(QString::number(static_cast<quint32>(error.number), 16).toUpper());
    QString text = QStringLiteral("Error N° ") + numero + QLatin1Char('\n') + error.description;
    if (!error.source.isEmpty())
        text += QStringLiteral("\nOrigen: ") + error.source;
    if (!routine.isEmpty())
        text += QStringLiteral("\nRutina: ") + routine;
    const int answer = Prompts::MsgBox(text, style, QStringLiteral("Error"));
    // Any other answer, including the dialog's own failure values, is reported as Abort.
    if (answer == Vb::Retry || answer == Vb::Ignore)
        return answer;
    return Vb::Abort;
}

// Called after a failure: takes back what the interrupted routine had left on the
// windows (the window library's part: the wait cursor). Gives back the value unchanged.
QVariant Restablecer(int, const QVariant& value)
{
    // With nothing registered this does nothing.
    if (parteVentanas())
        parteVentanas()();
    return value;
}

void setRestablecerVentanas(std::function<void()> parte) { parteVentanas() = std::move(parte); }

}  // namespace Utiles
