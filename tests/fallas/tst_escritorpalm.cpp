// The handheld's writer racing the import, with the built program run as a process on a
// demo: a writer that writes the results file again at each step of the put-away (the
// program held at a chosen system call by strace's delay injection, the new file written
// at moments spread over the run); a writer that pauses mid-record and mid-file, under
// "importar" and "vigilar"; two imports at once on the same SQLite database; "vigilar"
// with the database's disk full and then freed. After each trial (and one more plain
// import): every delivery of the last file the handheld wrote is recorded, nothing is
// left half-read. Each case prints its trials, faults survived and deliveries lost.
#include "DefClientePalm.h"
#include "MontajeTmpfs.h"
#include "Programa.h"
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {
constexpr int kVendedores = 2;
constexpr int kComprobantes = 2000;
const QStringList kDesde{QStringLiteral("--fecha-desde"), QStringLiteral("01/01/2000")};
const QString kResultados = QStringLiteral("ClientesHH.txt");

// Writes the file by its name, as a handheld's synchronisation does (in place when it exists).
void escribir(const QString& archivo, const QByteArray& bytes)
{
    QFile f(archivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}
}  // namespace

class TstEscritorPalm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void reescrituraEnCadaPaso_data();
    void reescrituraEnCadaPaso();
    void escritorQueSePausa_data();
    void escritorQueSePausa();
    void dosImportacionesALaVez();
    void vigilarConDiscoLlenoYLiberado();

private:
    // Database, folders and program folder as after the generation; base: the database file.
    void restaurar(const QString& base);
    // The results of seller v's handheld with its first `entregados` vouchers delivered.
    QByteArray resultados(int v, int entregados) const;
    // How many of these delivered vouchers have no delivery date in base.
    int sinFecha(const QByteArray& resultados, const QString& base) const;
    // Entries of seller v's folder besides the exchange pair.
    QStringList restos(int v) const;
    QString carpeta(int v) const { return m_dir.path() + QStringLiteral("/demo/palm/vdor%1/").arg(v); }
    QString home() const { return m_dir.path() + QStringLiteral("/home/"); }
    QString corrida() const { return m_dir.path() + QStringLiteral("/corrida.db"); }

    QTemporaryDir m_dir;
    QString m_base;  // after the generation
    QList<QByteArray> m_clientes;
    std::unique_ptr<Programa> m_programa;
};

void TstEscritorPalm::initTestCase()
{
    QVERIFY2(QFile::exists(Programa::ejecutable()), qPrintable(Programa::ejecutable() + " is missing"));
    QVERIFY(m_dir.isValid());
    const QString demo = m_dir.path() + QStringLiteral("/demo");
    const Corrida d = Programa::demo(demo, kVendedores, kComprobantes, 23);
    QVERIFY2(d.estado == 0, qPrintable(d.err));
    QVERIFY(QDir().mkpath(home()));
    m_programa = std::make_unique<Programa>(home(), demo + QStringLiteral("/ruvanto.db"));
    const Corrida generar = m_programa->comando(QStringList{QStringLiteral("generar")} + kDesde);
    QVERIFY2(generar.estado == 0, qPrintable(generar.err));
    m_base = m_dir.path() + QStringLiteral("/base.db");
    QVERIFY(copiar(demo + QStringLiteral("/ruvanto.db"), m_base));
    for (int v = 1; v <= kVendedores; ++v) {
        m_clientes << Fallas::leer(carpeta(v) + QStringLiteral("CLIENTES.TXT"));
        QVERIFY(m_clientes.last().size() >= 100 * ClientePalm::Largo);
    }
    m_programa = std::make_unique<Programa>(home(), corrida());
}

