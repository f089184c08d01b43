// "ruvanto demo" with @-parameters: what it refuses before touching a server, and the
// servers it cannot build on (none reachable, or one that is not PostgreSQL), without a
// running PostgreSQL. The build on a real server is in tst_postgresql.
#include "DemoCommand.h"
#include "TempFolder.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <QtTest>

namespace {

struct Salida {
    int estado = -1;
    QString out;
    QString err;
};

// Runs the demo command in this process and collects both streams into strings, with no child
// process.
Salida demo(const QStringList& args)
{
    Salida s;
    QTextStream out(&s.out);
    QTextStream err(&s.err);
    s.estado = DemoCommand::run(args, out, err);
    return s;
}

}  // namespace

class TstDemoServidor : public QObject {
    Q_OBJECT

private slots:
    // Each row is a set of parameters that must be refused with status 2 and the usage text.
    // motivo is the part of the message that names the reason.
    void usoIncorrecto_data()
    {
        QTest::addColumn<QStringList>("parametros");
        QTest::addColumn<QString>("motivo");
        const QString servidor = QStringLiteral("nombran un servidor PostgreSQL");
        QTest::newRow("no server") << QStringList{QStringLiteral("@DbName=ventas;")} << servidor;
        // A SQLite server gets the same reason as no server at all.
        QTest::newRow("sqlite") << QStringList{QStringLiteral("@Server=SQLite;"), QStringLiteral("@DbName=ventas;")}
                                << servidor;
        QTest::newRow("oracle") << QStringList{QStringLiteral("@Server=#ORA1;"), QStringLiteral("@DbName=ventas;")}
                                << QStringLiteral("no se crea en Oracle");
        QTest::newRow("no database") << QStringList{QStringLiteral("@Server=127.0.0.1,5432;")}
                                     << QStringLiteral("falta @DbName=BASE;");
    }
    void usoIncorrecto()
    {
        QFETCH(QStringList, parametros);
        QFETCH(QString, motivo);
        TempFolder carpeta;
        const Salida s = demo(QStringList{carpeta.path() + QStringLiteral("demo")} + parametros);
        QCOMPARE(s.estado, 2);
        QVERIFY2(s.err.contains(motivo) && s.err.contains(QLatin1String("Uso: ruvanto demo")), qPrintable(s.err));
        // A refused command must not create the demo's local database.
        QVERIFY(!QFile::exists(carpeta.path() + QStringLiteral("demo/ruvanto.db")));
    }

    void servidorInalcanzable()
    {
        // The variable stays set for the rest of the process. servidorQueNoEsPostgresql sets its
        // own driver.
        qputenv("RUVANTO_ODBC_DRIVER", "PostgreSQL Unicode");
        TempFolder carpeta;
        // Nothing listens on port 1: the connection is refused at once.
        const Salida s = demo({carpeta.path() + QStringLiteral("demo"), QStringLiteral("@Server=127.0.0.1,1;"),
                               QStringLiteral("@DbName=ventas;"), QStringLiteral("@Usuario=admin;"),
                               QStringLiteral("@Password=se'creto;")});
        // Status 1 means the server failed, which tells it apart from status 2, a usage error.
        QCOMPARE(s.estado, 1);
        QVERIFY2(s.err.contains(QStringLiteral("no se pudo crear la base de demostración")), qPrintable(s.err));
        QVERIFY2(!s.err.contains(QLatin1String("se'creto")), qPrintable(s.err));
        QVERIFY(s.out.isEmpty());
    }

    void servidorQueNoEsPostgresql()
    {
        // The SQLite ODBC driver stands for an engine other than PostgreSQL.
        qputenv("RUVANTO_ODBC_DRIVER", "SQLite3");
        TempFolder carpeta;
        const QString archivo = carpeta.file(QStringLiteral("otra.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otra"));
            db.setDatabaseName(archivo);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE NOTAS (Texto VARCHAR(20))")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("otra"));
        const Salida s = demo({carpeta.path() + QStringLiteral("demo"), QStringLiteral("@Server=localhost;"),
                               QStringLiteral("@DbName=") + archivo + QLatin1Char(';'), QStringLiteral("@Usuario=admin;"),
                               QStringLiteral("@Password=;")});
        QCOMPARE(s.estado, 1);
        QVERIFY2(s.err.contains(QStringLiteral("no es PostgreSQL")), qPrintable(s.err));
        // objetos stays -1 if the check cannot open or query the file, and then the comparison
        // fails.
        int objetos = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("control"));
            db.setDatabaseName(archivo);
            QSqlQuery q(db);
            // sqlite_master lists every table, index, view and trigger. A count of 1 shows the
            // demo added nothing before it refused.
            if (db.open() && q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) && q.next())
                objetos = q.value(0).toInt();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("control"));
        QCOMPARE(objetos, 1);  // only the table it had
    }
};

QTEST_GUILESS_MAIN(TstDemoServidor)
#include "tst_demoservidor.moc"
