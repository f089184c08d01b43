/*
 * Implements the "demo" command. leer turns the words into a Pedido and stops at the first bad
 * one, and run then resolves the folder and reads any @-parameters as a PostgreSQL server. It then
 * builds either a SQLite file, through a sibling ".nuevo" file renamed over the old one, or the
 * server database through DemoServidor. The seller folders are made first in both cases, and the
 * summary and the command line that opens the program follow. Exit status is 2 for bad usage, 1
 * for a failed build and 0 otherwise.
 */
#include "DemoCommand.h"
#include "AppError.h"
#include "DemoDatabase.h"
#include "DemoServidor.h"
#include "ModGlobal.h"
#include "ProgramFolder.h"
#include "Utiles.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// Printed to out for a help request, and to err after any usage error.
const char* const kUso =
    "Uso: ruvanto demo [CARPETA] [--vendedores N] [--comprobantes N] [--lineas N] [--semilla N]\n"
    "                  [@Server=HOST,PUERTO; @DbName=BASE; @Usuario=U; @Password=P;]\n"
    "  CARPETA         donde se crea ruvanto.db y las carpetas palm/vdorN (por omisión: la carpeta\n"
    "                  del programa + demo); una base de demostración anterior se reemplaza\n"
    "  --vendedores    1 a 9999 (8)\n"
    "  --comprobantes  0 a 10000000 (2000)\n"
    "  --lineas        líneas de cada comprobante, 0 a 100 (5)\n"
    "  --semilla       la misma semilla da los mismos datos (1)\n"
    "  @-parámetros    crean la base en un servidor PostgreSQL en lugar de ruvanto.db, por el\n"
    "                  mismo camino ODBC que usa el programa (RUVANTO_ODBC_DRIVER=\"PostgreSQL Unicode\");\n"
    "                  las carpetas palm/vdorN quedan en CARPETA\n";

// Name of the SQLite file inside the folder; also the file the final rename targets.
const QString kArchivo = QStringLiteral("ruvanto.db");

// What the command line asked for, filled by leer and completed by run.
struct Pedido {
    DemoOpciones opciones;
    QString carpeta;
    QStringList parametros;  // @Name=value; words: the demo goes to that server
    // Makes run print the usage and return 0, but only when all the other words were read without
    // error.
    bool ayuda = false;
};

// The field pointer lets one loop check and store every integer option of DemoOpciones.
struct OpcionEntera {
    const char* nombre;
    int DemoOpciones::*campo;
    int minimo;
    int maximo;
};

// The same ranges the usage text shows.
const OpcionEntera kEnteras[] = {
    {"vendedores", &DemoOpciones::vendedores, 1, 9999},
    {"comprobantes", &DemoOpciones::comprobantes, 0, 10000000},
    {"lineas", &DemoOpciones::lineas, 0, 100},
};

// Sets the option named to its value; false with the reason in error when it cannot.
bool asignar(DemoOpciones& opciones, const QString& nombre, const QString& valor, QString& error)
{
    bool ok = false;
    // The seed takes any unsigned 64-bit value and has no range of its own.
    if (nombre == QLatin1String("semilla")) {
        opciones.semilla = valor.toULongLong(&ok);
        if (!ok)
            error = QStringLiteral("--semilla debe ser un número entero no negativo, no \"%1\"").arg(valor);
        return ok;
    }
    for (const OpcionEntera& o : kEnteras) {
        if (nombre != QLatin1String(o.nombre))
            continue;
        // Read as 64-bit, so a value beyond int is refused by the range check: "--comprobantes
        // 5000000000" fails instead of wrapping.
        const qint64 n = valor.toLongLong(&ok);
        if (!ok || n < o.minimo || n > o.maximo) {
            error = QStringLiteral("--%1 debe ser un número entero de %2 a %3, no \"%4\"")
                        .arg(nombre).arg(o.minimo).arg(o.maximo).arg(valor);
            return false;
        }
        // The range check keeps n within int here.
        opciones.*o.campo = static_cast<int>(n);
        return true;
    }
    // A name that is neither semilla nor in kEnteras.
    error = QStringLiteral("opción desconocida \"--%1\"").arg(nombre);
    return false;
}

