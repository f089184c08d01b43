/*
 * Shows the error dialogue for a failed routine and appends one line about it to a plain text log.
 * TratamientoErrores builds the message and the title, returns 0 at once for error 0, then shows
 * the box and writes the line with the answer given. The helpers in ErrorLog format that line and
 * append it, raising AppError when the file cannot be opened or fully written.
 */
#include "ErrorLog.h"
#include "AppError.h"
#include "DB_Dll.h"
#include "Pasos.h"
#include "ProgramFolder.h"
#include "Prompts.h"
#include <QFile>

namespace ErrorLog {
QString textoRespuesta(int respuesta)
{
    switch (respuesta) {
    case Vb::Abort: return QStringLiteral("Abortar");
    case Vb::Retry: return QStringLiteral("Reintentar");
    case Vb::Ignore: return QStringLiteral("Ignorar");
    case Vb::Cancel: return QStringLiteral("Cancelar");
    case Vb::Yes: return QStringLiteral("Sí");
    case Vb::No: return QStringLiteral("No");
    }
    return QString();
}

QString linea(const QDateTime& momento, const QString& rutina, const QString& mensaje, int respuesta)
{
    return momento.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")) + QStringLiteral(" Rutina: ") + rutina.trimmed() +
           QStringLiteral(" Mensaje ") + mensaje.trimmed() + QStringLiteral(" Respondió : ") +
           textoRespuesta(respuesta);
}

void agregar(const QString& ruta, const QString& linea)
{
    // The file is opened and closed on each call; the permissions apply only when the file is
    // newly created.
    QFile archivo(ruta);
    // The log quotes customers' data: a new one is for its owner and group only.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Append,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup))
        throw AppError(ErrNum::PathNotFound, archivo.errorString(), QStringLiteral("ErrorLog"));
    // The line end is written explicitly as CR LF, and the text is encoded as UTF-8.
    const QByteArray bytes = (linea + QStringLiteral("\r\n")).toUtf8();
    // A short write raises an error, as a failed open does, so the caller never takes a partial
    // line for success.
    if (archivo.write(bytes) != bytes.size())
        throw AppError(ErrNum::PermissionDenied, archivo.errorString(), QStringLiteral("ErrorLog"));
}
}  // namespace ErrorLog

int DB_Dll::TratamientoErrores(const AppError& CodErr, int Botones, const QString& Rutina)
{
    // Without a path of its own, the log is kept in the program folder.
    const QString ruta = gLogErr.isEmpty() ? ProgramFolder::path() + QStringLiteral("BXERR.LOG") : gLogErr;
    const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(CodErr.number) +
                            QStringLiteral(") ") + sinPassword(CodErr.description).trimmed();
    const QString rutina = Rutina.isEmpty() ? QString() : Rutina + QStringLiteral(" - ");
    const QString titulo = CodErr.source + rutina + QStringLiteral(" Aviso al operador!!! ");
    const int estilo = Botones < 0 ? Vb::AbortRetryIgnore | Vb::Critical : Botones;
    // Error 0 returns before any box is shown or any line is logged.
    if (CodErr.number == 0)
        return 0;

    // A dialogue or log that fails must not hide the answer from the routine that asked.
    Pasos paso = Pasos::omitir();
    int respuesta = 0;
    paso([&] { respuesta = Prompts::MsgBox(mensaje, estilo, titulo); });
    // The log line is written after the box, so it records the answer the user chose.
    paso([&] { ErrorLog::agregar(ruta, ErrorLog::linea(QDateTime::currentDateTime(), rutina, mensaje, respuesta)); });
    return respuesta;
}
