// The results import on a PostgreSQL server (reached through psqlODBC, as SQL Server is)
// is one transaction: killed (SIGKILL) or cut from its server at moments spread over the
// run, it leaves all of the run's delivery dates or none, and the next import records
// them all; two imports at once wait for each other; "vigilar" whose import is cut by a
// server restart tries the file again and records it whole. Each case prints its trials,
// faults survived and deliveries lost.
#include "Connection.h"
#include "DefClientePalm.h"
#include "Recordset.h"
#include "ServidorPrueba.h"
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
const QString kDriver = QStringLiteral("PostgreSQL Unicode");
// Each seller folder holds this results file after simular-palm; its fixed-size records carry each
// voucher's state.
const QString kResultados = QStringLiteral("ClientesHH.txt");
constexpr int kVendedores = 3;

QByteArray leer(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Write errors are not checked here; restaurar relies on this helper only to put the results back.
void escribir(const QString& archivo, const QByteArray& bytes)
{
    QFile f(archivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// "TC|NUMERO" of the delivered records of a results file.
QStringList entregados(const QByteArray& bytes)
{
    QStringList claves;
    // Steps through whole records of ClientePalm::Largo bytes: with a record length L, 2.5·L bytes
    // give two records and the half record is skipped.
    for (qsizetype k = 0; k + ClientePalm::Largo <= bytes.size(); k += ClientePalm::Largo) {
        const Def_ClientePalm r = Def_ClientePalm::desde(bytes.mid(k, ClientePalm::Largo));
        // Only records with state "E" count. Both parts are trimmed, so the keys match the trimmed
        // server values in fechados.
        if (r.Estado == QLatin1String("E"))
            claves << r.Tc.trimmed() + QLatin1Char('|') + r.IdComprobante.trimmed();
    }
    return claves;
}
}  // namespace

class TstImportacionServidor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_servidor.detener(); }
    void todoONada_data();
    void todoONada();
    void dosImportacionesALaVez();
    void vigilarConReinicioDuranteLaLectura();

private:
    QProcessEnvironment entorno() const;
    int correr(const QStringList& args, QString* err = nullptr, int segundos = 180);
    QStringList argumentos(const QString& comando) const { return QStringList{comando} + m_servidor.parametros(); }
    // The server as the demo and the generation left it; the handhelds' results in place.
    void restaurar();
    int fechados();  // delivered vouchers of the results dated on the server
    QString carpeta(int v) const { return m_dir.path() + QStringLiteral("/demo/palm/vdor%1/").arg(v); }
    QString home() const { return m_dir.path() + QStringLiteral("/home/"); }
    bool servidorArriba();

    ServidorPrueba m_servidor;
    QTemporaryDir m_dir;
    QString m_bin;
    // Per-seller results bytes from simular-palm, written back before every trial.
    QList<QByteArray> m_resultados;
    // Keys of all delivered records across the sellers: the full set of dates one import must
    // record.
    QStringList m_entregados;
};

void TstImportacionServidor::initTestCase()
{
    m_bin = qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto");
    QVERIFY2(QFile::exists(m_bin), qPrintable(m_bin + " is missing"));
    QVERIFY(m_dir.isValid());
    if (!ServidorPrueba::controladorRegistrado(kDriver))
        QSKIP("the PostgreSQL ODBC driver is not registered (scripts/setup installs it)");
    INICIAR_SERVIDOR_PRUEBA(m_servidor);
    // The driver variable is set in the test's own environment as well as in each child's through
    // entorno().
    qputenv("RUVANTO_ODBC_DRIVER", kDriver.toUtf8());
    QVERIFY(QDir().mkpath(home()));
    QString err;
    // A large demo (3000 vouchers per seller) makes the import long enough for the cuts to land
    // inside it.
    QVERIFY2(correr(QStringList{QStringLiteral("demo"), m_dir.path() + QStringLiteral("/demo"), QStringLiteral("--vendedores"),
                                QString::number(kVendedores), QStringLiteral("--comprobantes"), QStringLiteral("3000"),
                                QStringLiteral("--lineas"), QStringLiteral("2"), QStringLiteral("--semilla"),
                                QStringLiteral("31")}
                        + m_servidor.parametros(),
                    &err)
                 == 0,
             qPrintable(err));
    QVERIFY2(correr(argumentos(QStringLiteral("generar")) + QStringList{QStringLiteral("--fecha-desde"), QStringLiteral("01/01/2000")},
                    &err)
                 == 0,
             qPrintable(err));
    for (int v = 1; v <= kVendedores; ++v) {
        QVERIFY2(correr({QStringLiteral("simular-palm"), carpeta(v), QStringLiteral("--entregados"), QStringLiteral("80"),
                         QStringLiteral("--semilla"), QString::number(v)},
                        &err)
                     == 0,
                 qPrintable(err));
        m_resultados << leer(carpeta(v) + kResultados);
        m_entregados += entregados(m_resultados.last());
    }
    // Guarantees enough deliveries that a cut can fall between two of them.
    QVERIFY(m_entregados.size() > 100);
    // The dates the next trials set are taken back by restaurar().
}

