#pragma once
// The utility operations the window and database routines lean on.
#include "AppError.h"
#include <QString>
#include <QVariant>

class QWidget;

namespace Utiles {
// Null becomes an empty text; any other value is returned as it is.
QVariant SinNulo(const QVariant& value);
// SinNulo, then the value as text (VbText::str).
QString SinNuloTexto(const QVariant& value);

// An amount read from a text, to four decimals: the locale's and the "." decimal
// separator, a leading sign; an empty or non-numeric text gives 0.
double ValorNumerico(const QString& text);
long long ValorEntero(const QString& text);

QString AjustarDerecha(const QString& text, int width);    // right-aligned, cut to width
QString AjustarIzquierda(const QString& text, int width);  // left-aligned, cut to width
// A code in its stored fixed form: right-aligned in width (seller codes: 4); empty stays empty.
QString FormatoCodigo(const QString& text, int width = 4);

QString QuitarCaracteres(const QString& text, QChar c1, QChar c2 = QChar(), QChar c3 = QChar());
QString Reemplazar(const QString& text, const QString& find, const QString& replacement);      // exact case
QString ReemplazarTexto(const QString& text, const QString& find, const QString& replacement); // any case

// The folder with a final separator ensured ("/" here; one ending in "/" or "\" is left alone).
QString AgregarSeparador(const QString& folder);
// Splits a full path (either separator) into folder (with its final separator), name and extension.
void PartesRuta(const QString& path, QString& folder, QString& name, QString& extension);
int ContarPalabras(const QString& text);

// Customer keys: stored encoded, sent to the handhelds decoded. Exact inverses; the
// encoded form is printable and a key of up to 15 characters encodes into at most 15.
QString CodificarClave(const QString& key);
QString DecodificarClave(const QString& stored);

QString ElegirFecha(QWidget* parent = nullptr);  // calendar dialog; dd/mm/yyyy, empty when cancelled
QString TextoEstado();                           // a text for the progress display
// The error dialog of the window routines: number, description, source, routine;
// answers 3 (abort), 4 (retry) or 5 (ignore). buttons < 0: Abort, Retry and Ignore.
int MostrarError(const AppError& error, int buttons = -1, const QString& routine = QString());

void PrepararVentana(QWidget* window, int flag);
void AlAbrirVentana(QWidget* window, const QString& text);
void AlCerrarVentana(QWidget* window, const QString& text);
QVariant Restablecer(int number, const QVariant& value = QVariant());
}  // namespace Utiles
