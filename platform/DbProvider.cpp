/*
 * Turns an ADO-style connection string into the Qt SQL driver, database name, host, options and
 * TLS settings used to open it. When it cannot be opened, the result is a DbTarget with ok false
 * and the error to report. resolve reads the provider, user and password. It picks SQLite for a
 * server named "sqlite", libpq or ODBC for other SQLOLEDB servers as an environment variable
 * chooses, and ODBC for Oracle. cifrado turns the encryption variables into the chosen driver's
 * options and must succeed before a target is built. odbc and serverPieces assemble the ODBC
 * string, with each value passed through odbcValue.
 */
#include "DbProvider.h"
#include "AppError.h"
#include "ConnectionString.h"
#include "DbError.h"
#include <QFileInfo>

namespace {
const QString kSource = QStringLiteral("ADODB.Connection");

// ok stays false, so the caller sees only the error; the state defaults to 08001 for failures
// before any connection is tried.
DbTarget failure(long number, const QString& description, const QString& state = QStringLiteral("08001"))
{
    DbTarget t;
    t.error.number = number;
    t.error.description = description;
    t.error.source = kSource;
    t.error.sqlState = state;
    return t;
}

QString envOr(const char* name, const QString& fallback)
{
    // A variable that is unset or holds only blanks gives the fallback.
    const QString v = qEnvironmentVariable(name).trimmed();
    return v.isEmpty() ? fallback : v;
}

QString odbcValue(const QString& value)
{
    // Worked example: "a;b}" needs braces and becomes "{a;b}}}", its closing brace doubled, while
    // "srv01" goes through as it is.
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{'))
                       && !value.contains(QLatin1Char('}')) && value == value.trimmed();
    if (plain)
        return value;
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

// "host,port" (SQL Server's own form) or "host:port" as the host and the port the
// ODBC drivers take apart; any other server text is the host alone.
QList<QPair<QString, QString>> serverPieces(const QString& server)
{
    // The last comma wins, and a colon counts only when it is the only one, so a text with several
    // colons is kept whole.
    const qsizetype comma = server.lastIndexOf(QLatin1Char(','));
    const qsizetype colon = server.count(QLatin1Char(':')) == 1 ? server.indexOf(QLatin1Char(':')) : -1;
    const qsizetype cut = comma >= 0 ? comma : colon;
    // cut > 0 keeps a leading separator from giving an empty host. "db,1433" gives SERVER=db and
    // PORT=1433. A port of 0, above 65535 or not a number leaves the whole text as SERVER.
    if (cut > 0) {
        const QString host = server.left(cut).trimmed();
        const QString port = server.mid(cut + 1).trimmed();
        bool numeric = false;
        const int n = port.toInt(&numeric);
        if (!host.isEmpty() && numeric && n > 0 && n < 65536)
            return {{QStringLiteral("SERVER"), host}, {QStringLiteral("PORT"), QString::number(n)}};
    }
    return {{QStringLiteral("SERVER"), server}};
}

// libpq's own quoting, for a value inside psqlODBC's pqopt.
QString libpqValue(QString value)
{
    // Backslashes are doubled before quotes are escaped, so the backslash added before a quote is
    // not doubled again: C:\a'b becomes 'C:\\a\'b'.
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// What RUVANTO_CIFRADO and RUVANTO_CERTIFICADO_CA ask of the driver: nothing ("no", unset), an
// encrypted connection ("requerido"), or one whose server certificate is checked against the root
// certificate and the server's name ("verificado").
struct Cifrado {
    // Name and value pairs added to the driver's options as they stand.
    QList<QPair<QString, QString>> pieces;
    QString pedido;  // in words, for the message of a failed connection; empty: nothing asked
    // Non-empty when the settings cannot be honoured; the caller then fails without connecting.
    QString error;
};

Cifrado cifrado(const QString& driver)
{
    Cifrado c;
    // The mode is compared in lower case, so "Requerido" is accepted; unset means no encryption
    // and nothing asked.
    const QString modo = envOr("RUVANTO_CIFRADO", QStringLiteral("no")).toLower();
    const QString ca = envOr("RUVANTO_CERTIFICADO_CA", QString());
    if (modo == QLatin1String("no"))
        return c;
    const bool verificar = modo == QLatin1String("verificado");
    if (!verificar && modo != QLatin1String("requerido")) {
        c.error = QStringLiteral("RUVANTO_CIFRADO=%1 no es válido: use no, requerido o verificado.").arg(modo);
        return c;
    }
    // A root certificate that is given must be an existing file, whichever driver follows, and
    // this is checked before any driver-specific check.
    if (!ca.isEmpty() && !QFileInfo(ca).isFile()) {
        c.error = QStringLiteral("No se encuentra el certificado raíz %1 (RUVANTO_CERTIFICADO_CA).").arg(ca);
        return c;
    }
    // Set before the driver branches, so every accepted mode carries the message shown when the
    // encrypted connection fails.
    c.pedido = verificar ? QStringLiteral("No se pudo abrir la conexión cifrada (TLS) con el certificado del servidor "
                                          "verificado: el servidor no ofrece TLS, su certificado no es de la autoridad "
                                          "indicada o no es del servidor nombrado.")
                         : QStringLiteral("No se pudo abrir la conexión cifrada (TLS): el servidor no ofrece TLS.");
    // The exact name "libpq" is the QPSQL path. A driver whose name holds "postgres" takes the
    // root certificate through pqopt, in libpq's own quoting.
    if (driver == QLatin1String("libpq")) {
        // Qt turns ";" into the blank that separates libpq's options: a path holding one
        // would split in two.
        if (ca.contains(QLatin1Char(';'))) {
            c.error = QStringLiteral("La ruta del certificado raíz no puede llevar \";\": %1").arg(ca);
            return c;
        }
        c.pieces << qMakePair(QStringLiteral("sslmode"), verificar ? QStringLiteral("verify-full") : QStringLiteral("require"));
        if (!ca.isEmpty())
            c.pieces << qMakePair(QStringLiteral("sslrootcert"), libpqValue(ca));
    } else if (driver.contains(QLatin1String("postgres"), Qt::CaseInsensitive)) {
        c.pieces << qMakePair(QStringLiteral("SSLmode"), verificar ? QStringLiteral("verify-full") : QStringLiteral("require"));
        if (!ca.isEmpty())
            c.pieces << qMakePair(QStringLiteral("pqopt"), QStringLiteral("sslrootcert=") + libpqValue(ca));
    } else if (driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive)) {
        // FreeTDS checks a certificate only against a "ca file"; "system" is the system's store.
        c.pieces << qMakePair(QStringLiteral("Encryption"), QStringLiteral("require"));
        // In the required mode FreeTDS encrypts without checking the certificate. Only the
        // verified mode names a certificate file and asks for the host name check.
        if (verificar)
            c.pieces << qMakePair(QStringLiteral("ca file"), ca.isEmpty() ? QStringLiteral("system") : ca)
                     << qMakePair(QStringLiteral("check certificate hostname"), QStringLiteral("yes"));
    } else {
        // Microsoft's driver: the certificate is checked against the system's store.
        if (!ca.isEmpty()) {
            c.error = QStringLiteral("El controlador %1 no toma un certificado raíz propio: agréguelo a los del sistema "
                                     "(update-ca-certificates) y quite RUVANTO_CERTIFICADO_CA.").arg(driver);
            return c;
        }
        // TrustServerCertificate is yes in the required mode, so the certificate is not checked,
        // and no in the verified mode.
        c.pieces << qMakePair(QStringLiteral("Encrypt"), QStringLiteral("yes"))
                 << qMakePair(QStringLiteral("TrustServerCertificate"), verificar ? QStringLiteral("no") : QStringLiteral("yes"));
    }
    return c;
}

// PostgreSQL through libpq (Qt's QPSQL driver), whose connection can also send many
// statements before it waits for their answers. Options are libpq's, separated by ";".
DbTarget libpq(const QString& server, const QString& database, const QString& user, const QString& password)
{
    DbTarget t;
    const auto pieces = serverPieces(server);
    t.qtDriver = QStringLiteral("QPSQL");
    // serverPieces always gives the SERVER pair first. PORT follows only when a valid port was
    // split off; otherwise port stays -1.
    t.hostName = pieces.first().second;
    if (pieces.size() > 1)
        t.port = pieces.at(1).second.toInt();
    t.databaseName = database;
    t.userName = user;
    t.password = password;
    const Cifrado tls = cifrado(QStringLiteral("libpq"));
    // On a TLS error the target built so far is dropped, and only the failure is returned.
    if (!tls.error.isEmpty())
        return failure(ErrNum::E_FAIL, tls.error);
    // Options are joined by ";", as in "connect_timeout=15;sslmode=require".
    QStringList opciones{QStringLiteral("connect_timeout=15")};
    for (const auto& p : tls.pieces)
        opciones << p.first + QLatin1Char('=') + p.second;
    t.cifrado = tls.pedido;
    t.options = opciones.join(QLatin1Char(';'));
    t.ok = true;
    return t;
}

DbTarget odbc(const QString& driver, const QList<QPair<QString, QString>>& pieces, const QString& password)
{
    // Pieces are written in the given order, each value through odbcValue and each pair ending in
    // ";".
    QString s = QStringLiteral("DRIVER={%1};").arg(driver);
    for (const auto& p : pieces)
        s += p.first + QLatin1Char('=') + odbcValue(p.second) + QLatin1Char(';');
    // The SQLite ODBC driver would otherwise create a missing file.
    if (driver.contains(QLatin1String("sqlite"), Qt::CaseInsensitive))
        s += QLatin1String("NoCreat=1;");
    // psqlODBC would prepare each bound statement on the server, describe it, execute it
    // and close it again, a wait for each; with the values written in by the driver a
    // statement is one round trip.
    if (driver.contains(QLatin1String("postgres"), Qt::CaseInsensitive)
        || driver.contains(QLatin1String("psqlodbc"), Qt::CaseInsensitive))
        s += QLatin1String("UseServerSidePrepare=0;");
    DbTarget t;
    t.qtDriver = QStringLiteral("QODBC");
    // For QODBC the whole connection string, password included, is the database name. The password
    // is also kept apart so that it can be left out of error descriptions.
    t.databaseName = s;
    // A 15-second login timeout, as connect_timeout gives on the libpq path.
    t.options = QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15");
    t.password = password;
    t.ok = true;
    return t;
}
}  // namespace

namespace DbProvider {

DbTarget resolve(const QString& connectionString)
{
    const ConnectionString cs = ConnectionString::parse(connectionString);
    const QString provider = cs.value({QStringLiteral("Provider")});
    const QString user = cs.value({QStringLiteral("UId"), QStringLiteral("User Id"), QStringLiteral("User")});
    const QString password = cs.value({QStringLiteral("Pwd"), QStringLiteral("Password")});

    if (provider.contains(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive)) {
        const QString server = cs.value({QStringLiteral("Server"), QStringLiteral("Data Source"), QStringLiteral("Address")});
        const QString database = cs.value({QStringLiteral("Database"), QStringLiteral("Initial Catalog")});
        // The server name "sqlite", in any case, selects a local file instead of a network server.
        // The file must already exist, so opening never creates one.
        if (server.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0) {
            if (database.isEmpty())
                return failure(ErrNum::E_FAIL, QStringLiteral("No se indicó el archivo de la base de datos SQLite (Database está vacío)."));
            if (!QFileInfo(database).isFile())
                return failure(ErrNum::E_FAIL,
                               QStringLiteral("No se puede abrir la base de datos \"%1\": el archivo no existe.").arg(database));
            DbTarget t;
            t.qtDriver = QStringLiteral("QSQLITE");
            t.databaseName = database;
            t.password = password;
            t.ok = true;
            return t;
        }
        // Any engine choice other than libpq or odbc, in any case, is refused instead of being
        // replaced by a default.
        const QString motor = envOr("RUVANTO_MOTOR", QStringLiteral("odbc")).toLower();
        if (motor == QLatin1String("libpq"))
            return libpq(server, database, user, password);
        if (motor != QLatin1String("odbc"))
            return failure(ErrNum::E_FAIL, QStringLiteral("RUVANTO_MOTOR=%1 no es válido: use odbc o libpq.").arg(motor));
        const QString driver = envOr("RUVANTO_ODBC_DRIVER", QStringLiteral("FreeTDS"));
        // TLS is checked against the driver actually chosen, since each takes different options
        // and the last branch of cifrado refuses a root certificate.
        const Cifrado tls = cifrado(driver);
        if (!tls.error.isEmpty())
            return failure(ErrNum::E_FAIL, tls.error);
        // The pieces go in this order: SERVER and PORT, DATABASE, UID, PWD, then the TLS options.
        DbTarget t = odbc(driver,
                          serverPieces(server)
                              + QList<QPair<QString, QString>>{{QStringLiteral("DATABASE"), database},
                                                               {QStringLiteral("UID"), user},
                                                               {QStringLiteral("PWD"), password}}
                              + tls.pieces,
                          password);
        t.cifrado = tls.pedido;
        return t;
    }
    if (provider.contains(QLatin1String("OraOLEDB"), Qt::CaseInsensitive)) {
        const QString driver = envOr("RUVANTO_ODBC_ORACLE", QString());
        if (driver.isEmpty())
            return failure(DbErrNum::ProviderNotFound,
                           QStringLiteral("No hay un controlador ODBC configurado para Oracle (defina RUVANTO_ODBC_ORACLE)."));
        // Oracle takes no TLS options here: any mode other than no, in any case, fails instead of
        // being ignored.
        if (envOr("RUVANTO_CIFRADO", QStringLiteral("no")).compare(QLatin1String("no"), Qt::CaseInsensitive) != 0)
            return failure(ErrNum::E_FAIL, QStringLiteral("El cifrado de una conexión con Oracle se configura en el "
                                                          "sqlnet.ora de su cliente, no con RUVANTO_CIFRADO."));
        const QString source = cs.value({QStringLiteral("Data Source")});
        return odbc(driver,
                    {{QStringLiteral("DBQ"), source}, {QStringLiteral("UID"), user}, {QStringLiteral("PWD"), password}},
                    password);
    }
    // An empty provider and an unknown one get different messages, both with ProviderNotFound.
    return failure(DbErrNum::ProviderNotFound,
                   provider.isEmpty() ? QStringLiteral("La cadena de conexión no indica ningún proveedor.")
                                      : QStringLiteral("No se encuentra el proveedor \"%1\".").arg(provider));
}

}  // namespace DbProvider
