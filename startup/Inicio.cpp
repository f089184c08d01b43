#include "ModGlobal.h"
#include "ClaveExterna.h"
#include "DB_Dll.h"
#include "Entorno.h"
#include "Ini.h"
#include "PartesVentana.h"
#include "ProgramFolder.h"
#include "Prompts.h"
#include "TextoVb.h"
#include "Utiles.h"

namespace ModGlobal {
namespace {
const QString ArchivoIni = QStringLiteral("CN000pr.INI");
constexpr int LargoClaveEstacion = 50;
constexpr long CursorCliente = 3;
constexpr int TiempoComandos = 360;
constexpr int LecturaNoConfirmada = 256;

QString claveEstacion()
{
    const QString clave = Entorno::IdentidadA().toUpper() + QLatin1Char('|') + Entorno::IdentidadB().toUpper();
    return TextoVb::Trim(clave).size() > LargoClaveEstacion ? clave.left(LargoClaveEstacion) : clave;
}

bool conexionAbierta(const DB_Dll& db)
{
    return db.gOpenFlag && db.gCnn && db.gCnn->state() == 1;
}
}  // namespace

bool IniciarSistema(const QString& commandLine)
{
    DB_Dll& db = DB_Dll::instance();
    try {
        const QString folder = Utiles::AgregarSeparador(ProgramFolder::path());
        gClaveEstacion = claveEstacion();
        gFlatToolbars = TextoVb::Val(Ini::LeerIni(ArchivoIni, gClaveEstacion, QStringLiteral("FlatToolbars"),
                                                  QStringLiteral("1")));

        QString server = ParametroLinea(commandLine, QStringLiteral("@Server"));
        const QString dbName = ParametroLinea(commandLine, QStringLiteral("@DbName"));
        const QString user = ParametroLinea(commandLine, QStringLiteral("@Usuario"));
        QString password = ParametroLinea(commandLine, QStringLiteral("@Password"));
        // TLS and the way to the server asked on the command line count over the environment
        // (DbProvider reads them there).
        for (const auto& [parametro, variable] : {std::pair{"@Cifrado", "RUVANTO_CIFRADO"},
                                                  std::pair{"@CertificadoCA", "RUVANTO_CERTIFICADO_CA"},
                                                  std::pair{"@Motor", "RUVANTO_MOTOR"}}) {
            const QString valor = ParametroLinea(commandLine, QLatin1String(parametro));
            if (!valor.isEmpty())
                qputenv(variable, valor.toLocal8Bit());
        }
        // Without a password on the command line, a file may give it (the way for a service).
        if (!commandLine.contains(QLatin1String("@Password"), Qt::CaseInsensitive)) {
            const ClaveExterna externa = LeerClaveExterna(QProcessEnvironment::systemEnvironment());
            if (!externa.error.isEmpty()) {
                Prompts::MsgBox(externa.error, Vb::Critical, QStringLiteral("Ruvanto"));
                return false;
            }
            if (externa.hallada)
                password = externa.clave;
        }

        QString connString;
        if (server.startsWith(QLatin1Char('#'))) {
            server.remove(0, 1);
            connString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + dbName
                + QStringLiteral(";User Id=") + user + QStringLiteral(";Password=") + password + QLatin1Char(';');
        }

        db.gUsuario = user;
        db.gDBName = dbName;
        db.gUserPassWord = password;
        db.gServidor = NombreServidor(server);

        if (!db.dialogoAcceso)
            db.dialogoAcceso = partesVentana().dialogoAcceso;
        db.OpenServerADODB(TextoVb::Trim(server).isEmpty(), CursorCliente, connString, false);
        // Without an open connection nothing else can work: the caller ends the run.
        if (!conexionAbierta(db))
            return false;
        // Nor without the tables: one message, not one per statement that would fail.
        if (!TablasPresentes()) {
            db.gCnn->close();
            db.gOpenFlag = false;
            return false;
        }
        db.ValidarAdministrador();

        db.gCnn->setCommandTimeout(TiempoComandos);
        db.gCnn->setIsolationLevel(LecturaNoConfirmada);
        gCadenaDSN = QStringLiteral("DSN=") + db.gDBName + QStringLiteral("; UID=") + db.gUsuario
            + QStringLiteral("; PWD=") + db.gUserPassWord;
        // The report definitions are read-only files: an installed program reads its own.
        if (partesVentana().carpetaReportes)
            partesVentana().carpetaReportes(Utiles::AgregarSeparador(ProgramFolder::sharedPath()));
        if (prepararConsultas)
            prepararConsultas(folder, db.gConnString);
        if (!db.gDBName.isEmpty())
            LeerParametrosGenerales();
        db.gCnn->setDefaultDatabase(db.gDBName);
    } catch (...) {
        // Any other failure ends the start-up silently; with the connection open the
        // window goes on with what had been prepared.
    }
    return conexionAbierta(db);
}

void LeerParametrosGenerales()
{
    gTablaConfiguracion = QStringLiteral("ta_configuracion");
    CantidadDecimales = Cfg(QStringLiteral("CantidadDecimales"));
    UsaFacturaProforma = Cfg(QStringLiteral("UsaFacturaProforma")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}
}  // namespace ModGlobal
