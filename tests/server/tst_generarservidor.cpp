// "ruvanto generar" on a PostgreSQL server that stops at moments spread over the run
// (scripts/pg-test-server, its own server on 127.0.0.1), with the batch default (Abort)
// and with --ignorar-errores. After every trial each seller's folder holds its old pair
// or the complete new one, never a short pair; nothing is left aside; the summary says
// written only for folders that hold the new pair, and the exit status is 1 when a
// folder was left as it was. With the server back, the next run writes every folder.
#include "DefClientePalm.h"
#include "DefDetallePalm.h"
#include "ServidorPrueba.h"
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The same driver name goes to every child through RUVANTO_ODBC_DRIVER and is checked against
// unixODBC before the server starts; if it is not registered, the whole case is skipped.
const QString kDriver = QStringLiteral("PostgreSQL Unicode");
constexpr int kVendedores = 3;
// Each of the two data rows runs this many stopped generations, so twenty in all.
constexpr int kPruebas = 10;  // of each stance
// The start date lies far enough back that every voucher the demo makes falls inside the
// generation.
const QStringList kFiltros = {QStringLiteral("--fecha-desde"), QStringLiteral("01/01/2000")};
const QString kClientes = QStringLiteral("CLIENTES.TXT");
const QString kDetalle = QStringLiteral("DETALLE.TXT");

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// recorded pair instead of failing on the spot.
QByteArray leer(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY here returns only from this helper; servidorSeDetiene checks
// QTest::currentTestFailed after restaurar to stop the trials.
void escribir(const QString& archivo, const QByteArray& bytes)
{
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The sellers the summary says were written.
QStringList escritos(const QString& salida)
{
    // With MultilineOption, ^ anchors at every line start, so only lines that begin with "generar:
    // vendedor" count. The capture runs up to the first whitespace, e.g. "generar: vendedor 2: 15
    // comprobantes y 45 líneas en ..." yields "2". The expression is static, so it is compiled
    // once.
    static const QRegularExpression escrito(QStringLiteral("^generar: vendedor (\\S+): \\d+ comprobantes y \\d+ líneas en "),
                                            QRegularExpression::MultilineOption);
    QStringList v;
    auto it = escrito.globalMatch(salida);
    while (it.hasNext())
        v << it.next().captured(1);
    return v;
}
}  // namespace

class TstGenerarServidor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_servidor.detener(); }
    void servidorSeDetiene_data();
    void servidorSeDetiene();

private:
    // estado stays -1 on a timeout or a crash, so any check for 0 fails.
    struct Salida {
        int estado = -1;
        QString out, err;
    };
    Salida ruvanto(const QStringList& args, int segundos = 180);
    void preparar(QProcess& p, const QStringList& args) const;
    void restaurar();
    // Ends with a slash, so file names are appended directly.
    QString carpeta(int v) const { return m_dir.path() + QStringLiteral("/pg/palm/vdor%1/").arg(v); }

    ServidorPrueba m_servidor;
    QTemporaryDir m_dir;
    QString m_bin;
    // Wall time in ms of one uninterrupted generation, measured in initTestCase; it bounds the
    // random stop moments.
    qint64 m_duracion = 0;
    // Per-seller pairs indexed by v - 1: the pair of the first generation and the pair of the
    // generation after the import.
    QList<QByteArray> m_viejosC, m_viejosD, m_nuevosC, m_nuevosD;
};

void TstGenerarServidor::preparar(QProcess& p, const QStringList& args) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Each child gets a home inside the temporary dir, so TESTIGO and any other home state stay in
    // the test and restaurar can remove them.
    env.insert(QStringLiteral("RUVANTO_HOME"), m_dir.path() + QStringLiteral("/home"));
    env.insert(QStringLiteral("RUVANTO_ODBC_DRIVER"), kDriver);
    p.setProcessEnvironment(env);
    p.setProgram(m_bin);
    p.setArguments(args);
}

