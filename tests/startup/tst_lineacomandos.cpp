/*
 * Data-driven tests that pin down how ModGlobal::ParametroLinea pulls one @-parameter's value out
 * of a command line, and how ModGlobal::NombreServidor reduces a server string to its host. Each
 * *_data slot builds a table whose columns the matching slot fetches by name, so the column names
 * and types in both slots must stay in step.
 */
#include "ModGlobal.h"
#include <QTest>

class TstLineaComandos : public QObject {
    Q_OBJECT
private slots:
    void parametro_data();
    void parametro();
    void nombreServidor_data();
    void nombreServidor();
};

void TstLineaComandos::parametro_data()
{
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("valor");
    QTest::newRow("plain") << "@Server=SRV;" << "@Server" << "SRV";
    // The line uses a different case from the name asked for, so the match ignores case, and the
    // blanks around the value are trimmed.
    QTest::newRow("blanks around") << "@server = SRV ;" << "@Server" << "SRV";
    QTest::newRow("no equals sign") << "@SERVER SRV;" << "@Server" << "SRV";
    QTest::newRow("among others") << "@Server=S1; @DbName=VENTAS; @Usuario=u1; @Password=pw;" << "@DbName" << "VENTAS";
    QTest::newRow("first occurrence counts") << "@DbName=A; @DbName=B;" << "@DbName" << "A";
    QTest::newRow("absent") << "@Server=S1;" << "@DbName" << "";
    QTest::newRow("empty line") << "" << "@Server" << "";
    // With no semicolon after the last parameter, the value comes back empty instead of running to
    // the end of the line.
    QTest::newRow("last without semicolon") << "@Server=S1; @Password=pw" << "@Password" << "";
    // The value runs to the next semicolon, even past another parameter, and its equals sign is
    // dropped: "pw @Server=S1" gives "pw @ServerS1".
    QTest::newRow("semicolon of a later parameter") << "@Password=pw @Server=S1;" << "@Password" << "pw @ServerS1";
    // The name is found as a substring, so "@Usuario" matches first inside "@UsuarioLogeado", and
    // "Logeado=ana" loses its equals sign.
    QTest::newRow("name inside a longer one") << "@UsuarioLogeado=ana; @Usuario=u1;" << "@Usuario" << "Logeadoana";
    QTest::newRow("password loses its equals signs") << "@Password=a=b==c;" << "@Password" << "abc";
    QTest::newRow("inner blanks kept") << "@Usuario= ana maria ;" << "@Usuario" << "ana maria";
    // Only spaces are trimmed, so a leading tab stays in the value.
    QTest::newRow("tab is not trimmed") << "@Usuario=\tu1;" << "@Usuario" << "\tu1";
    QTest::newRow("empty value") << "@Usuario=;@Server=S;" << "@Usuario" << "";
    QTest::newRow("oracle mark kept") << "@Server=#ORA1;" << "@Server" << "#ORA1";
}

void TstLineaComandos::parametro()
{
    QFETCH(QString, linea);
    QFETCH(QString, nombre);
    QFETCH(QString, valor);
    QCOMPARE(ModGlobal::ParametroLinea(linea, nombre), valor);
}

void TstLineaComandos::nombreServidor_data()
{
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("host");
    QTest::newRow("protocol and port") << "tcp/SRV01:1433" << "SRV01";
    QTest::newRow("port") << "SRV01:1433" << "SRV01";
    QTest::newRow("plain") << "SRV01" << "SRV01";
    QTest::newRow("protocol only") << "np/SRV01" << "SRV01";
    // Everything after the first slash is kept, later slashes included.
    QTest::newRow("first slash") << "a/b/c" << "b/c";
    QTest::newRow("first colon") << "SRV:1:2" << "SRV";
    // The slash is handled before the colon even when it comes later, so "SRV:1/x" leaves "x",
    // which has no colon to cut.
    QTest::newRow("colon before slash") << "SRV:1/x" << "x";
    // Neither step trims, so " tcp/ SRV :1" keeps the blanks of " SRV ".
    QTest::newRow("not trimmed") << " tcp/ SRV :1" << " SRV ";
    QTest::newRow("named instance") << "SRV01\\SQL2000" << "SRV01\\SQL2000";
    QTest::newRow("empty") << "" << "";
    // "/:" leaves ":" after the slash, and cutting at that colon leaves nothing.
    QTest::newRow("only separators") << "/:" << "";
}

void TstLineaComandos::nombreServidor()
{
    QFETCH(QString, servidor);
    QFETCH(QString, host);
    QCOMPARE(ModGlobal::NombreServidor(servidor), host);
}

QTEST_GUILESS_MAIN(TstLineaComandos)
#include "tst_lineacomandos.moc"
