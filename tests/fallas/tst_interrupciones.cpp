// "ruvanto generar" and "ruvanto importar" killed (SIGKILL) at a spread of moments over
// their run, on a demo big enough that a run takes a while. After every trial, and after
// one more complete import: every delivered record of every results file is recorded,
// every results file and every old exchange file is still in its folder or has a copy
// with the same bytes in TESTIGO, no exchange file ends in a cut record, the vouchers of
// each CLIENTES.TXT have their lines in the DETALLE.TXT beside it, and the database passes
// its integrity check. The kill moments come from a fixed seed.
#include "DefClientePalm.h"
#include "DefDetallePalm.h"
#include "Programa.h"
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
constexpr int kVendedores = 3;
constexpr int kComprobantes = 20000;
constexpr int kPruebas = 24;  // of each command
constexpr quint32 kSemilla = 20240315;
const QStringList kDesde{QStringLiteral("--fecha-desde"), QStringLiteral("01/01/2000")};
const QString kClientes = QStringLiteral("CLIENTES.TXT");
const QString kDetalle = QStringLiteral("DETALLE.TXT");
const QString kResultados = QStringLiteral("ClientesHH.txt");

void escribir(const QString& archivo, const QByteArray& bytes)
{
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}
}  // namespace

class TstInterrupciones : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void matarGenerar();
    void matarImportar();

private:
    enum class Comando { Generar, Importar };
    void ensayar(Comando comando);
    // Folders, database and program folder as they were before the first kill.
    void restaurar(const QString& base);
    // What the invariants find wrong now; empty when nothing.
    QStringList archivosIntercambio() const;
    QStringList resultadosPerdidos() const;
    QStringList viejosPerdidos() const;
    QStringList sinFecha() const;
    QString integridad() const;
    QString carpeta(int v) const { return m_plantilla + QStringLiteral("/palm/vdor%1/").arg(v); }
    QString home() const { return m_dir.path() + QStringLiteral("/home/"); }
    QString corrida() const { return m_dir.path() + QStringLiteral("/corrida.db"); }
    QStringList argumentos(Comando comando) const
    {
        return comando == Comando::Generar ? m_programa->argumentos(QStringList{QStringLiteral("generar")} + kDesde)
                                           : m_programa->argumentos({QStringLiteral("importar")});
    }

    QTemporaryDir m_dir;
    QString m_plantilla;
    QString m_base0;  // the demo database
    QString m_base1;  // after the results were imported once: a generation writes fewer vouchers
    QList<QByteArray> m_clientes, m_detalles, m_resultados;  // per seller
    QMap<QString, int> m_lineas;                              // "TC|NUMERO" -> lines in the database
    std::unique_ptr<Programa> m_programa;
};

void TstInterrupciones::initTestCase()
{
    QVERIFY2(QFile::exists(Programa::ejecutable()), qPrintable(Programa::ejecutable() + " is missing"));
    QVERIFY(m_dir.isValid());
    m_plantilla = m_dir.path() + QStringLiteral("/demo");
    const Corrida demo = Programa::demo(m_plantilla, kVendedores, kComprobantes, 11);
    QVERIFY2(demo.estado == 0, qPrintable(demo.err));
    m_base0 = m_dir.path() + QStringLiteral("/base0.db");
    m_base1 = m_dir.path() + QStringLiteral("/base1.db");
    QVERIFY(copiar(m_plantilla + QStringLiteral("/ruvanto.db"), m_base0));
    QVERIFY(QDir().mkpath(home()));

    // The exchange files of a first generation and the handhelds' results of that trip.
    QVERIFY(copiar(m_base0, corrida()));
    m_programa = std::make_unique<Programa>(home(), corrida());
    const Corrida generar = m_programa->comando(QStringList{QStringLiteral("generar")} + kDesde);
    QVERIFY2(generar.estado == 0, qPrintable(generar.err));
    for (int v = 1; v <= kVendedores; ++v) {
        const Corrida palm = m_programa->ejecutar({QStringLiteral("simular-palm"), carpeta(v), QStringLiteral("--entregados"),
                                                   QStringLiteral("70"), QStringLiteral("--semilla"), QString::number(v)});
        QVERIFY2(palm.estado == 0, qPrintable(palm.err));
        m_clientes << Fallas::leer(carpeta(v) + kClientes);
        m_detalles << Fallas::leer(carpeta(v) + kDetalle);
        m_resultados << Fallas::leer(carpeta(v) + kResultados);
        QVERIFY(!Fallas::entregados(m_resultados.last()).isEmpty());
    }
    const Corrida importar = m_programa->comando({QStringLiteral("importar")});
    QVERIFY2(importar.estado == 0, qPrintable(importar.err));
    QVERIFY(copiar(corrida(), m_base1));

    for (const QString& fila : m_programa->consulta(
             QStringLiteral("SELECT Tc || '|' || IdComprobante || '|' || COUNT(*) FROM V_mv_CpteInsumos "
                            "GROUP BY Tc, IdComprobante")))
        m_lineas.insert(fila.section(QLatin1Char('|'), 0, 1), fila.section(QLatin1Char('|'), 2).toInt());
    QVERIFY(!m_lineas.isEmpty());
}

