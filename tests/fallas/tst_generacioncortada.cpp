// "ruvanto generar" cut short: killed (SIGKILL) at every rename of the swap, and the
// database failing (an I/O error at a chosen read of the SQLite file) at moments spread
// over the run, both held at the system call by strace; a folder without setting; a full
// exchange folder. After every trial: each folder holds its old pair or the complete new
// one (never a short pair, never a missing file), each voucher of a CLIENTES.TXT has all
// its lines in the DETALLE.TXT beside it, no old pair is lost (in place or copied in
// TESTIGO), nothing is left aside once the next run is over, and the summary never says
// written for a folder left as it was. The moments come from a fixed seed.
#include "DefClientePalm.h"
#include "DefDetallePalm.h"
#include "MontajeTmpfs.h"
#include "Programa.h"
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

namespace {
constexpr int kVendedores = 3;
constexpr int kPruebasBase = 16;
constexpr quint32 kSemilla = 20261213;
const QStringList kDesde{QStringLiteral("--fecha-desde"), QStringLiteral("01/01/2000")};
const QString kClientes = QStringLiteral("CLIENTES.TXT");
const QString kDetalle = QStringLiteral("DETALLE.TXT");
const QString kRenombres = QStringLiteral("rename,renameat,renameat2");

void escribir(const QString& archivo, const QByteArray& bytes)
{
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}
}  // namespace

class TstGeneracionCortada : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void matarEnCadaRenombre();
    void baseQueFalla_data();
    void baseQueFalla();
    void vendedorSinCarpeta();
    void carpetaLlena();

private:
    void restaurar();
    // What is wrong in the folders now; empty when nothing. nuevos: the folders that may
    // hold the new pair (all of them when empty).
    QStringList revisarCarpetas() const;
    QStringList viejosPerdidos() const;
    // The summary's claims: the sellers it says were written.
    static QStringList escritosSegun(const QString& salida);
    // The count of calls of these system calls in a whole run.
    int llamadas(const QString& syscalls);
    // A run held by strace: the n-th call of the syscalls gets `accion`.
    Corrida conStrace(const QString& syscalls, const QString& accion, int n, const QStringList& extra = {});
    QString carpeta(int v) const { return m_dir.path() + QStringLiteral("/demo/palm/vdor%1/").arg(v); }
    QString home() const { return m_dir.path() + QStringLiteral("/home/"); }
    QString corrida() const { return m_dir.path() + QStringLiteral("/corrida.db"); }

    QTemporaryDir m_dir;
    QString m_strace;
    QString m_base1;                       // after an import: the next generation changes every folder
    QList<QByteArray> m_viejosC, m_viejosD;  // per seller, the pair a first generation wrote
    QList<QByteArray> m_nuevosC, m_nuevosD;  // per seller, the pair a whole run on m_base1 writes
    QMap<QString, int> m_lineas;           // "TC|NUMERO" -> lines in the database
    std::unique_ptr<Programa> m_programa;
};

