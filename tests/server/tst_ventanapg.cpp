// The main window's voucher query on PostgreSQL through libpq, run offscreen by the window
// driver (bench/ventana_consulta) on its own throwaway server, with the reads of the coming
// vouchers sent ahead in a pipeline and without: both lists hold the rows "ruvanto consultar"
// prints with the same filters, the totals read the same, no box is shown, and both runs
// send the same statements in the same order.
#include "ServidorPrueba.h"
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Holds one child process's result: estado stays -1 when the process does not finish within the
// wait, so any check that it equals 0 then fails.
struct Salida {
    int estado = -1;
    QString out, err;
};
}  // namespace

class TstVentanaPg : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void ventanaComoConsultar();

private:
    Salida correr(const QString& programa, const QStringList& argumentos, const QByteArray& tuberia,
                  const QString& traza = QString());
    ServidorPrueba m_servidor;
    QTemporaryDir m_dir;
};

// Runs a program in a child process with this process's environment plus RUVANTO_TUBERIA and the
// offscreen platform, working in the temporary folder, with the test server's parameters appended
// to the arguments.
Salida TstVentanaPg::correr(const QString& programa, const QStringList& argumentos, const QByteArray& tuberia,
                            const QString& traza)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RUVANTO_TUBERIA"), QString::fromLatin1(tuberia));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Without a trace path, RUVANTO_TRAZA_SQL is left as inherited, so only the window runs write
    // a trace of their own.
    if (!traza.isEmpty())
        env.insert(QStringLiteral("RUVANTO_TRAZA_SQL"), traza);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(m_dir.path());
    p.start(programa, argumentos + m_servidor.parametros());
    Salida s;
    // On timeout the output is not read and estado keeps -1.
    if (!p.waitForFinished(300000))
        return s;
    s.estado = p.exitCode();
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

void TstVentanaPg::initTestCase()
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        QSKIP("Qt's PostgreSQL driver is not installed (libqt6sql6-psql)");
    if (qEnvironmentVariable("RUVANTO_VENTANA_CONSULTA").isEmpty())
        QSKIP("RUVANTO_VENTANA_CONSULTA does not name the window driver");
    QVERIFY(m_dir.isValid());
    INICIAR_SERVIDOR_PRUEBA(m_servidor);
    // Set before any child starts: correr copies the system environment at each call, so every
    // child inherits the engine and home folder.
    qputenv("RUVANTO_MOTOR", "libpq");
    qputenv("RUVANTO_HOME", QFile::encodeName(m_dir.path()));
    // Builds the demo data under pg, with 3 sellers, 120 vouchers and 3 lines each, on the
    // throwaway server.
    const Salida demo = correr(qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto"),
                               {QStringLiteral("demo"), m_dir.path() + QStringLiteral("/pg"), QStringLiteral("--vendedores"),
                                QStringLiteral("3"), QStringLiteral("--comprobantes"), QStringLiteral("120"),
                                QStringLiteral("--lineas"), QStringLiteral("3")},
                               "si");
    QVERIFY2(demo.estado == 0, qPrintable(demo.err));
}

void TstVentanaPg::cleanupTestCase() { m_servidor.detener(); }

void TstVentanaPg::ventanaComoConsultar()
{
    // consultar's printed output is the reference that the window's counts and totals are checked
    // against.
    const Salida consultar = correr(qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto"),
                                    {QStringLiteral("consultar"), QStringLiteral("--fecha-desde"), QStringLiteral("01/01/2000"),
                                     QStringLiteral("--tipos"), QString()},
                                    "si");
    QVERIFY2(consultar.estado == 0, qPrintable(consultar.err));
    // consultar's rows under each caption, and its totals line's five values.
    QMap<QString, int> filas;
    QString lista;
    QStringList totales;
    // A caption line opens a list, the totals line closes it, and each non-empty line while a list
    // is open counts as one row of that list.
    for (const QString& linea : consultar.out.split(QLatin1Char('\n'))) {
        if (linea == QLatin1String("Comprobantes Pendientes") || linea == QLatin1String("Comprobantes Entregados")) {
            lista = linea;
        } else if (linea.startsWith(QLatin1String("Totales Pendientes:"))) {
            const QStringList campos = linea.split(QLatin1Char('\t'));
            // Takes the tab-separated fields at indexes 2, 4, 6, 8 and 10; a line with fewer
            // fields yields empty strings from value() rather than failing here.
            for (int i : {2, 4, 6, 8, 10})
                totales << campos.value(i);
            lista.clear();
        } else if (!lista.isEmpty() && !linea.isEmpty()) {
            ++filas[lista];
        }
    }
    // Both lists must hold rows, or equal zero counts from the window would prove nothing.
    QVERIFY2(filas.value(QStringLiteral("Comprobantes Pendientes")) > 0, qPrintable(consultar.out.left(500)));
    QVERIFY2(filas.value(QStringLiteral("Comprobantes Entregados")) > 0, qPrintable(consultar.out.left(500)));

    QMap<QByteArray, QStringList> trazas;
    for (const QByteArray& tuberia : {QByteArray("si"), QByteArray("no")}) {
        // A separate trace file for each mode, so each file holds only that run's statements.
        const QString traza = m_dir.path() + QStringLiteral("/traza-") + QString::fromLatin1(tuberia);
        const Salida ventana = correr(qEnvironmentVariable("RUVANTO_VENTANA_CONSULTA"), {}, tuberia, traza);
        QVERIFY2(ventana.estado == 0, qPrintable(ventana.err));
        QMap<QString, QString> cifras;
        for (const QString& linea : ventana.out.split(QLatin1Char('\n'))) {
            // The window driver's output is read as name=value lines; indexOf > 0 skips lines
            // without '=' and lines starting with it, and a repeated name keeps its last value.
            const qsizetype igual = linea.indexOf(QLatin1Char('='));
            if (igual > 0)
                cifras.insert(linea.left(igual), linea.mid(igual + 1));
        }
        // No box was shown during the window run.
        QCOMPARE(cifras.value(QStringLiteral("avisos")), QStringLiteral("0"));
        QCOMPARE(cifras.value(QStringLiteral("pendientes")).toInt(), filas.value(QStringLiteral("Comprobantes Pendientes")));
        QCOMPARE(cifras.value(QStringLiteral("entregados")).toInt(), filas.value(QStringLiteral("Comprobantes Entregados")));
        QCOMPARE(cifras.value(QStringLiteral("totales")).split(QLatin1Char('\t')), totales);
        QFile f(traza);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // The session's closing line carries the clock.
        lineas.removeIf([](const QString& l) { return l.startsWith(QLatin1String("UPDATE CONTROL_ACCESO")); });
        trazas.insert(tuberia, lineas);
    }
    // The pipelined trace must be longer than the pending list, so two empty or near-empty traces
    // cannot pass the equality below.
    QVERIFY(trazas.value("si").size() > filas.value(QStringLiteral("Comprobantes Pendientes")));
    QCOMPARE(trazas.value("si"), trazas.value("no"));
}

QTEST_GUILESS_MAIN(TstVentanaPg)
#include "tst_ventanapg.moc"