// Reads the arguments; an empty optional with the reason in error means bad usage.
std::optional<Pedido> leer(const QStringList& args, QString& error)
{
    Pedido pedido;
    bool hayCarpeta = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Only sets the flag; reading goes on, so a bad word after it still ends in exit status 2.
        if (arg == QLatin1String("--ayuda") || arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            pedido.ayuda = true;
        } else if (arg.startsWith(QLatin1Char('@'))) {
            pedido.parametros << arg;
        } else if (arg.startsWith(QLatin1String("--")) && arg.size() > 2) {
            // --name value, or --name=value
            QString nombre = arg.mid(2);
            QString valor;
            const qsizetype igual = nombre.indexOf(QLatin1Char('='));
            // "--lineas=3" gives nombre "lineas" and valor "3"; "--lineas=" gives an empty value,
            // which the number parse refuses.
            if (igual >= 0) {
                valor = nombre.mid(igual + 1);
                nombre.truncate(igual);
            } else if (i + 1 < args.size()) {
                // The next word is taken as the value even when it starts with "-", so "--semilla
                // --lineas" fails on the value "--lineas".
                valor = args.at(++i);
            } else {
                error = QStringLiteral("falta el valor de %1").arg(arg);
                return std::nullopt;
            }
            if (!asignar(pedido.opciones, nombre, valor, error))
                return std::nullopt;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            error = QStringLiteral("opción desconocida \"%1\"").arg(arg);
            return std::nullopt;
        } else if (hayCarpeta) {
            error = QStringLiteral("sobra el argumento \"%1\"").arg(arg);
            return std::nullopt;
        } else {
            pedido.carpeta = arg;
            hayCarpeta = true;
        }
    }
    // The program reads its database from "@DbName=...;", which cannot carry these.
    if (pedido.carpeta.contains(QLatin1Char(';')) || pedido.carpeta.contains(QLatin1Char('='))) {
        error = QStringLiteral("la carpeta no puede contener \";\" ni \"=\": \"%1\"").arg(pedido.carpeta);
        return std::nullopt;
    }
    return pedido;
}

