// How the server of a SQL Server connection string reaches the ODBC driver: a port
// written after the host ("host,port" as SQL Server writes it, or "host:port") becomes
// the driver's PORT; every other text stays the SERVER as written.
#include "DbProvider.h"
#include <QtTest>

class TstPuertoServidor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("RUVANTO_ODBC_DRIVER", "PostgreSQL Unicode"); }

    void servidorYPuerto_data()
    {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("piezas");
        QTest::newRow("host alone") << "SRV1" << "SERVER=SRV1;";
        QTest::newRow("host,port") << "127.0.0.1,5433" << "SERVER=127.0.0.1;PORT=5433;";
        QTest::newRow("host:port") << "db.example.com:1433" << "SERVER=db.example.com;PORT=1433;";
        QTest::newRow("blanks around") << "SRV1 , 1500" << "SERVER=SRV1;PORT=1500;";
        QTest::newRow("named instance") << "SRV1\\VENTAS,1500" << "SERVER=SRV1\\VENTAS;PORT=1500;";
        QTest::newRow("no number after the comma") << "SRV1,abc" << "SERVER=SRV1,abc;";
        QTest::newRow("port out of range") << "SRV1,70000" << "SERVER=SRV1,70000;";
        QTest::newRow("port zero") << "SRV1:0" << "SERVER=SRV1:0;";
        QTest::newRow("no host") << ",5432" << "SERVER=,5432;";
        QTest::newRow("IPv6 address") << "::1" << "SERVER=::1;";
    }
    void servidorYPuerto()
    {
        QFETCH(QString, servidor);
        QFETCH(QString, piezas);
        const DbTarget t = DbProvider::resolve(QStringLiteral("PROVIDER=SQLOLEDB;Server=") + servidor
                                               + QStringLiteral(";Database =ventas;UId=u1;Pwd=x'y;"));
        QVERIFY(t.ok);
        QCOMPARE(t.qtDriver, QStringLiteral("QODBC"));
        QCOMPARE(t.databaseName,
                 QStringLiteral("DRIVER={PostgreSQL Unicode};") + piezas
                     + QStringLiteral("DATABASE=ventas;UID=u1;PWD=x'y;UseServerSidePrepare=0;"));
    }
};

QTEST_GUILESS_MAIN(TstPuertoServidor)
#include "tst_puertoservidor.moc"