void TstInterrupciones::restaurar(const QString& base)
{
    for (const QString& resto : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(corrida() + resto);
    QVERIFY(copiar(base, corrida()));
    QVERIFY(QDir(home() + QStringLiteral("TESTIGO")).removeRecursively());
    for (int v = 1; v <= kVendedores; ++v) {
        QDir d(carpeta(v));
        for (const QString& f : d.entryList(QDir::Files | QDir::Hidden))
            QVERIFY(d.remove(f));
        escribir(carpeta(v) + kClientes, m_clientes[v - 1]);
        escribir(carpeta(v) + kDetalle, m_detalles[v - 1]);
        escribir(carpeta(v) + kResultados, m_resultados[v - 1]);
    }
}

QStringList TstInterrupciones::archivosIntercambio() const
{
    QStringList mal;
    for (int v = 1; v <= kVendedores; ++v) {
        const QByteArray clientes = Fallas::leer(carpeta(v) + kClientes);
        const QByteArray detalle = Fallas::leer(carpeta(v) + kDetalle);
        if (clientes.size() % ClientePalm::Largo != 0)
            mal << QStringLiteral("vdor%1: CLIENTES.TXT de %2 bytes").arg(v).arg(clientes.size());
        if (detalle.size() % DetallePalm::Largo != 0)
            mal << QStringLiteral("vdor%1: DETALLE.TXT de %2 bytes").arg(v).arg(detalle.size());
        QMap<QString, int> lineas;
        for (qsizetype k = 0; k + DetallePalm::Largo <= detalle.size(); k += DetallePalm::Largo) {
            const QByteArray r = detalle.mid(k, DetallePalm::Largo);
            ++lineas[QString::fromLatin1(r.left(4)).trimmed() + QLatin1Char('|')
                     + QString::fromLatin1(r.mid(4, 13)).trimmed()];
        }
        for (qsizetype k = 0; k + ClientePalm::Largo <= clientes.size(); k += ClientePalm::Largo) {
            const Def_ClientePalm r = Def_ClientePalm::desde(clientes.mid(k, ClientePalm::Largo));
            const QString clave = r.Tc.trimmed() + QLatin1Char('|') + r.IdComprobante.trimmed();
            if (lineas.value(clave) != m_lineas.value(clave))
                mal << QStringLiteral("vdor%1: %2 con %3 de sus %4 líneas en DETALLE.TXT")
                           .arg(v)
                           .arg(clave)
                           .arg(lineas.value(clave))
                           .arg(m_lineas.value(clave));
        }
    }
    return mal;
}

QStringList TstInterrupciones::resultadosPerdidos() const
{
    QStringList perdidos;
    for (int v = 1; v <= kVendedores; ++v) {
        const QByteArray& r = m_resultados[v - 1];
        // A kill while the import had it taken aside leaves it under its taken name, for the next import.
        if (Fallas::leer(carpeta(v) + kResultados) != r && Fallas::leer(carpeta(v) + QStringLiteral(".ClientesHH.txt.leyendo")) != r
            && Fallas::copiasIguales(home(), kResultados, r).isEmpty())
            perdidos << QStringLiteral("vdor%1/ClientesHH.txt").arg(v);
    }
    return perdidos;
}

QStringList TstInterrupciones::viejosPerdidos() const
{
    QStringList perdidos;
    for (int v = 1; v <= kVendedores; ++v) {
        for (const auto& [nombre, bytes] :
             {std::pair{kClientes, m_clientes[v - 1]}, std::pair{kDetalle, m_detalles[v - 1]}}) {
            if (Fallas::leer(carpeta(v) + nombre) != bytes && Fallas::copiasIguales(home(), nombre, bytes).isEmpty())
                perdidos << QStringLiteral("vdor%1/%2").arg(v).arg(nombre);
        }
    }
    return perdidos;
}

QStringList TstInterrupciones::sinFecha() const
{
    QStringList entregados;
    for (const QByteArray& r : m_resultados)
        entregados += Fallas::entregados(r);
    const QStringList pendientes = m_programa->consulta(
        QStringLiteral("SELECT Tc || '|' || IdComprobante FROM V_MV_CPTE WHERE FechaEntrega IS NULL"));
    const QSet<QString> sinFecha(pendientes.cbegin(), pendientes.cend());
    QStringList faltan;
    for (const QString& c : std::as_const(entregados)) {
        if (sinFecha.contains(c))
            faltan << c;
    }
    return faltan;
}

QString TstInterrupciones::integridad() const
{
    return m_programa->consulta(QStringLiteral("PRAGMA integrity_check")).join(QLatin1Char(' '));
}

void TstInterrupciones::ensayar(Comando comando)
{
    const QString base = comando == Comando::Generar ? m_base1 : m_base0;
    const QString nombre = comando == Comando::Generar ? QStringLiteral("generar") : QStringLiteral("importar");

    // A first run, not killed, measures how long one takes here.
    restaurar(base);
    if (QTest::currentTestFailed())
        return;
    QElapsedTimer reloj;
    reloj.start();
    const Corrida entera = m_programa->ejecutar(argumentos(comando));
    const qint64 duracion = reloj.elapsed();
    QVERIFY2(entera.estado == 0, qPrintable(entera.err));

    QRandomGenerator azar(kSemilla + quint32(comando));
    QStringList fallos;
    int aMitad = 0;
    int perdidos = 0;
    for (int prueba = 1; prueba <= kPruebas; ++prueba) {
        restaurar(base);
        if (QTest::currentTestFailed())
            return;
        // Moments from the start to a little past the measured end.
        const int espera = int(azar.bounded(qint64(duracion * 12 / 10 + 1)));
        QProcess p;
        m_programa->preparar(p, argumentos(comando));
        p.start();
        QVERIFY(p.waitForStarted());
        if (!p.waitForFinished(espera)) {
            p.kill();
            QVERIFY(p.waitForFinished());
            ++aMitad;
        }
        const QString donde = QStringLiteral("%1, prueba %2 (muerto a los %3 ms): ").arg(nombre).arg(prueba).arg(espera);

        QStringList perdido = resultadosPerdidos() + viejosPerdidos();
        QStringList mal = archivosIntercambio();
        const Corrida otra = m_programa->comando({QStringLiteral("importar")});
        if (otra.estado != 0)
            mal << QStringLiteral("la importación siguiente terminó con %1: %2").arg(otra.estado).arg(otra.err);
        perdido += sinFecha() + resultadosPerdidos();
        mal += archivosIntercambio();
        const QString integridadAhora = integridad();
        if (integridadAhora != QLatin1String("ok"))
            mal << QStringLiteral("integrity_check: ") + integridadAhora;
        perdidos += perdido.size();
        for (const QString& f : std::as_const(perdido))
            fallos << donde + QStringLiteral("perdido ") + f;
        for (const QString& f : std::as_const(mal))
            fallos << donde + f;
    }
    qInfo("%s: %d trials over a run of %lld ms, %d kills landed mid-run, %d faults found, data lost: %d",
          qPrintable(nombre), kPruebas, duracion, aMitad, int(fallos.size()), perdidos);
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.mid(0, 20).join(QLatin1Char('\n'))));
    // Kills at moments spread over the measured run: most of them land before it ends.
    QVERIFY2(aMitad > 0, "no kill landed while the command ran");
}

void TstInterrupciones::matarGenerar()
{
    ensayar(Comando::Generar);
}

void TstInterrupciones::matarImportar()
{
    ensayar(Comando::Importar);
}

QTEST_GUILESS_MAIN(TstInterrupciones)
#include "tst_interrupciones.moc"
