#pragma once
// The error log: one line per error dialogue, appended to a plain text file.
#include <QDateTime>
#include <QString>

namespace ErrorLog {
// The text written for an answer of the error dialogue; empty for OK and unknown answers.
QString textoRespuesta(int respuesta);
// "MM-dd-yyyy HH:mm:ss Rutina: <rutina> Mensaje <mensaje> Respondió : <respuesta>",
// routine and message trimmed; without the line end.
QString linea(const QDateTime& momento, const QString& rutina, const QString& mensaje, int respuesta);
// Appends the line with CR LF, opening and closing the file; raises AppError when it cannot.
void agregar(const QString& ruta, const QString& linea);
}  // namespace ErrorLog