void TstGeneracionCortada::initTestCase()
{
    QVERIFY2(QFile::exists(Programa::ejecutable()), qPrintable(Programa::ejecutable() + " is missing"));
    m_strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    QVERIFY(m_dir.isValid());
    const QString demo = m_dir.path() + QStringLiteral("/demo");
    const Corrida d = Programa::demo(demo, kVendedores, 600, 5);
    QVERIFY2(d.estado == 0, qPrintable(d.err));
    QVERIFY(QDir().mkpath(home()));
    QVERIFY(copiar(demo + QStringLiteral("/ruvanto.db"), corrida()));
    m_programa = std::make_unique<Programa>(home(), corrida());

    // The pairs of a first trip, then its results imported: fewer vouchers are pending, so
    // each old pair names vouchers the new one does not (the swap needs its bridge).
    const Corrida primera = m_programa->comando(QStringList{QStringLiteral("generar")} + kDesde);
    QVERIFY2(primera.estado == 0, qPrintable(primera.err));
    for (int v = 1; v <= kVendedores; ++v) {
        m_viejosC << Fallas::leer(carpeta(v) + kClientes);
        m_viejosD << Fallas::leer(carpeta(v) + kDetalle);
        const Corrida palm = m_programa->ejecutar({QStringLiteral("simular-palm"), carpeta(v), QStringLiteral("--entregados"),
                                                   QStringLiteral("50"), QStringLiteral("--semilla"), QString::number(v)});
        QVERIFY2(palm.estado == 0, qPrintable(palm.err));
    }
    const Corrida importar = m_programa->comando({QStringLiteral("importar")});
    QVERIFY2(importar.estado == 0, qPrintable(importar.err));
    m_base1 = m_dir.path() + QStringLiteral("/base1.db");
    QVERIFY(copiar(corrida(), m_base1));

    for (const QString& fila : m_programa->consulta(
             QStringLiteral("SELECT Tc || '|' || IdComprobante || '|' || COUNT(*) FROM V_mv_CpteInsumos "
                            "GROUP BY Tc, IdComprobante")))
        m_lineas.insert(fila.section(QLatin1Char('|'), 0, 1), fila.section(QLatin1Char('|'), 2).toInt());

    // What a whole run writes.
    restaurar();
    const Corrida entera = m_programa->comando(QStringList{QStringLiteral("generar")} + kDesde);
    QVERIFY2(entera.estado == 0, qPrintable(entera.err));
    for (int v = 1; v <= kVendedores; ++v) {
        m_nuevosC << Fallas::leer(carpeta(v) + kClientes);
        m_nuevosD << Fallas::leer(carpeta(v) + kDetalle);
        QVERIFY(m_nuevosC.last() != m_viejosC.at(v - 1));
        QVERIFY(!m_nuevosC.last().isEmpty());
    }
}

