#pragma once
// The batch commands: "ruvanto NOMBRE ..." runs the delivery work the window runs,
// without a window, prompts in batch mode (printed to stderr; error dialogs answer Abort, or
// Ignore with --ignorar-errores). Exit status: 0 done, 1 an error dialog was shown,
// 2 bad usage or no connection.
#include <QStringList>
#include <functional>

struct FiltrosConsulta;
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
// Starts the run of a command as the program starts (settings, connection, lookups)
// without the access dialog. False (after telling err) when no connection was obtained.
bool abrir(const QStringList& parametros, QTextStream& err);
// abrir, then the query's filters from the options. False (after telling err, the
// command's name first) when no connection was obtained or a filter does not fit;
// the run is then already closed. Either failure is exit status 2.
// elegidas, when given, receives the selected entries of the type list.
bool abrirConFiltros(const QStringList& parametros, const OpcionesFiltro& opciones, const QString& comando,
                     QTextStream& err, FiltrosConsulta& filtros, QStringList* elegidas = nullptr);
// Ends a command's run: the access-log close and the release of the shared objects.
// No setting of the window is stored: a batch run changes none.
void cerrar();
// The status of a command that ran to its end.
int estadoFinal();
}  // namespace ComandosLote
