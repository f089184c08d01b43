// TLS asked through RUVANTO_CIFRADO and RUVANTO_CERTIFICADO_CA: each ODBC driver gets its own
// options in the connection string, a root certificate path travels quoted, and what cannot be
// honoured is refused before anything reaches a server.
#include "DbProvider.h"
#include <QTemporaryDir>
#include <QTest>

// Each row sets the driver and encryption variables and resolves a connection string. It then
// checks either the end of the resulting ODBC string or the refusal message.
class TestCifrado : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // The temporary folder holds the root certificate files that the rows point at through {T}.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // Unsets every variable a row may set, so the next row starts with none of them.
    void cleanup()
    {
        for (const char* v : {"RUVANTO_CIFRADO", "RUVANTO_CERTIFICADO_CA", "RUVANTO_ODBC_DRIVER", "RUVANTO_ODBC_ORACLE"})
            qunsetenv(v);
    }
    void opciones_data();
    void opciones();
};

void TestCifrado::opciones_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("ca");       // {T}: a root certificate file of the case
    QTest::addColumn<QString>("cadena");   // the ADO-style connection string
    QTest::addColumn<QString>("opciones"); // what the ODBC string ends with; empty: refused
    QTest::addColumn<QString>("error");    // a piece of the refusal

    // Shared by most rows, so only the driver and the mode change the ending.
    const QString sql = "PROVIDER=SQLOLEDB;Server=db.example.com,5432;Database =v;UId=u;Pwd=p;";
    // With no mode, and with "No", only the driver's usual options follow the password.
    QTest::newRow("nothing asked") << "PostgreSQL Unicode" << "" << "" << sql << "PWD=p;UseServerSidePrepare=0;" << "";
    QTest::newRow("no") << "PostgreSQL Unicode" << "No" << "" << sql << "PWD=p;UseServerSidePrepare=0;" << "";
    // The certificate path goes inside single quotes, with its own apostrophe escaped by a
    // backslash, so a path holding a blank or a quote survives.
    QTest::newRow("psqlODBC verified with a CA")
        << "PostgreSQL Unicode" << "verificado" << "{T}/mi ca's.crt" << sql
        << "PWD=p;SSLmode=verify-full;pqopt=sslrootcert='{T}/mi ca\\'s.crt';UseServerSidePrepare=0;" << "";
    QTest::newRow("psqlODBC verified, libpq's own root certificate")
        << "PostgreSQL ANSI" << "VERIFICADO" << "" << sql << "PWD=p;SSLmode=verify-full;UseServerSidePrepare=0;" << "";
    QTest::newRow("psqlODBC required") << "PostgreSQL Unicode" << "requerido" << "" << sql << "PWD=p;SSLmode=require;UseServerSidePrepare=0;" << "";
    // Without a given file, the FreeTDS verified row falls back to "system" as the CA file; only
    // verified mode adds the hostname check.
    QTest::newRow("FreeTDS verified with a CA")
        << "FreeTDS" << "verificado" << "{T}/ca.crt" << sql
        << "PWD=p;Encryption=require;ca file={T}/ca.crt;check certificate hostname=yes;" << "";
    QTest::newRow("FreeTDS verified against the system's store")
        << "FreeTDS" << "verificado" << "" << sql << "PWD=p;Encryption=require;ca file=system;check certificate hostname=yes;" << "";
    QTest::newRow("FreeTDS required") << "FreeTDS" << "requerido" << "" << sql << "PWD=p;Encryption=require;" << "";
    QTest::newRow("Microsoft's driver verified")
        << "ODBC Driver 18 for SQL Server" << "verificado" << "" << sql << "PWD=p;Encrypt=yes;TrustServerCertificate=no;" << "";
    QTest::newRow("Microsoft's driver required")
        << "ODBC Driver 18 for SQL Server" << "requerido" << "" << sql << "PWD=p;Encrypt=yes;TrustServerCertificate=yes;" << "";
    // This driver is refused when given its own CA file, and the message points at
    // update-ca-certificates instead.
    QTest::newRow("Microsoft's driver with its own CA")
        << "ODBC Driver 18 for SQL Server" << "verificado" << "{T}/ca.crt" << sql << "" << "update-ca-certificates";
    QTest::newRow("unknown mode") << "FreeTDS" << "si" << "" << sql << "" << "RUVANTO_CIFRADO=si no es válido";
    QTest::newRow("missing root certificate")
        << "PostgreSQL Unicode" << "verificado" << "{T}/no-existe.crt" << sql << "" << "No se encuentra el certificado raíz";
    // Asking for encryption on Oracle is refused with a pointer to sqlnet.ora.
    QTest::newRow("Oracle") << "Oracle 21" << "verificado" << "" << "Provider=OraOLEDB.Oracle.1;Data Source=X;User Id=u;Password=p;"
                            << "" << "sqlnet.ora";
    // With Server=sqlite the database is a file path and the string ends with it, so the mode adds
    // nothing.
    QTest::newRow("SQLite file ignores it")
        << "FreeTDS" << "verificado" << "" << "PROVIDER=SQLOLEDB;Server=sqlite;Database ={T}/ca.crt;UId=u;Pwd=p;" << "{T}/ca.crt" << "";
}

void TestCifrado::opciones()
{
    QFETCH(QString, driver);
    QFETCH(QString, modo);
    QFETCH(QString, ca);
    QFETCH(QString, cadena);
    QFETCH(QString, opciones);
    QFETCH(QString, error);
    // Swaps {T} for the temporary folder in any text of the row.
    const auto t = [&](QString s) { return s.replace("{T}", m_dir.path()); };
    // Both certificate files are created empty, since only their existence matters; the
    // missing-file row names one that is never created.
    for (const QString& archivo : {QStringLiteral("/ca.crt"), QStringLiteral("/mi ca's.crt")}) {
        QFile f(m_dir.path() + archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    qputenv("RUVANTO_ODBC_DRIVER", driver.toUtf8());
    // Both driver variables get the row's driver, so the Oracle row finds it too.
    qputenv("RUVANTO_ODBC_ORACLE", driver.toUtf8());
    if (!modo.isEmpty())
        qputenv("RUVANTO_CIFRADO", modo.toUtf8());
    if (!ca.isEmpty())
        qputenv("RUVANTO_CERTIFICADO_CA", t(ca).toUtf8());
    const DbTarget r = DbProvider::resolve(t(cadena));
    // An empty expected ending marks a row that must be refused, and the error column must then
    // appear in the description.
    if (opciones.isEmpty()) {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.description.contains(error), qPrintable(r.error.description));
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.error.description));
    QVERIFY2(r.databaseName.endsWith(t(opciones)), qPrintable(r.databaseName));
    // A failed connection says first, in Spanish, that the encrypted one failed.
    QCOMPARE(r.cifrado.startsWith("No se pudo abrir la conexión cifrada"),
             !modo.isEmpty() && modo.compare("no", Qt::CaseInsensitive) != 0 && r.qtDriver == "QODBC");
}

// Runs without a GUI application, since only strings and files are involved.
QTEST_GUILESS_MAIN(TestCifrado)
#include "tst_cifrado.moc"