void TstGeneracionCortada::restaurar()
{
    for (const QString& resto : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(corrida() + resto);
    QVERIFY(copiar(m_base1, corrida()));
    QVERIFY(QDir(home() + QStringLiteral("TESTIGO")).removeRecursively());
    for (int v = 1; v <= kVendedores; ++v) {
        QDir d(carpeta(v));
        for (const QString& f : d.entryList(QDir::Files | QDir::Hidden))
            QVERIFY(d.remove(f));
        escribir(carpeta(v) + kClientes, m_viejosC.at(v - 1));
        escribir(carpeta(v) + kDetalle, m_viejosD.at(v - 1));
    }
}

QStringList TstGeneracionCortada::revisarCarpetas() const
{
    QStringList mal;
    for (int v = 1; v <= kVendedores; ++v) {
        const QByteArray clientes = Fallas::leer(carpeta(v) + kClientes);
        const QByteArray detalle = Fallas::leer(carpeta(v) + kDetalle);
        if (!QFile::exists(carpeta(v) + kClientes) || !QFile::exists(carpeta(v) + kDetalle))
            mal << QStringLiteral("vdor%1: falta un archivo del par").arg(v);
        if (clientes != m_viejosC.at(v - 1) && clientes != m_nuevosC.at(v - 1))
            mal << QStringLiteral("vdor%1: CLIENTES.TXT no es ni el viejo ni el nuevo completo (%2 bytes)")
                       .arg(v)
                       .arg(clientes.size());
        if (detalle.size() % DetallePalm::Largo != 0)
            mal << QStringLiteral("vdor%1: DETALLE.TXT de %2 bytes").arg(v).arg(detalle.size());
        QMap<QString, int> lineas;
        for (qsizetype k = 0; k + DetallePalm::Largo <= detalle.size(); k += DetallePalm::Largo) {
            const QByteArray r = detalle.mid(k, DetallePalm::Largo);
            ++lineas[QString::fromLatin1(r.left(4)).trimmed() + QLatin1Char('|') + QString::fromLatin1(r.mid(4, 13)).trimmed()];
        }
        for (qsizetype k = 0; k + ClientePalm::Largo <= clientes.size(); k += ClientePalm::Largo) {
            const Def_ClientePalm r = Def_ClientePalm::desde(clientes.mid(k, ClientePalm::Largo));
            const QString clave = r.Tc.trimmed() + QLatin1Char('|') + r.IdComprobante.trimmed();
            if (lineas.value(clave) != m_lineas.value(clave))
                mal << QStringLiteral("vdor%1: %2 con %3 de sus %4 líneas")
                           .arg(v)
                           .arg(clave)
                           .arg(lineas.value(clave))
                           .arg(m_lineas.value(clave));
        }
    }
    return mal;
}

QStringList TstGeneracionCortada::viejosPerdidos() const
{
    QStringList perdidos;
    for (int v = 1; v <= kVendedores; ++v) {
        for (const auto& [nombre, bytes] :
             {std::pair{kClientes, m_viejosC.at(v - 1)}, std::pair{kDetalle, m_viejosD.at(v - 1)}}) {
            if (Fallas::leer(carpeta(v) + nombre) != bytes && Fallas::copiasIguales(home(), nombre, bytes).isEmpty())
                perdidos << QStringLiteral("vdor%1/%2").arg(v).arg(nombre);
        }
    }
    return perdidos;
}

QStringList TstGeneracionCortada::escritosSegun(const QString& salida)
{
    QStringList vendedores;
    static const QRegularExpression escrito(QStringLiteral("^generar: vendedor (\\S+): \\d+ comprobantes y \\d+ líneas en "),
                                            QRegularExpression::MultilineOption);
    auto it = escrito.globalMatch(salida);
    while (it.hasNext())
        vendedores << it.next().captured(1);
    return vendedores;
}

Corrida TstGeneracionCortada::conStrace(const QString& syscalls, const QString& accion, int n, const QStringList& extra)
{
    QProcess p;
    m_programa->preparar(p, {});
    QStringList args{QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                     QStringLiteral("trace=") + syscalls};
    if (n > 0)
        args << QStringLiteral("-e") << QStringLiteral("inject=%1:%2:when=%3").arg(syscalls, accion).arg(n);
    args << Programa::ejecutable() << m_programa->argumentos(QStringList{QStringLiteral("generar")} + kDesde + extra);
    p.setProgram(m_strace);
    p.setArguments(args);
    p.start();
    return esperar(p, 120000);
}

int TstGeneracionCortada::llamadas(const QString& syscalls)
{
    restaurar();
    QProcess p;
    m_programa->preparar(p, {});
    const QString traza = m_dir.path() + QStringLiteral("/traza.txt");
    p.setProgram(m_strace);
    p.setArguments(QStringList{QStringLiteral("-o"), traza, QStringLiteral("-e"), QStringLiteral("trace=") + syscalls,
                               Programa::ejecutable()}
                   + m_programa->argumentos(QStringList{QStringLiteral("generar")} + kDesde));
    p.start();
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return -1;
    int n = 0;
    for (const QByteArray& linea : Fallas::leer(traza).split('\n'))
        n += !linea.isEmpty() && !linea.startsWith("+++") && !linea.startsWith("---");
    return n;
}

void TstGeneracionCortada::matarEnCadaRenombre()
{
    if (m_strace.isEmpty())
        QSKIP("strace is not installed (scripts/setup installs it)");
    const int renombres = llamadas(kRenombres);
    // Two renames per folder at least, three where the bridge is needed.
    QVERIFY2(renombres >= 2 * kVendedores, qPrintable(QString::number(renombres)));
    QStringList fallos;
    int muertos = 0;
    int perdidos = 0;
    for (int n = 1; n <= renombres + 1; ++n) {
        restaurar();
        if (QTest::currentTestFailed())
            return;
        const Corrida c = conStrace(kRenombres, QStringLiteral("signal=KILL"), n);
        const QString donde = QStringLiteral("muerto en el renombre %1: ").arg(n);
        if (c.estado != 0)
            ++muertos;
        QStringList mal = revisarCarpetas();
        QStringList perdido = viejosPerdidos();
        // The next run finishes the job and leaves nothing aside.
        const Corrida otra = m_programa->comando(QStringList{QStringLiteral("generar")} + kDesde);
        if (otra.estado != 0)
            mal << QStringLiteral("la generación siguiente terminó con %1: %2").arg(otra.estado).arg(otra.err);
        for (int v = 1; v <= kVendedores; ++v) {
            if (Fallas::leer(carpeta(v) + kClientes) != m_nuevosC.at(v - 1)
                || Fallas::leer(carpeta(v) + kDetalle) != m_nuevosD.at(v - 1))
                perdido << QStringLiteral("vdor%1: el par nuevo no quedó completo").arg(v);
            const QStringList restos = QDir(carpeta(v)).entryList({QStringLiteral(".*nuevo")}, QDir::Files | QDir::Hidden);
            if (!restos.isEmpty())
                mal << QStringLiteral("vdor%1: quedan %2").arg(v).arg(restos.join(QLatin1Char(',')));
        }
        perdido += viejosPerdidos();
        perdidos += perdido.size();
        for (const QString& f : std::as_const(perdido))
            fallos << donde + QStringLiteral("perdido ") + f;
        for (const QString& f : std::as_const(mal))
            fallos << donde + f;
    }
    qInfo("kill at every rename: %d trials, %d killed mid-swap, %d faults found, deliveries lost: %d", renombres + 1,
          muertos, int(fallos.size()), perdidos);
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.mid(0, 20).join(QLatin1Char('\n'))));
    QCOMPARE(muertos, renombres);
}