void TstEscritorPalm::restaurar(const QString& base)
{
    for (const QString& resto : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(base + resto);
    QVERIFY(copiar(m_base, base));
    QVERIFY(QDir(home() + QStringLiteral("TESTIGO")).removeRecursively());
    QFile::remove(home() + QStringLiteral("BXERR.LOG"));
    for (int v = 1; v <= kVendedores; ++v) {
        for (const QString& f : restos(v))
            QVERIFY(QFile::remove(carpeta(v) + f));
    }
}

QByteArray TstEscritorPalm::resultados(int v, int entregados) const
{
    QByteArray bytes;
    const QByteArray& clientes = m_clientes[v - 1];
    for (qsizetype k = 0; k + ClientePalm::Largo <= clientes.size(); k += ClientePalm::Largo) {
        Def_ClientePalm r = Def_ClientePalm::desde(clientes.mid(k, ClientePalm::Largo));
        if (k / ClientePalm::Largo < entregados) {
            r.Estado = QStringLiteral("E");
            r.FechaEntrega = QStringLiteral("16/03/2024");
            r.HoraEntrega = QStringLiteral("09:15");
        }
        bytes += r.bytes();
    }
    return bytes;
}

int TstEscritorPalm::sinFecha(const QByteArray& resultados, const QString& base) const
{
    const Programa p(home(), base);
    const QStringList pendientes
        = p.consulta(QStringLiteral("SELECT Tc || '|' || IdComprobante FROM V_MV_CPTE WHERE FechaEntrega IS NULL"));
    const QSet<QString> sin(pendientes.cbegin(), pendientes.cend());
    int n = 0;
    for (const QString& c : Fallas::entregados(resultados))
        n += sin.contains(c) ? 1 : 0;
    return n;
}

QStringList TstEscritorPalm::restos(int v) const
{
    QStringList r = QDir(carpeta(v)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    r.removeAll(QStringLiteral("CLIENTES.TXT"));
    r.removeAll(QStringLiteral("DETALLE.TXT"));
    return r;
}

// The import held at a system call (each call of it delayed) while the handheld writes
// its file again, at moments spread from the start to a little past the measured end. The
// second file holds more deliveries than the first: none of them may be lost.
void TstEscritorPalm::reescrituraEnCadaPaso_data()
{
    QTest::addColumn<QString>("llamadas");
    QTest::newRow("rename (taking it aside)") << QStringLiteral("rename,renameat,renameat2");
    QTest::newRow("fsync (copy and folders)") << QStringLiteral("fsync,fdatasync");
    QTest::newRow("unlink (delete)") << QStringLiteral("unlink,unlinkat");
}

void TstEscritorPalm::reescrituraEnCadaPaso()
{
    QFETCH(QString, llamadas);
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is not installed (scripts/setup installs it)");
    constexpr int kMomentos = 8;
    const QByteArray primero = resultados(1, 20);
    const QByteArray segundo = resultados(1, 45);
    const QStringList args = QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                                         QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                         QStringLiteral("trace=") + llamadas, QStringLiteral("-e"),
                                         QStringLiteral("inject=%1:delay_enter=120000").arg(llamadas),
                                         Programa::ejecutable()}
                             + m_programa->argumentos({QStringLiteral("importar")});
    auto lanzar = [&](QProcess& p) {
        m_programa->preparar(p, args);
        p.setProgram(strace);
        p.start();
        return p.waitForStarted();
    };

    // A first run, without a writer, measures how long a held run takes here.
    restaurar(corrida());
    escribir(carpeta(1) + kResultados, primero);
    QElapsedTimer reloj;
    reloj.start();
    {
        QProcess p;
        QVERIFY(lanzar(p));
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    }
    const qint64 duracion = reloj.elapsed();

    QStringList fallos;
    int perdidas = 0;
    int durante = 0;
    for (int m = 0; m < kMomentos; ++m) {
        restaurar(corrida());
        escribir(carpeta(1) + kResultados, primero);
        const qint64 momento = duracion * 12 / 10 * m / (kMomentos - 1);
        QProcess p;
        QVERIFY(lanzar(p));
        reloj.restart();
        QThread::msleep(momento);
        durante += p.state() == QProcess::Running ? 1 : 0;
        escribir(carpeta(1) + kResultados, segundo);
        QVERIFY(p.waitForFinished(120000));
        // Then a plain import: whatever stayed is read now.
        const Corrida otra = m_programa->comando({QStringLiteral("importar")});
        const int perdido = sinFecha(segundo, corrida());
        perdidas += perdido;
        const QString donde = QStringLiteral("%1 retenida, nuevo archivo a los %2 ms: ").arg(llamadas).arg(momento);
        if (perdido > 0)
            fallos << donde + QStringLiteral("%1 entregas perdidas").arg(perdido);
        if (otra.estado != 0)
            fallos << donde + QStringLiteral("la importación siguiente terminó con %1: %2").arg(otra.estado).arg(otra.err);
        if (!restos(1).isEmpty())
            fallos << donde + QStringLiteral("quedan ") + restos(1).join(QLatin1Char(' '));
        if (Fallas::copiasIguales(home(), kResultados, segundo).size() != 1)
            fallos << donde + QStringLiteral("el segundo archivo no tiene una copia en TESTIGO");
    }
    qInfo("rewrite with %s held: %d trials over a held run of %lld ms, %d rewrites landed mid-run, "
          "%d faults, deliveries lost: %d",
          qPrintable(llamadas), kMomentos, duracion, durante, int(fallos.size()), perdidas);
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join(QLatin1Char('\n'))));
    QVERIFY2(durante > 0, "no rewrite landed while the import ran");
}

