// "ruvanto --help" and a wrong option, run as a process with no display at all: the
// usage names the window and every batch command, and a wrong option is bad usage.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class TestUso : public QObject {
    Q_OBJECT

    QString m_programa;

private slots:
    void initTestCase()
    {
        m_programa = qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto");
        QVERIFY2(QFile::exists(m_programa), qPrintable(m_programa + " is missing: build the ruvanto target"));
    }

    void uso_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("enErrores");  // the usage goes to stderr
        QTest::newRow("--help") << QStringList{"--help"} << 0 << false;
        QTest::newRow("-h") << QStringList{"-h"} << 0 << false;
        QTest::newRow("--help after a command") << QStringList{"consultar", "--help"} << 0 << false;
        QTest::newRow("--help among @-parameters") << QStringList{"@Server=sqlite;", "-h"} << 0 << false;
        QTest::newRow("unknown option") << QStringList{"--ventana"} << 2 << true;
        QTest::newRow("unknown option after @-parameters") << QStringList{"@Server=sqlite;", "-x"} << 2 << true;
    }
    void uso()
    {
        QFETCH(QStringList, args);
        QFETCH(int, estado);
        QFETCH(bool, enErrores);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(variable));
        p.setProcessEnvironment(env);
        p.start(m_programa, args);
        QVERIFY(p.waitForFinished(60000));
        const QString salida = QString::fromUtf8(p.readAllStandardOutput());
        const QString errores = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), estado);
        const QString uso = enErrores ? errores : salida;
        QVERIFY2((enErrores ? salida : errores).isEmpty(), qPrintable(salida + errores));
        QVERIFY2(uso.startsWith(enErrores ? QStringLiteral("ruvanto: opción desconocida ") + args.last()
                                          : QStringLiteral("Uso:")),
                 qPrintable(uso));
        const char* const lineas[] = {
            "ruvanto [@-parámetros]", "ruvanto consultar [filtros] [--formato texto|csv|json] [--resumen]",
            "ruvanto generar", "ruvanto importar", "ruvanto entregar TC NUMERO", "ruvanto carpeta VENDEDOR RUTA",
            "ruvanto reporte --pdf ARCHIVO", "ruvanto vigilar [--intervalo S]", "ruvanto indices [--crear]",
            "ruvanto demo [CARPETA]",
            "ruvanto simular-palm CARPETA", "ruvanto --help | -h", "--fecha-desde D", "--ignorar-errores",
        };
        for (const char* linea : lineas)
            QVERIFY2(uso.contains(QString::fromUtf8(linea)), linea);
    }
};

QTEST_GUILESS_MAIN(TestUso)
#include "tst_uso.moc"