QProcessEnvironment TstImportacionServidor::entorno() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RUVANTO_HOME"), home());
    env.insert(QStringLiteral("RUVANTO_ODBC_DRIVER"), kDriver);
    return env;
}

int TstImportacionServidor::correr(const QStringList& args, QString* err, int segundos)
{
    QProcess p;
    p.setProcessEnvironment(entorno());
    p.start(m_bin, args);
    if (!p.waitForFinished(segundos * 1000)) {
        p.kill();
        p.waitForFinished(5000);
        return -1;
    }
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool TstImportacionServidor::servidorArriba()
{
    QString motivo;
    return m_servidor.iniciar(&motivo) == ServidorPrueba::Inicio::Listo;
}

void TstImportacionServidor::restaurar()
{
    Connection c;
    c.open(m_servidor.cadenaConexion());
    // Clears every delivery date, so fechados() reads 0 at the start of each trial.
    c.execute(QStringLiteral("UPDATE V_MV_CPTE SET FechaEntrega = NULL WHERE FechaEntrega IS NOT NULL"));
    QDir(home() + QStringLiteral("TESTIGO")).removeRecursively();
    for (int v = 1; v <= kVendedores; ++v) {
        QDir d(carpeta(v));
        // Leaves only the generated pair and then rewrites the results, so each folder holds three
        // files until an import puts the results away.
        for (const QString& f : d.entryList(QDir::Files | QDir::Hidden))
            if (f != QLatin1String("CLIENTES.TXT") && f != QLatin1String("DETALLE.TXT"))
                d.remove(f);
        escribir(carpeta(v) + kResultados, m_resultados[v - 1]);
    }
}

// Counts only keys of m_entregados that have a date on the server; other dated vouchers are
// ignored, so the result lies between 0 and m_entregados.size().
int TstImportacionServidor::fechados()
{
    Connection c;
    c.open(m_servidor.cadenaConexion());
    Recordset rs;
    rs.open(QStringLiteral("SELECT Tc, IdComprobante FROM V_MV_CPTE WHERE FechaEntrega IS NOT NULL"), c);
    QSet<QString> con;
    for (; !rs.eof(); rs.moveNext())
        con.insert(rs.field(0).value().toString().trimmed() + QLatin1Char('|') + rs.field(1).value().toString().trimmed());
    int n = 0;
    for (const QString& e : std::as_const(m_entregados))
        n += con.contains(e) ? 1 : 0;
    return n;
}

// kill -9, or the server stopped, at moments spread from the start to a little past the
// measured end of a run: afterwards either every date of the run or none is on the server;
// the next import (server back) records every delivery.
void TstImportacionServidor::todoONada_data()
{
    QTest::addColumn<bool>("parar");
    QTest::newRow("kill -9") << false;
    QTest::newRow("server stopped") << true;
}

void TstImportacionServidor::todoONada()
{
    QFETCH(bool, parar);
    // The stop row runs fewer trials, because each trial needs a server restart.
    const int pruebas = parar ? 5 : 10;
    restaurar();
    QElapsedTimer reloj;
    reloj.start();
    QString err;
    // An uninterrupted import sets the duration and shows that one run dates every delivery.
    QVERIFY2(correr(argumentos(QStringLiteral("importar")), &err) == 0, qPrintable(err));
    const qint64 duracion = reloj.elapsed();
    QCOMPARE(fechados(), int(m_entregados.size()));

    QStringList fallos;
    int perdidas = 0;
    int aMitad = 0;
    for (int prueba = 0; prueba < pruebas; ++prueba) {
        restaurar();
        // Moments are spread evenly up to 110% of the duration: with 2000 ms and 10 trials they
        // are 220, 440, ..., 2200 ms. The last ones may land after the run has ended.
        const qint64 momento = duracion * 11 / 10 * (prueba + 1) / pruebas;
        QProcess p;
        p.setProcessEnvironment(entorno());
        p.start(m_bin, argumentos(QStringLiteral("importar")));
        QVERIFY(p.waitForStarted());
        // A run that ends before its moment is neither cut nor counted in aMitad.
        if (!p.waitForFinished(int(momento))) {
            ++aMitad;
            if (parar) {
                QVERIFY(m_servidor.pausar());
                // After the stop, the import must end by itself within 120 s rather than hang on
                // the lost connection.
                QVERIFY(p.waitForFinished(120000));
            } else {
                p.kill();
                p.waitForFinished();
            }
        }
        if (parar)
            QVERIFY(servidorArriba());
        const int tras = fechados();
        const QString donde = QStringLiteral("%1 a los %2 ms: ").arg(parar ? "parada" : "kill").arg(momento);
        // Any count between none and all means the run's dates were not written as one unit.
        if (tras != 0 && tras != m_entregados.size())
            fallos << donde + QStringLiteral("%1 de %2 fechas quedaron").arg(tras).arg(m_entregados.size());
        // The follow-up import must succeed whether the cut run left the results in place or had
        // already put them away.
        if (correr(argumentos(QStringLiteral("importar")), &err) != 0)
            fallos << donde + QStringLiteral("la importación siguiente falló: ") + err.left(300);
        const int faltan = int(m_entregados.size()) - fechados();
        perdidas += faltan;
        if (faltan > 0)
            fallos << donde + QStringLiteral("%1 entregas perdidas; la corrida cortada dijo: %2")
                                  .arg(faltan)
                                  .arg(QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).right(1500));
        for (int v = 1; v <= kVendedores; ++v) {
            const QStringList resto = QDir(carpeta(v)).entryList(QDir::Files | QDir::Hidden);
            // After both imports, each folder must hold only its two generated files: the results
            // were put away and nothing was left beside them.
            if (resto.size() != 2)
                fallos << donde + QStringLiteral("vdor%1 guarda %2").arg(v).arg(resto.join(QLatin1Char(' ')));
        }
    }
    qInfo("importar on PostgreSQL, %s: %d trials over a run of %lld ms, %d landed mid-run, %d faults, "
          "deliveries lost: %d",
          parar ? "server stopped" : "kill -9", pruebas, duracion, aMitad, int(fallos.size()), perdidas);
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join(QLatin1Char('\n'))));
    // At least one cut must land while the import runs, or the row has tested only completed runs.
    QVERIFY(aMitad > 0);
}

