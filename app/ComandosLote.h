#pragma once
// The batch commands: "ruvanto NOMBRE ..." runs the window's own routines without a
// display, prompts in batch mode (printed to stderr; error dialogs answer Abort, or
// Ignore with --ignorar-errores). Exit status: 0 done, 1 an error dialog was shown,
// 2 bad usage or no connection.
#include <QStringList>
#include <functional>

class FrmQUVA;
struct OpcionesFiltro;
class QTextStream;

namespace ComandosLote {
// A command: the words after its name, stdout and stderr; returns the exit status.
using Comando = std::function<int(const QStringList& args, QTextStream& out, QTextStream& err)>;

// True when the word names a command of this list.
bool esComando(const QString& nombre);
// Runs "NOMBRE args..." (prompts must already be in batch mode).
int ejecutar(const QStringList& palabras, QTextStream& out, QTextStream& err);

// The one command-line text the start-up reads: the words joined by blanks.
QString lineaComandos(const QStringList& palabras);
// Opens the window for a command, as the program opens it but without showing it and
// without the access dialog. False (after telling err) when no connection was obtained.
bool abrirVentana(FrmQUVA& ventana, const QStringList& parametros, QTextStream& err);
// abrirVentana, then the filter options set in the window. False (after telling err,
// the command's name first) when no connection was obtained or a filter does not fit
// the window; the window is then already closed. Either failure is exit status 2.
bool abrirConFiltros(FrmQUVA& ventana, const QStringList& parametros, const OpcionesFiltro& opciones,
                     const QString& comando, QTextStream& err);
// Ends a command's run: the access-log close and the release of the shared objects.
// The window's type selection is not stored: a batch run changes no setting of the window.
void cerrarVentana(FrmQUVA& ventana);
// The status of a command that ran to its end.
int estadoFinal();
}  // namespace ComandosLote