// The writer stops for a while, then writes the rest into the file it has open. Under
// "importar" the import runs during the pause; under "vigilar" the watch runs throughout
// (its default quiet time). Mid-record: the length is no whole number of records. Mid-file
// (vigilar): after whole records, for less than the quiet time.
void TstEscritorPalm::escritorQueSePausa_data()
{
    QTest::addColumn<bool>("vigilar");
    QTest::addColumn<int>("corte");  // bytes written before the pause
    QTest::addColumn<int>("pausaMs");
    const int chunk = 4096;  // a buffered writer's block: 4096 is no multiple of 171
    QTest::newRow("importar, writer paused mid-record") << false << chunk << 2000;
    QTest::newRow("importar, writer paused mid-record at the 2nd block") << false << 2 * chunk << 2000;
    QTest::newRow("vigilar, writer paused mid-record") << true << chunk << 2500;
    QTest::newRow("vigilar, writer paused mid-file after whole records") << true << 30 * ClientePalm::Largo << 1000;
}

void TstEscritorPalm::escritorQueSePausa()
{
    QFETCH(bool, vigilar);
    QFETCH(int, corte);
    QFETCH(int, pausaMs);
    constexpr int kPruebas = 3;
    const QByteArray todo = resultados(1, 50);
    QVERIFY(corte < todo.size());
    QStringList fallos;
    int perdidas = 0;
    for (int prueba = 1; prueba <= kPruebas; ++prueba) {
        restaurar(corrida());
        QProcess vigia;
        if (vigilar) {
            m_programa->preparar(vigia, m_programa->argumentos({QStringLiteral("vigilar"), QStringLiteral("--intervalo"),
                                                                QStringLiteral("1")}));
            vigia.start();
            QVERIFY(vigia.waitForStarted());
            QThread::msleep(500);
        }
        QFile escritor(carpeta(1) + kResultados);
        QVERIFY(escritor.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        QCOMPARE(escritor.write(todo.left(corte)), qint64(corte));
        if (vigilar) {
            QThread::msleep(pausaMs);
        } else {
            const Corrida c = m_programa->comando({QStringLiteral("importar")});
            // Still being written: left, said, and the run does not claim success.
            if (c.estado != 1 || !c.err.contains(QStringLiteral("se está escribiendo todavía")))
                fallos << QStringLiteral("prueba %1: importar durante la pausa terminó con %2: %3")
                              .arg(prueba)
                              .arg(c.estado)
                              .arg(c.err.left(300));
        }
        QCOMPARE(escritor.write(todo.mid(corte)), qint64(todo.size() - corte));
        escritor.close();
        if (vigilar) {
            // The watch reads it once it has been quiet; then it is stopped.
            QElapsedTimer reloj;
            reloj.start();
            while (QFile::exists(carpeta(1) + kResultados) && reloj.elapsed() < 30000)
                QThread::msleep(100);
            if (QFile::exists(carpeta(1) + kResultados))
                fallos << QStringLiteral("prueba %1: vigilar no leyó el archivo entero").arg(prueba);
            vigia.terminate();
            QVERIFY(vigia.waitForFinished(30000));
            if (vigia.exitStatus() != QProcess::NormalExit || vigia.exitCode() != 0)
                fallos << QStringLiteral("prueba %1: vigilar terminó con %2: %3")
                              .arg(prueba)
                              .arg(vigia.exitCode())
                              .arg(QString::fromUtf8(vigia.readAllStandardError()).left(300));
        }
        const Corrida otra = m_programa->comando({QStringLiteral("importar")});
        const int perdido = sinFecha(todo, corrida());
        perdidas += perdido;
        if (perdido > 0)
            fallos << QStringLiteral("prueba %1: %2 entregas perdidas").arg(prueba).arg(perdido);
        if (otra.estado != 0)
            fallos << QStringLiteral("prueba %1: la importación siguiente terminó con %2").arg(prueba).arg(otra.estado);
        if (Fallas::copiasIguales(home(), kResultados, todo).isEmpty())
            fallos << QStringLiteral("prueba %1: el archivo entero no tiene copia en TESTIGO").arg(prueba);
    }
    qInfo("%s, writer paused %d ms after %d bytes: %d trials, %d faults, deliveries lost: %d",
          vigilar ? "vigilar" : "importar", pausaMs, corte, kPruebas, int(fallos.size()), perdidas);
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join(QLatin1Char('\n'))));
}

