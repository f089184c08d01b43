#pragma once
// The global module: start and end of the run, the program-wide settings, the
// settings table and the number, text and file helpers.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

namespace ModGlobal {
// Program-wide settings, one copy each for the run.
extern QString gClaveEstacion;
extern double gFlatToolbars;
extern QString gCadenaDSN;
extern QString gTablaConfiguracion;
extern QString CantidadDecimales;
extern bool UsaFacturaProforma;
extern long gIdSesion;
// The time-stamp formats day/month/two-digit year and 24-hour hours:minutes,
// written for QDateTime::toString.
extern const QString FormatoFecha;  // "dd/MM/yy"
extern const QString FormatoHora;   // "HH:mm"

// The clock of the time stamps (TESTIGO folders, end of access); tests replace it.
extern QDateTime (*ahora)();

// Start of the run: command line, connection, settings. commandLine holds the
// @Name=value; parameters (the program's arguments joined with blanks). Shows the
// access dialog (frmAcceso, set as DB_Dll::dialogoAcceso when that is unset; see
// PartesVentana.h) when no server is given. Returns false when no open connection was
// obtained (the caller then ends the program at once, without a message), or when the
// database lacks the program's tables (said in one message; the connection is closed).
bool IniciarSistema(const QString& commandLine);
// The value of one @Name=value; parameter of a command line ("" when absent).
QString ParametroLinea(const QString& commandLine, const QString& name);
QString NombreServidor(const QString& server);
// The tables and views the program reads that the open connection lacks.
QStringList TablasFaltantes();
// True when none is missing; otherwise shows one message that says which are missing and
// what was opened.
bool TablasPresentes();
void LeerParametrosGenerales();

// Step 14 of the start-up: prepares the lookup request (connection string and
// query-definition file path) and writes a missing query-definition file.
// Set by the program before IniciarSistema; empty: nothing is prepared.
extern std::function<void(const QString& programFolder, const QString& connString)> prepararConsultas;

// Settings table.
QString Cfg(const QString& Clave, QString& ValorAux);
// The statement Cfg runs for a key, with the value it binds to its ?.
QString SentenciaCfg(const QString& Clave, QString& Valor);
QString Cfg(const QString& Clave);
void GrabaDfg(const QString& Clave, const QVariant& Valor, const QString& ValorAux = QString(),
              bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"));

// Number, text and file helpers.
QVariant FormatoNumero(const QString& numero, const QVariant& decimales);
QString LimpiarTexto(const QVariant& texto);
bool ExisteArchivo(const QString& path);
bool CopiarArchivo(const QString& source, const QString& destination);
// Copies into a file that must not exist yet, flushed to disk; false with the system's error text.
bool CopiarANuevo(const QString& source, const QString& destination, QString& error);
// Dated copies under "TESTIGO/yyyymmdd/hhmm-tag": a copy folder that already holds a file
// of the name is left alone and the copy goes to "hhmm-tag-2", "-3", ... beside it. The
// copy counts only when its bytes equal the file's and it is flushed to disk with the
// folders that name it. Every failure is passed over; folder receives the copy folder.
void GuardaTestigoRecepcion(const QString& path, const QString& tag, QString& folder);
// The same copy for callers that delete the file afterwards: true only when a flushed,
// byte-identical copy exists (copia = its path); otherwise motivo says, in words for the
// user, which path failed and the system's error, and no copy is left. nombre: the
// copy's file name when it is not the file's own (a file read under another name).
// contenido, when given, receives the copy's bytes as they were read back to compare them.
bool GuardaTestigoVerificado(const QString& ruta, const QString& etiqueta, QString& copia, QString& motivo,
                             const QString& nombre = QString(), QByteArray* contenido = nullptr);
// The copy step of the dated copies (CopiarANuevo); tests replace it.
extern bool (*copiarTestigo)(const QString& source, const QString& destination, QString& error);

// Window icon and toolbar style (in the window library); end of the run.
void AsignarIcono(QWidget* window);
void FinalizarSistema();
void RegistrarEgreso();
}  // namespace ModGlobal