void TstGeneracionCortada::baseQueFalla_data()
{
    QTest::addColumn<bool>("ignorar");
    QTest::newRow("Abort (batch default)") << false;
    QTest::newRow("Ignore (--ignorar-errores)") << true;
}

void TstGeneracionCortada::baseQueFalla()
{
    QFETCH(bool, ignorar);
    if (m_strace.isEmpty())
        QSKIP("strace is not installed (scripts/setup installs it)");
    // The reads of the database file over a whole run; one of them fails at a time.
    const QString lecturas = QStringLiteral("pread64");
    const int total = llamadas(lecturas);
    QVERIFY2(total > 10, qPrintable(QString::number(total)));
    QRandomGenerator azar(kSemilla + ignorar);
    QStringList fallos;
    int cortadas = 0;
    int perdidos = 0;
    for (int prueba = 1; prueba <= kPruebasBase; ++prueba) {
        restaurar();
        if (QTest::currentTestFailed())
            return;
        const int n = 1 + int(azar.bounded(total));
        const Corrida c = conStrace(lecturas, QStringLiteral("error=EIO"), n,
                                    ignorar ? QStringList{QStringLiteral("--ignorar-errores")} : QStringList());
        const QString donde = QStringLiteral("lectura %1 de %2 falla: ").arg(n).arg(total);
        QStringList mal = revisarCarpetas();
        if (!c.aTiempo || c.estado < 0)
            mal << QStringLiteral("no terminó: ") + c.err;
        if (c.estado != 0)
            ++cortadas;
        // The summary says written only for folders that hold the whole new pair.
        const QStringList escritos = escritosSegun(c.out);
        for (int v = 1; v <= kVendedores; ++v) {
            const bool nuevo = Fallas::leer(carpeta(v) + kClientes) == m_nuevosC.at(v - 1);
            if (escritos.contains(QString::number(v)) != nuevo)
                mal << QStringLiteral("vdor%1: el resumen dice %2 y la carpeta tiene el par %3")
                           .arg(v)
                           .arg(escritos.contains(QString::number(v)) ? QStringLiteral("escrito") : QStringLiteral("no escrito"),
                                nuevo ? QStringLiteral("nuevo") : QStringLiteral("viejo"));
            if (!nuevo && c.estado == 0)
                mal << QStringLiteral("vdor%1 sin cambios y la corrida terminó con 0").arg(v);
            const QStringList restos = QDir(carpeta(v)).entryList({QStringLiteral(".*nuevo")}, QDir::Files | QDir::Hidden);
            if (!restos.isEmpty())
                mal << QStringLiteral("vdor%1: quedan %2").arg(v).arg(restos.join(QLatin1Char(',')));
        }
        QStringList perdido = viejosPerdidos();
        const Corrida otra = m_programa->comando(QStringList{QStringLiteral("generar")} + kDesde);
        if (otra.estado != 0)
            mal << QStringLiteral("la generación siguiente terminó con %1: %2").arg(otra.estado).arg(otra.err);
        for (int v = 1; v <= kVendedores; ++v) {
            if (Fallas::leer(carpeta(v) + kClientes) != m_nuevosC.at(v - 1))
                perdido << QStringLiteral("vdor%1: el par nuevo no quedó completo").arg(v);
        }
        perdidos += perdido.size();
        for (const QString& f : std::as_const(perdido))
            fallos << donde + QStringLiteral("perdido ") + f;
        for (const QString& f : std::as_const(mal))
            fallos << donde + f;
    }
    qInfo("database read failing (%s): %d trials, %d runs cut short, %d faults found, deliveries lost: %d",
          ignorar ? "Ignore" : "Abort", kPruebasBase, cortadas, int(fallos.size()), perdidos);
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.mid(0, 20).join(QLatin1Char('\n'))));
    QVERIFY2(cortadas > 0, "no failure landed while the command ran");
}