// Two "importar" at once on one SQLite database: the second waits for the first (no
// "database is locked"), then finds nothing left and says so; every delivery recorded,
// every results file put away once.
void TstEscritorPalm::dosImportacionesALaVez()
{
    constexpr int kPruebas = 12;
    QStringList fallos;
    int perdidas = 0;
    QList<QByteArray> todos;
    for (int v = 1; v <= kVendedores; ++v)
        todos << resultados(v, 60 + 10 * v);
    for (int prueba = 1; prueba <= kPruebas; ++prueba) {
        restaurar(corrida());
        for (int v = 1; v <= kVendedores; ++v)
            escribir(carpeta(v) + kResultados, todos[v - 1]);
        QProcess a, b;
        m_programa->preparar(a, m_programa->argumentos({QStringLiteral("importar")}));
        m_programa->preparar(b, m_programa->argumentos({QStringLiteral("importar")}));
        a.start();
        b.start();
        QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
        const QString salida = QString::fromUtf8(a.readAllStandardOutput() + b.readAllStandardOutput());
        const QString errores = QString::fromUtf8(a.readAllStandardError() + b.readAllStandardError());
        const QString donde = QStringLiteral("prueba %1: ").arg(prueba);
        if (a.exitCode() != 0 || b.exitCode() != 0)
            fallos << donde + QStringLiteral("estados %1 y %2: %3").arg(a.exitCode()).arg(b.exitCode()).arg(errores.left(400));
        if (errores.contains(QStringLiteral("locked")))
            fallos << donde + QStringLiteral("database is locked");
        int perdido = 0;
        for (int v = 1; v <= kVendedores; ++v) {
            perdido += sinFecha(todos[v - 1], corrida());
            if (Fallas::copiasIguales(home(), kResultados, todos[v - 1]).size() != 1)
                fallos << donde + QStringLiteral("vdor%1: copias en TESTIGO: %2")
                                      .arg(v)
                                      .arg(Fallas::copiasIguales(home(), kResultados, todos[v - 1]).size());
            if (!restos(v).isEmpty())
                fallos << donde + QStringLiteral("vdor%1: quedan %2").arg(v).arg(restos(v).join(QLatin1Char(' ')));
        }
        // Between them, the two runs put each file away once, and say so.
        int guardados = 0;
        static const QRegularExpression cuenta(QStringLiteral("(\\d+) archivos guardados"));
        for (auto it = cuenta.globalMatch(salida); it.hasNext();)
            guardados += it.next().captured(1).toInt();
        if (guardados != kVendedores || salida.contains(QStringLiteral("queda")))
            fallos << donde + QStringLiteral("salida engañosa: ") + salida.left(400);
        perdidas += perdido;
        if (perdido > 0)
            fallos << donde + QStringLiteral("%1 entregas perdidas").arg(perdido);
    }
    qInfo("two imports at once on SQLite: %d trials, %d faults, deliveries lost: %d", kPruebas, int(fallos.size()),
          perdidas);
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.mid(0, 20).join(QLatin1Char('\n'))));
}