// The server named by the @-parameters, read as the program reads them; nullopt for
// the SQLite demo, and with the reason in error when they name no usable server.
std::optional<DemoServidor::Acceso> servidor(const QStringList& parametros, QString& error)
{
    // No @-words means the SQLite demo: nullopt with error left empty.
    if (parametros.isEmpty())
        return std::nullopt;
    // Joined with blanks, so "@Server=h,5432;" "@DbName=x;" read like the program's own single
    // command line.
    const QString linea = parametros.join(QLatin1Char(' '));
    DemoServidor::Acceso acceso;
    acceso.servidor = ModGlobal::NombreServidor(ModGlobal::ParametroLinea(linea, QStringLiteral("@Server")));
    acceso.base = ModGlobal::ParametroLinea(linea, QStringLiteral("@DbName"));
    acceso.usuario = ModGlobal::ParametroLinea(linea, QStringLiteral("@Usuario"));
    acceso.password = ModGlobal::ParametroLinea(linea, QStringLiteral("@Password"));
    // A missing server name or "sqlite" is refused, and so is a name holding '#', with the Oracle
    // message; a server without a base is refused last.
    if (acceso.servidor.isEmpty() || acceso.servidor.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
        error = QStringLiteral("los @-parámetros nombran un servidor PostgreSQL (@Server=HOST,PUERTO;); "
                               "la base SQLite se crea en CARPETA");
    else if (acceso.servidor.contains(QLatin1Char('#')))
        error = QStringLiteral("la demostración no se crea en Oracle");
    else if (acceso.base.isEmpty())
        error = QStringLiteral("falta @DbName=BASE;");
    // run tells this failure from the SQLite case by the error text, since both return nullopt.
    if (!error.isEmpty())
        return std::nullopt;
    return acceso;
}

// A shell word between double quotes.
QString entreComillas(const QString& texto)
{
    // The backslash is escaped first, so the backslashes added for the other characters are not
    // doubled again.
    QString s = texto;
    for (const char* c : {"\\", "\"", "$", "`"})
        s.replace(QLatin1String(c), QLatin1String("\\") + QLatin1String(c));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The command line that opens the program on the database: the program takes its
// whole command line as one text of @Name=value; parameters.
QString lineaDeComandos(const QString& server, const QString& base, const QString& usuario, const QString& password)
{
    // Without an application instance, the path is empty, its base name does not match, and the
    // plain word "ruvanto" is used.
    const QString ejecutable = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    // The full path is printed only when the running file is named ruvanto.
    const QString programa = QFileInfo(ejecutable).baseName() == QLatin1String("ruvanto")
                                 ? entreComillas(QDir::toNativeSeparators(ejecutable))
                                 : QStringLiteral("ruvanto");
    // Each parameter, semicolon included, is quoted as its own word: for example
    // "@Server=sqlite;".
    return programa + QLatin1Char(' ') + entreComillas(QStringLiteral("@Server=") + server + QLatin1Char(';'))
           + QLatin1Char(' ') + entreComillas(QStringLiteral("@DbName=") + base + QLatin1Char(';'))
           + QLatin1Char(' ') + entreComillas(QStringLiteral("@Usuario=") + usuario + QLatin1Char(';'))
           + QLatin1Char(' ') + entreComillas(QStringLiteral("@Password=") + password + QLatin1Char(';'));
}

void quitar(const QString& archivo)
{
    // A missing file is no error; an existing one that cannot be removed throws.
    if (QFileInfo::exists(archivo) && !QFile::remove(archivo))
        throw AppError(ErrNum::PermissionDenied, QStringLiteral("No se puede borrar %1").arg(archivo),
                       QStringLiteral("Demo"));
}

// SQLite's companions of a database file: a journal left beside a file is played back into it.
void quitarCompaneros(const QString& archivo)
{
    // Each of the three companion names is removed if present.
    for (const char* sufijo : {"-journal", "-wal", "-shm"})
        quitar(archivo + QLatin1String(sufijo));
}

void crearCarpetas(const Pedido& pedido)
{
    const QString carpeta = pedido.carpeta;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(carpeta))
        throw AppError(ErrNum::PathNotFound, QStringLiteral("No se puede crear la carpeta %1").arg(carpeta),
                       QStringLiteral("Demo"));
    // One folder per seller, 1 to vendedores, named by the same carpetaVendedor that writes the
    // folder settings into the database.
    for (int n = 1; n <= pedido.opciones.vendedores; ++n) {
        const QString vendedor = DemoDatabase::carpetaVendedor(pedido.opciones.carpetaPalm, n);
        if (!QDir().mkpath(vendedor))
            throw AppError(ErrNum::PathNotFound, QStringLiteral("No se puede crear la carpeta %1").arg(vendedor),
                           QStringLiteral("Demo"));
    }
}

DemoDatabase::Resumen crear(const Pedido& pedido)
{
    const QString carpeta = pedido.carpeta;
    crearCarpetas(pedido);
    // Built beside the old one and put in its place only when complete, so a
    // failure leaves the earlier demo as it was.
    const QString final = carpeta + QLatin1Char('/') + kArchivo;
    // The build target: the final name with ".nuevo" appended.
    const QString nuevo = final + QStringLiteral(".nuevo");
    // Leftovers from an interrupted run go first, so the build starts on a fresh file.
    quitar(nuevo);
    quitarCompaneros(nuevo);
    DemoDatabase::Resumen resumen;
    try {
        // Customer keys are stored encoded, as the results import stores them.
        resumen = DemoDatabase::crearArchivo(nuevo, pedido.opciones, Utiles::CodificarClave);
        // The old file's companions go before the rename, so none is played back into the new
        // file.
        quitarCompaneros(final);
        std::error_code error;
        // The error-code form of rename reports failure without throwing; the standard rename
        // replaces an existing target file.
        std::filesystem::rename(std::filesystem::path(nuevo.toStdU16String()),
                                std::filesystem::path(final.toStdU16String()), error);
        if (error)
            throw AppError(ErrNum::PermissionDenied,
                           QStringLiteral("No se puede escribir %1: %2").arg(final, QString::fromLocal8Bit(error.message())),
                           QStringLiteral("Demo"));
    } catch (...) {
        // Any failure removes the partial file and rethrows; the folders already made stay.
        QFile::remove(nuevo);
        throw;
    }
    return resumen;
}

}  // namespace