void TstGeneracionCortada::vendedorSinCarpeta()
{
    restaurar();
    // Seller 2's folder setting is empty; the run is started in a folder of its own.
    const QStringList cambio = m_programa->consulta(
        QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '' WHERE UPPER(CLAVE) = 'QUVA_VDOR_2' RETURNING CLAVE"));
    QCOMPARE(cambio.size(), 1);
    const QString trabajo = m_dir.path() + QStringLiteral("/trabajo");
    QVERIFY(QDir().mkpath(trabajo));
    QProcess p;
    m_programa->preparar(p, m_programa->argumentos(QStringList{QStringLiteral("generar")} + kDesde));
    p.setWorkingDirectory(trabajo);
    p.start();
    QVERIFY(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(err.count(QStringLiteral("Vendedor 2:")), 1);
    QVERIFY2(err.contains(QStringLiteral("no tiene carpeta de intercambio configurada")), qPrintable(err));
    QVERIFY2(out.contains(QStringLiteral("generar: vendedor 2: no se generó")), qPrintable(out));
    QVERIFY2(!out.contains(QStringLiteral(" /\n")) && !out.contains(QStringLiteral(" / ")), qPrintable(out));
    QCOMPARE(escritosSegun(out), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    // Nothing written where nobody chose: not in the working folder, not in the root.
    QCOMPARE(QDir(trabajo).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    const QFileInfo raiz(QStringLiteral("/CLIENTES.TXT"));
    QVERIFY(!raiz.exists() || raiz.lastModified().secsTo(QDateTime::currentDateTime()) > 300);
    QCOMPARE(Fallas::leer(carpeta(2) + kClientes), m_viejosC.at(1));
}

void TstGeneracionCortada::carpetaLlena()
{
    MontajeTmpfs disco(256 * 1024);
    if (!disco.montado())
        QSKIP(qPrintable(disco.error()));
    restaurar();
    // Seller 1's folder on a disk with its old pair and no room for a new one.
    const QString lleno = disco.path();
    escribir(lleno + kClientes, m_viejosC.at(0));
    escribir(lleno + kDetalle, m_viejosD.at(0));
    QVERIFY(disco.llenar(QStringLiteral("relleno")));
    QCOMPARE(m_programa
                 ->consulta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE UPPER(CLAVE) = 'QUVA_VDOR_1' "
                                           "RETURNING CLAVE")
                                .arg(lleno))
                 .size(),
             1);
    const Corrida c = m_programa->comando(QStringList{QStringLiteral("generar")} + kDesde);
    QCOMPARE(c.estado, 1);
    // The disk's own error, by number and in words; and the folder is not counted as written.
    QVERIFY2(c.err.contains(QStringLiteral("Error N° 61")) && c.err.contains(QStringLiteral("Disco lleno")), qPrintable(c.err));
    QVERIFY2(!c.err.contains(QStringLiteral("desconocido")), qPrintable(c.err));
    QVERIFY2(!c.out.section(QLatin1Char('\n'), 0, 0).contains(QDir::toNativeSeparators(lleno)), qPrintable(c.out));
    QVERIFY2(c.out.contains(QStringLiteral("generar: vendedor 1: carpeta %1 sin cambios").arg(lleno)), qPrintable(c.out));
    QCOMPARE(Fallas::leer(lleno + kClientes), m_viejosC.at(0));
    QCOMPARE(Fallas::leer(lleno + kDetalle), m_viejosD.at(0));
    QCOMPARE(QDir(lleno).entryList(QDir::Files | QDir::Hidden),
             (QStringList{kClientes, kDetalle, QStringLiteral("relleno")}));
}

QTEST_GUILESS_MAIN(TstGeneracionCortada)
#include "tst_generacioncortada.moc"