// "vigilar" with the database on a disk that is full when the results arrive, freed a
// while later: the file that stayed is tried again (with its growing pause) and read whole,
// though it never changed.
void TstEscritorPalm::vigilarConDiscoLlenoYLiberado()
{
    MontajeTmpfs disco(24 * 1024 * 1024);
    if (!disco.montado())
        QSKIP(qPrintable(disco.error()));
    const QString base = disco.path() + QStringLiteral("ruvanto.db");
    restaurar(base);
    const Programa programa(home(), base);
    const QByteArray todo = resultados(1, 100);
    QProcess vigia;
    programa.preparar(vigia, programa.argumentos({QStringLiteral("vigilar"), QStringLiteral("--intervalo"),
                                                  QStringLiteral("1")}));
    vigia.start();
    QVERIFY(vigia.waitForStarted());
    QThread::msleep(500);
    QVERIFY(disco.llenar(QStringLiteral("relleno")));
    escribir(carpeta(1) + kResultados, todo);
    // The first import meets the full disk; the file stays.
    QElapsedTimer reloj;
    reloj.start();
    QByteArray err;
    // The import's line (stdout) says the file stays.
    while (!err.contains("queda") && reloj.elapsed() < 30000) {
        vigia.waitForReadyRead(200);
        err += vigia.readAllStandardOutput();
    }
    QVERIFY2(err.contains("queda"), err.constData());
    QVERIFY(QFile::exists(carpeta(1) + kResultados));
    QVERIFY(QFile::remove(disco.path() + QStringLiteral("relleno")));
    reloj.restart();
    while (QFile::exists(carpeta(1) + kResultados) && reloj.elapsed() < 60000)
        QThread::msleep(100);
    vigia.terminate();
    QVERIFY(vigia.waitForFinished(30000));
    // The full disk is said once per try, with no second error about the commit after it.
    const QString avisos = QString::fromUtf8(vigia.readAllStandardError());
    QVERIFY2(avisos.contains(QStringLiteral("full")), qPrintable(avisos));
    QVERIFY2(!avisos.contains(QStringLiteral("no transaction is active")), qPrintable(avisos));
    const int perdidas = sinFecha(todo, base);
    qInfo("vigilar, database disk full then freed: 1 trial, deliveries lost: %d (%lld ms after freeing)", perdidas,
          reloj.elapsed());
    QCOMPARE(perdidas, 0);
    QVERIFY(!QFile::exists(carpeta(1) + kResultados));
    QCOMPARE(Fallas::copiasIguales(home(), kResultados, todo).size(), 1);
}

QTEST_GUILESS_MAIN(TstEscritorPalm)
#include "tst_escritorpalm.moc"