// Two imports at once on the server: both end well, each file is put away once, every
// delivery is recorded.
void TstImportacionServidor::dosImportacionesALaVez()
{
    constexpr int kPruebas = 5;
    QStringList fallos;
    int perdidas = 0;
    for (int prueba = 1; prueba <= kPruebas; ++prueba) {
        restaurar();
        QProcess a, b;
        // Both imports start back to back, so they overlap on the server.
        for (QProcess* p : {&a, &b}) {
            p->setProcessEnvironment(entorno());
            p->start(m_bin, argumentos(QStringLiteral("importar")));
        }
        QVERIFY(a.waitForFinished(180000) && b.waitForFinished(180000));
        const QString err = QString::fromUtf8(a.readAllStandardError() + b.readAllStandardError());
        if (a.exitCode() != 0 || b.exitCode() != 0)
            fallos << QStringLiteral("prueba %1: estados %2 y %3: %4").arg(prueba).arg(a.exitCode()).arg(b.exitCode()).arg(err.left(300));
        const int faltan = int(m_entregados.size()) - fechados();
        perdidas += faltan;
        if (faltan > 0)
            fallos << QStringLiteral("prueba %1: %2 entregas perdidas").arg(prueba).arg(faltan);
        int copias = 0;
        // Counts results copies anywhere under TESTIGO; one per seller is expected, and a second
        // copy would mean a file was imported twice.
        QDirIterator it(home() + QStringLiteral("TESTIGO"), {kResultados}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++copias;
        }
        if (copias != kVendedores)
            fallos << QStringLiteral("prueba %1: %2 copias en TESTIGO").arg(prueba).arg(copias);
    }
    qInfo("two imports at once on PostgreSQL: %d trials, %d faults, deliveries lost: %d", kPruebas, int(fallos.size()),
          perdidas);
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join(QLatin1Char('\n'))));
}

