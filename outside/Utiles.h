#pragma once
// The utility operations the window and database routines lean on.
#include "AppError.h"
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

namespace Utiles {
// Null becomes an empty text (which reads as 0 where a number is wanted); any other
// value is returned as it is.
QVariant SinNulo(const QVariant& value);
// SinNulo, then the value as text (VbText::str).
QString SinNuloTexto(const QVariant& value);

// An amount read from a text, to four decimals (an exact half goes to the even digit).
// Blanks around it and a leading sign are allowed. "." is always a decimal point, and
// so is the locale's decimal separator; when a text holds several separators the last
// one is the decimal point and the earlier ones group thousands ("1.234,5" and
// "1,234.5" are both 1234.5). In a locale whose decimal point is ".", a "," only groups
// thousands. Reading stops at the first other character, so "12abc" is 12; a text that
// does not start with a number (or is empty) gives 0.
double ValorNumerico(const QString& text);
// ValorNumerico rounded to a whole number, an exact half to the even one.
long long ValorEntero(const QString& text);

// The text right-aligned in width. A longer text is returned whole: the right-aligned
// texts are amounts and codes, which a cut would turn into other values.
QString AjustarDerecha(const QString& text, int width);
// The text left-aligned in width, blank-padded and cut (the fixed record fields).
QString AjustarIzquierda(const QString& text, int width);
// A code in its stored fixed form: trimmed and right-aligned in width (seller codes: 4);
// an empty code stays empty and a longer one is kept whole. Without a width (0) the
// text is returned as it is.
QString FormatoCodigo(const QString& text, int width = 0);

// Removes every occurrence of the characters given (NUL included).
QString QuitarCaracteres(const QString& text, QChar c1, std::optional<QChar> c2 = std::nullopt,
                         std::optional<QChar> c3 = std::nullopt);
QString Reemplazar(const QString& text, const QString& find, const QString& replacement);      // exact case
QString ReemplazarTexto(const QString& text, const QString& find, const QString& replacement); // any case

// The folder with a final separator ensured ("/" here; one ending in "/" or "\" is left alone).
QString AgregarSeparador(const QString& folder);
// Splits a full path (either separator) into folder (with its final separator), name and
// extension (after the name's last ".", without it; empty when the name has none).
void PartesRuta(const QString& path, QString& folder, QString& name, QString& extension);
int ContarPalabras(const QString& text);  // words separated by blanks, tabs or line breaks

// Customer keys: stored encoded, sent to the handhelds decoded. Exact inverses; each
// printable character (33..126) is rotated within that range by an amount that depends
// on its position, anything else (blanks included) is kept, so the encoded form is
// printable and exactly as long as the key (15 characters fit in 15).
QString CodificarClave(const QString& key);
QString DecodificarClave(const QString& stored);

// Calendar dialog; the chosen date as dd/mm/yyyy, empty when cancelled (and in batch mode
// or without a display). The calendar opens on the date of initial (dd/mm/yyyy) when it
// holds one, otherwise on today.
QString ElegirFecha(QWidget* parent = nullptr, const QString& initial = QString());
// Tests: answers the next calendars with a date, or with a cancel (nullopt); empty to clear.
void setFechaScriptedAnswer(std::function<std::optional<QDate>()> answer);

QString TextoEstado();  // for the progress display: the time since it was opened

// The error dialog of the window routines: number, description, source and routine;
// answers 3 (abort), 4 (retry) or 5 (ignore). buttons < 0: Abort, Retry and Ignore with
// the critical icon; otherwise a message-box style (critical icon added when it has none).
// An answer other than Retry or Ignore (OK, Cancel, Yes, No) counts as abort.
int MostrarError(const AppError& error, int buttons = -1, const QString& routine = QString());

// Window hooks called at fixed points of the windows' lives; nothing relies on them.
// In the window library (UtilesVentana).
void PrepararVentana(QWidget* window, int flag);
void AlAbrirVentana(QWidget* window, const QString& text);
void AlCerrarVentana(QWidget* window, const QString& text);
// After a failure: takes back what the routine left on the windows through the part the
// window library sets (UtilesVentana: the wait cursor); gives back the value unchanged.
QVariant Restablecer(int number, const QVariant& value = QVariant());
void setRestablecerVentanas(std::function<void()> parte);
}  // namespace Utiles