namespace DemoCommand {

int run(const QStringList& args)
{
    // Wrappers over the standard streams for the overload that does the work.
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(args, out, err);
}

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString error;
    std::optional<Pedido> pedido = leer(args, error);
    // Bad usage prints the reason and the usage text and returns 2.
    if (!pedido) {
        err << "ruvanto demo: " << error << "\n" << kUso;
        err.flush();
        return 2;
    }
    if (pedido->ayuda) {
        out << kUso;
        out.flush();
        return 0;
    }
    // With no folder given, the program folder followed by "demo".
    if (pedido->carpeta.isEmpty())
        pedido->carpeta = ProgramFolder::path() + QStringLiteral("demo");
    // Made absolute and cleaned, so the printed paths and the folder settings stored in the
    // database do not depend on the working directory.
    pedido->carpeta = QDir::cleanPath(QDir(pedido->carpeta).absolutePath());
    // The seller folders always hang from the demo folder, for a server too.
    pedido->opciones.carpetaPalm = pedido->carpeta + QStringLiteral("/palm");

    const std::optional<DemoServidor::Acceso> acceso = servidor(pedido->parametros, error);
    // The error text is tested rather than the optional, because an empty optional with no error
    // means SQLite.
    if (!error.isEmpty()) {
        err << "ruvanto demo: " << error << "\n" << kUso;
        err.flush();
        return 2;
    }

    DemoDatabase::Resumen resumen;
    try {
        if (acceso) {
            // On this path the folders are made here, since crear, which makes them for SQLite, is
            // not used.
            crearCarpetas(*pedido);
            resumen = DemoServidor::crear(*acceso, pedido->opciones, Utiles::CodificarClave);
        } else {
            resumen = crear(*pedido);
        }
    } catch (const AppError& e) {
        err << "ruvanto demo: no se pudo crear la base de demostración: " << e.description << "\n";
        err.flush();
        return 1;
    }
    // The file path, in native separators, is used in both the message and the SQLite command
    // line.
    const QString archivo = QDir::toNativeSeparators(pedido->carpeta + QLatin1Char('/') + kArchivo);
    if (acceso)
        out << "Base de demostración creada en el servidor " << acceso->servidor << ", base " << acceso->base << "\n";
    else
        out << "Base de demostración creada: " << archivo << "\n";
    out << "  " << pedido->opciones.vendedores << " vendedores (carpetas en "
        << QDir::toNativeSeparators(pedido->opciones.carpetaPalm) << "), " << resumen.clientes << " clientes, "
        << resumen.comprobantes << " comprobantes (" << resumen.pendientes << " pendientes de entrega), "
        << resumen.lineas << " líneas\n"
        << "Para abrir el programa sobre ella:\n";
    if (acceso)
        // The password stays off the screen: the user types it.
        out << lineaDeComandos(acceso->servidor, acceso->base, acceso->usuario, QStringLiteral("<contraseña>")) << "\n";
    else
        out << lineaDeComandos(QStringLiteral("sqlite"), archivo, QStringLiteral("admin"), QString()) << "\n";
    out.flush();
    return 0;
}

}  // namespace DemoCommand
