// "ruvanto --help" and a wrong option, run as a process with no display at all: the
// usage names the window and every batch command, and a wrong option or a mistyped
// command is bad usage (never the window, which would need a display).
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// Runs the built program as a child process and checks its exit code, which stream carries the
// usage text, and what that text contains.
class TestUso : public QObject {
    Q_OBJECT

    QString m_programa;

private slots:
    void initTestCase()
    {
        // The executable's folder comes from the RUVANTO_BIN environment variable; a failure in
        // initTestCase stops every test function of the class.
        m_programa = qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto");
        QVERIFY2(QFile::exists(m_programa), qPrintable(m_programa + " is missing: build the ruvanto target"));
    }

    // Help exits 0 with the usage on standard output. An unknown option or command exits 2, with a
    // message and the usage on standard error. Help is honoured wherever it appears, even after a
    // command or between @-parameters.
    void uso_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("enErrores");  // the usage goes to stderr
        QTest::addColumn<QString>("inicio");   // how the output starts
        const QString uso = QStringLiteral("Uso:");
        const QString opcion = QStringLiteral("ruvanto: opción desconocida ");
        const QString comando = QStringLiteral("ruvanto: comando desconocido ");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << false << uso;
        QTest::newRow("-h") << QStringList{"-h"} << 0 << false << uso;
        QTest::newRow("--help after a command") << QStringList{"consultar", "--help"} << 0 << false << uso;
        // @-parameters are passed over while the options are scanned, so -h after one still
        // counts.
        QTest::newRow("--help among @-parameters") << QStringList{"@Server=sqlite;", "-h"} << 0 << false << uso;
        QTest::newRow("unknown option") << QStringList{"--ventana"} << 2 << true << opcion + "--ventana";
        QTest::newRow("unknown option after @-parameters")
            << QStringList{"@Server=sqlite;", "-x"} << 2 << true << opcion + "-x";
        // The expected text ends in a newline, so the message names exactly the mistyped word; the
        // command is checked even when @-parameters follow it.
        QTest::newRow("mistyped command") << QStringList{"consultr", "@Server=sqlite;", "@DbName=x.db;"} << 2 << true
                                          << comando + "consultr\n";
        // A lone word that is no command is rejected too, rather than taken as something to run.
        QTest::newRow("mistyped command alone") << QStringList{"entrega"} << 2 << true << comando + "entrega\n";
    }
    void uso()
    {
        QFETCH(QStringList, args);
        QFETCH(int, estado);
        QFETCH(bool, enErrores);
        QFETCH(QString, inicio);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With the display variables and the platform choice removed, the child has no display to
        // use; each row passes only if the program reaches its exit without needing one.
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(variable));
        p.setProcessEnvironment(env);
        p.start(m_programa, args);
        // Waits up to 60 seconds; a child still running then fails the row.
        QVERIFY(p.waitForFinished(60000));
        const QString salida = QString::fromUtf8(p.readAllStandardOutput());
        const QString errores = QString::fromUtf8(p.readAllStandardError());
        // A normal exit is required first, so a crash cannot pass as an exit code.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), estado);
        // The usage is read from the stream the row names, and the other stream must stay empty.
        const QString uso = enErrores ? errores : salida;
        QVERIFY2((enErrores ? salida : errores).isEmpty(), qPrintable(salida + errores));
        QVERIFY2(uso.startsWith(inicio), qPrintable(uso));
        // Every row, the error rows included, must carry the full usage: each command line and two
        // of the filter options.
        const char* const lineas[] = {
            "ruvanto [@-parámetros]", "ruvanto consultar [filtros] [--formato texto|csv|json] [--resumen]",
            "ruvanto generar", "ruvanto importar", "ruvanto entregar TC NUMERO", "ruvanto carpeta VENDEDOR RUTA",
            "ruvanto reporte --pdf ARCHIVO", "ruvanto vigilar [--intervalo S]", "ruvanto indices [--crear]",
            "ruvanto demo [CARPETA]",
            "ruvanto simular-palm CARPETA", "ruvanto --help | -h", "--fecha-desde D", "--ignorar-errores",
        };
        // Each missing line is reported by its own text.
        for (const char* linea : lineas)
            QVERIFY2(uso.contains(QString::fromUtf8(linea)), linea);
    }
};

// QProcess needs an event loop but no widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TestUso)
#include "tst_uso.moc"