TstGenerarServidor::Salida TstGenerarServidor::ruvanto(const QStringList& args, int segundos)
{
    QProcess p;
    preparar(p, args);
    p.start();
    Salida s;
    // On timeout the child is killed, estado stays -1 and err names the command and the limit for
    // the failure message.
    if (!p.waitForFinished(segundos * 1000)) {
        p.kill();
        p.waitForFinished(5000);
        s.err = QStringLiteral("ruvanto %1 did not end within %2 s").arg(args.value(0)).arg(segundos);
        return s;
    }
    s.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

void TstGenerarServidor::initTestCase()
{
    m_bin = qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto");
    QVERIFY2(QFile::exists(m_bin), qPrintable(QStringLiteral("ruvanto not built at ") + m_bin));
    QVERIFY(m_dir.isValid());
    if (!ServidorPrueba::controladorRegistrado(kDriver))
        QSKIP(qPrintable(QStringLiteral("the ODBC driver \"%1\" is not registered with unixODBC").arg(kDriver)));
    INICIAR_SERVIDOR_PRUEBA(m_servidor);
    QVERIFY(QDir().mkpath(m_dir.path() + QStringLiteral("/home")));
    // The seed is fixed, so the demo data are the same on every run: 3 sellers, 900 vouchers of 3
    // lines each.
    Salida s = ruvanto(QStringList{QStringLiteral("demo"), m_dir.path() + QStringLiteral("/pg"), QStringLiteral("--vendedores"),
                                   QString::number(kVendedores), QStringLiteral("--comprobantes"), QStringLiteral("900"),
                                   QStringLiteral("--lineas"), QStringLiteral("3"), QStringLiteral("--semilla"),
                                   QStringLiteral("9")}
                       + m_servidor.parametros());
    QVERIFY2(s.estado == 0, qPrintable(s.err + s.out));
    // A first trip's pairs and its results imported: the next generation changes every folder.
    s = ruvanto(QStringList{QStringLiteral("generar")} + kFiltros + m_servidor.parametros());
    QVERIFY2(s.estado == 0, qPrintable(s.err));
    // The old pair is read before simular-palm writes its results into the same folder.
    for (int v = 1; v <= kVendedores; ++v) {
        m_viejosC << leer(carpeta(v) + kClientes);
        m_viejosD << leer(carpeta(v) + kDetalle);
        // Each seller gets its own seed, so each folder's results differ.
        s = ruvanto({QStringLiteral("simular-palm"), carpeta(v), QStringLiteral("--entregados"), QStringLiteral("40"),
                     QStringLiteral("--semilla"), QString::number(v)});
        QVERIFY2(s.estado == 0, qPrintable(s.err));
    }
    s = ruvanto(QStringList{QStringLiteral("importar")} + m_servidor.parametros());
    QVERIFY2(s.estado == 0, qPrintable(s.err));
    // Puts back the old pairs and clears TESTIGO, so the timed generation starts from the same
    // state each trial starts from.
    restaurar();
    QElapsedTimer reloj;
    reloj.start();
    // This run sets the duration and also yields the reference new pairs. Trials compare against
    // them byte for byte, so a generation from this state must always produce the same bytes.
    s = ruvanto(QStringList{QStringLiteral("generar")} + kFiltros + m_servidor.parametros());
    m_duracion = reloj.elapsed();
    QVERIFY2(s.estado == 0, qPrintable(s.err));
    for (int v = 1; v <= kVendedores; ++v) {
        m_nuevosC << leer(carpeta(v) + kClientes);
        m_nuevosD << leer(carpeta(v) + kDetalle);
        // If the new CLIENTES equalled the old one, the trials could not tell the two pairs apart.
        QVERIFY(m_nuevosC.last() != m_viejosC.at(v - 1));
    }
}

void TstGenerarServidor::restaurar()
{
    // removeRecursively also returns true when TESTIGO does not exist.
    QVERIFY(QDir(m_dir.path() + QStringLiteral("/home/TESTIGO")).removeRecursively());
    for (int v = 1; v <= kVendedores; ++v) {
        QDir d(carpeta(v));
        // Every file is removed, hidden ones included (results and any leftover), before the old
        // pair is written back, so the folder holds just that pair.
        for (const QString& f : d.entryList(QDir::Files | QDir::Hidden))
            QVERIFY(d.remove(f));
        escribir(carpeta(v) + kClientes, m_viejosC.at(v - 1));
        escribir(carpeta(v) + kDetalle, m_viejosD.at(v - 1));
    }
}

void TstGenerarServidor::servidorSeDetiene_data()
{
    QTest::addColumn<bool>("ignorar");
    QTest::newRow("Abort (batch default)") << false;
    QTest::newRow("Ignore (--ignorar-errores)") << true;
}

void TstGenerarServidor::servidorSeDetiene()
{
    QFETCH(bool, ignorar);
    // The bool adds 0 or 1, so the two rows use different stop moments that still repeat from run
    // to run.
    QRandomGenerator azar(20261213 + ignorar);
    QStringList fallos;
    int cortadas = 0;
    int aMitad = 0;
    int perdidos = 0;
    const QStringList args = QStringList{QStringLiteral("generar")} + kFiltros + m_servidor.parametros()
                             + (ignorar ? QStringList{QStringLiteral("--ignorar-errores")} : QStringList());
    for (int prueba = 1; prueba <= kPruebas; ++prueba) {
        restaurar();
        if (QTest::currentTestFailed())
            return;
        // espera is uniform in [0, 80% of m_duracion]: with 5000 ms the bound is 4001, giving
        // 0..4000 ms. The +1 keeps the bound positive when m_duracion is 0.
        const int espera = int(azar.bounded(qint64(m_duracion * 8 / 10 + 1)));
        QProcess p;
        preparar(p, args);
        p.start();
        QVERIFY(p.waitForStarted());
        // The result is ignored: this is only a delay, and the run may end before it.
        p.waitForFinished(espera);
        aMitad += p.state() != QProcess::NotRunning;
        // The server is stopped whether or not the run has ended, so every trial also exercises
        // the restart below.
        QVERIFY(m_servidor.pausar());
        // The state is checked first, because waitForFinished returns false for a process that has
        // already ended.
        const bool termino = p.state() == QProcess::NotRunning || p.waitForFinished(120000);
        const QString donde = QStringLiteral("servidor detenido a los %1 ms: ").arg(espera);
        QStringList mal;
        if (!termino) {
            p.kill();
            p.waitForFinished();
            mal << QStringLiteral("la generación no terminó al detenerse el servidor");
        }
        // A killed child has CrashExit, so estado is -1 and the trial counts as cut short.
        const int estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (estado != 0)
            ++cortadas;
        const QStringList dice = escritos(out);
        QStringList perdido;
        for (int v = 1; v <= kVendedores; ++v) {
            const QByteArray c = leer(carpeta(v) + kClientes);
            const QByteArray d = leer(carpeta(v) + kDetalle);
            // Both files must match the same generation, so an old CLIENTES with a new DETALLE
            // counts as neither pair.
            const bool viejo = c == m_viejosC.at(v - 1) && d == m_viejosD.at(v - 1);
            const bool nuevo = c == m_nuevosC.at(v - 1) && d == m_nuevosD.at(v - 1);
            if (!viejo && !nuevo) {
                // Integer division by the record length, so a trailing partial record is not
                // counted.
                mal << QStringLiteral("vdor%1: ni el par viejo ni el nuevo completo (%2 registros), estado %3")
                           .arg(v)
                           .arg(c.size() / ClientePalm::Largo)
                           .arg(estado);
                qInfo().noquote() << out << err;
            }
            // The summary must name the seller exactly when the folder holds the new pair; naming
            // an unchanged folder fails, and so does leaving out a written one.
            if (dice.contains(QString::number(v)) != nuevo)
                mal << QStringLiteral("vdor%1: el resumen no dice lo que hay en la carpeta").arg(v);
            // Exit status 0 is accepted only when every folder holds the new pair.
            if (!nuevo && estado == 0)
                mal << QStringLiteral("vdor%1 sin cambios y la corrida terminó con 0").arg(v);
            // The wildcard matches names that start with a dot and end in "nuevo"; QDir::Hidden is
            // needed because such names are hidden on Unix.
            const QStringList restos = QDir(carpeta(v)).entryList({QStringLiteral(".*nuevo")}, QDir::Files | QDir::Hidden);
            if (!restos.isEmpty())
                mal << QStringLiteral("vdor%1: quedan %2").arg(v).arg(restos.join(QLatin1Char(',')));
        }
        QString motivo;
        // The server must be ready again before the follow-up run; if it is not, the test stops
        // here.
        QVERIFY2(m_servidor.iniciar(&motivo) == ServidorPrueba::Inicio::Listo, qPrintable(motivo));
        // The same arguments are used, so in the Ignore row the follow-up run also ignores errors.
        const Salida otra = ruvanto(args);
        if (otra.estado != 0)
            mal << QStringLiteral("la generación siguiente terminó con %1: %2").arg(otra.estado).arg(otra.err);
        for (int v = 1; v <= kVendedores; ++v) {
            // After the follow-up, every folder must hold the complete new pair; a miss counts as
            // a lost delivery and is kept apart from mal.
            if (leer(carpeta(v) + kClientes) != m_nuevosC.at(v - 1) || leer(carpeta(v) + kDetalle) != m_nuevosD.at(v - 1))
                perdido << QStringLiteral("vdor%1: el par nuevo no quedó completo").arg(v);
        }
        perdidos += perdido.size();
        for (const QString& f : std::as_const(perdido))
            fallos << donde + QStringLiteral("perdido ") + f;
        for (const QString& f : std::as_const(mal))
            fallos << donde + f;
    }
    qInfo("server stopped during generar (%s): %d trials over a run of %lld ms, %d stops while it ran, %d runs cut "
          "short, %d faults found, deliveries lost: %d",
          ignorar ? "Ignore" : "Abort", kPruebas, m_duracion, aMitad, cortadas, int(fallos.size()), perdidos);
    // Only the first 20 faults are printed, so the message stays readable.
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.mid(0, 20).join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TstGenerarServidor)
#include "tst_generarservidor.moc"