// "vigilar" whose import is cut by a server restart (held on a row another session locks,
// so that the stop lands mid-file): the file stays, is tried again and is recorded whole.
void TstImportacionServidor::vigilarConReinicioDuranteLaLectura()
{
    restaurar();
    // Only seller 1's results take part, and that file is held back until vigilar is running.
    for (int v = 2; v <= kVendedores; ++v)
        QFile::remove(carpeta(v) + kResultados);
    const QString archivo = carpeta(1) + kResultados;
    const QByteArray bytes = leer(archivo);
    QFile::remove(archivo);
    const QStringList delVendedor = entregados(bytes);
    // The middle delivered voucher is locked, so the import stalls about halfway through the file.
    const QString bloqueada = delVendedor.at(delVendedor.size() / 2);

    auto bloqueo = std::make_unique<Connection>();
    bloqueo->open(m_servidor.cadenaConexion());
    // The open transaction keeps the FOR UPDATE row lock until bloqueo is destroyed.
    bloqueo->beginTrans();
    bloqueo->execute(QStringLiteral("SELECT Id FROM V_MV_CPTE WHERE Tc = '%1' AND IdComprobante = '%2' FOR UPDATE")
                         .arg(bloqueada.section(QLatin1Char('|'), 0, 0), bloqueada.section(QLatin1Char('|'), 1)));
    QProcess vigia;
    vigia.setProcessEnvironment(entorno());
    vigia.start(m_bin, QStringList{QStringLiteral("vigilar"), QStringLiteral("--intervalo"), QStringLiteral("1"),
                                   QStringLiteral("--quietud"), QStringLiteral("0.5")}
                           + m_servidor.parametros());
    QVERIFY(vigia.waitForStarted());
    // Written after vigilar starts, so it appears as a new file to the watch.
    escribir(archivo, bytes);
    QElapsedTimer reloj;
    reloj.start();
    bool esperando = false;
    // Polls every 100 ms, for at most 60 s, until a session of this database waits on a lock,
    // which shows the import has reached the locked row.
    while (!esperando && reloj.elapsed() < 60000) {
        Connection c;
        c.open(m_servidor.cadenaConexion());
        Recordset rs;
        rs.open(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                               "AND datname = current_database()"),
                c);
        esperando = rs.field(0).value().toInt() > 0;
        if (!esperando)
            QTest::qWait(100);
    }
    QVERIFY2(esperando, "the watch's import never reached the locked row");
    // The server stops while the import waits; only then is the locking connection dropped, and
    // the restart follows after 2 s.
    QVERIFY(m_servidor.pausar());
    bloqueo.reset();
    QTest::qWait(2000);
    QVERIFY(servidorArriba());
    reloj.restart();
    // The file disappears once vigilar has put it away; the wait is bounded at 120 s.
    while (QFile::exists(archivo) && reloj.elapsed() < 120000)
        QTest::qWait(200);
    // terminate() sends a termination request; the exit code, expected to be 0, is checked last.
    vigia.terminate();
    QVERIFY(vigia.waitForFinished(30000));
    const QString salida = QString::fromUtf8(vigia.readAllStandardOutput() + vigia.readAllStandardError());
    QVERIFY2(!QFile::exists(archivo), qPrintable(salida));
    const int faltan = int(delVendedor.size()) - (fechados() - 0);
    qInfo("vigilar, server restarted mid-import: 1 trial, deliveries lost: %d", std::max(0, faltan));
    // restaurar cleared all dates, so only seller 1's deliveries can be dated here; they must all
    // be present.
    QCOMPARE(fechados(), int(delVendedor.size()));
    QCOMPARE(vigia.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TstImportacionServidor)
#include "tst_importacionservidor.moc"
