// The watch of the exchange folders with a real file-system watcher on temporary folders
// and the real import on a small SQLite database.
#include "DefClientePalm.h"
#include "IntercambioPrueba.h"
#include "ScriptedPrompts.h"
#include "SenalesFin.h"
#include "Vigilante.h"
#include <QSignalSpy>
#include <QtTest>
#include <csignal>
#include <unistd.h>

namespace {
// The handheld's record for voucher n of the fixture, delivered.
QByteArray registro(int n)
{
    Def_ClientePalm reg;
    reg.Cuenta = "C001";
    reg.Tc = "FA";
    reg.IdComprobante = QStringLiteral("0001-%1").arg(n, 8, 10, QLatin1Char('0'));
    reg.Estado = "E";
    reg.FechaEntrega = "16/03/2024";
    reg.HoraEntrega = "09:15";
    return reg.bytes();
}

void agregar(const QString& archivo, const QByteArray& bytes)
{
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::Append));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Rescans far apart: what a test sees comes from the watcher's notices.
Vigilante::Ajustes ajustes(int intervalo = 600000)
{
    Vigilante::Ajustes a;
    a.intervalo = intervalo;
    a.quietud = 300;
    a.pausaInicial = 50;
    a.pausaMaxima = 150;
    a.reintentoInicial = 100;
    a.reintentoMaximo = 400;
    return a;
}

constexpr int Plazo = 20000;  // ms a test waits for what must happen
}  // namespace

class TstVigilante : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void archivoEscritoEnTresPartesSeLeeUnaVez();
    void dosVendedoresALaVez();
    void archivoConErrorSeReintentaConPausaCreciente();
    void escritorQueSeDetieneEsEsperado();
    void enlaceRotoSeAvisa();
    void conexionPerdidaSeReintentaConPausaCreciente();
    void senalDuranteLaLecturaTerminaDespuesDeElla();

private:
    QString vendedor(const QString& codigo);
    QList<Vendedores::Vendedor> m_vendedores;
    std::unique_ptr<IntercambioPrueba> m_base;
};

void TstVigilante::init()
{
    m_base = std::make_unique<IntercambioPrueba>();
    m_vendedores.clear();
    for (int n = 1; n <= 4; ++n)
        m_base->comprobante({n, "FA", QStringLiteral("0001-%1").arg(n, 8, 10, QLatin1Char('0')), "2004-03-01", "C001",
                             "Juan", "Calle 1", "Pueblo", "   1"});
    m_base->conectar();
}

void TstVigilante::cleanup()
{
    m_base.reset();
}

// A seller with an exchange folder of its own; returns its results file.
QString TstVigilante::vendedor(const QString& codigo)
{
    const QString carpeta = m_base->tmp().makeFolder("vdor" + codigo.trimmed());
    m_base->vendedor(codigo, "Vendedor " + codigo.trimmed(), carpeta);
    m_vendedores.append({codigo, QString(), carpeta});
    return carpeta + "ClientesHH.txt";
}

void TstVigilante::archivoEscritoEnTresPartesSeLeeUnaVez()
{
    ScriptedPrompts prompts;
    const QString archivo = vendedor("   1");
    agregar(archivo, registro(1));
    Vigilante v(ajustes());
    // The next part arrives right after each time the file is measured, before the second
    // look: the file is never found whole until the last part is in.
    int medidas = 0;
    connect(&v, &Vigilante::midiendo, this, [&] {
        if (++medidas <= 2)
            agregar(archivo, registro(medidas + 1));
    });
    QSignalSpy importados(&v, &Vigilante::importado);
    v.iniciar(m_vendedores);
    QTRY_COMPARE_WITH_TIMEOUT(importados.count(), 1, Plazo);
    const auto r = importados.first().at(1).value<Novedades::Resumen>();
    QCOMPARE(r.registros, 3L);
    QCOMPARE(r.fechados, 3L);
    QVERIFY(importados.first().at(2).toBool());
    QVERIFY(!QFile::exists(archivo));
    QCOMPARE(m_base->testigos().size(), 1);
    QCOMPARE(m_base->valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE FechaEntrega IS NOT NULL"), QStringLiteral("3"));
    QTest::qWait(3 * ajustes().quietud);
    QCOMPARE(importados.count(), 1);
}

void TstVigilante::dosVendedoresALaVez()
{
    ScriptedPrompts prompts;
    const QString uno = vendedor("   1");
    const QString dos = vendedor("   2");
    Vigilante v(ajustes());
    QSignalSpy importados(&v, &Vigilante::importado);
    v.iniciar(m_vendedores);
    agregar(uno, registro(1));
    agregar(dos, registro(2));
    QTRY_COMPARE_WITH_TIMEOUT(importados.count(), 2, Plazo);
    QStringList vendedores{importados.at(0).at(0).toString(), importados.at(1).at(0).toString()};
    vendedores.sort();
    QCOMPARE(vendedores, (QStringList{"   1", "   2"}));
    QVERIFY(!QFile::exists(uno) && !QFile::exists(dos));
    QCOMPARE(m_base->testigos().size(), 2);
    QCOMPARE(m_base->valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE FechaEntrega IS NOT NULL"), QStringLiteral("2"));
}

void TstVigilante::archivoConErrorSeReintentaConPausaCreciente()
{
    ScriptedPrompts prompts;
    Prompts::setResponder([](const Prompts::Shown&) { return Vb::OK; });
    const QString archivo = vendedor("   1");
    // No record has the handheld's form: reported, and the file stays.
    agregar(archivo, QByteArray(ClientePalm::Largo, 'X'));
    Vigilante v(ajustes());
    QSignalSpy importados(&v, &Vigilante::importado);
    QSignalSpy reintentos(&v, &Vigilante::reintentoEn);
    v.iniciar(m_vendedores);
    // Unchanged, it is tried again, each time after a longer pause, up to the cap.
    QTRY_VERIFY_WITH_TIMEOUT(reintentos.count() >= 4, Plazo);
    QVERIFY(!importados.first().at(2).toBool());
    QVERIFY(QFile::exists(archivo));
    QList<int> ms;
    for (int k = 0; k < 4; ++k)
        ms << reintentos.at(k).at(1).toInt();
    QCOMPARE(ms, (QList<int>{100, 200, 400, 400}));

    // Once it can be read, the next try reads it.
    QFile::remove(archivo);
    agregar(archivo, registro(1));
    QTRY_VERIFY_WITH_TIMEOUT(importados.last().at(2).toBool(), Plazo);
    QVERIFY(!QFile::exists(archivo));
    QCOMPARE(m_base->valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE FechaEntrega IS NOT NULL"), QStringLiteral("1"));
}

// A writer that stops mid-record, longer than the quiet time: the file is waited for (and
// said once), never read in part; once its rest arrives it is read whole. One that stops
// after whole records, for less than the quiet time, is not taken either.
void TstVigilante::escritorQueSeDetieneEsEsperado()
{
    ScriptedPrompts prompts;
    const QString archivo = vendedor("   1");
    Vigilante::Ajustes a = ajustes();
    a.quietud = 400;
    Vigilante v(a);
    QSignalSpy importados(&v, &Vigilante::importado);
    QSignalSpy noLeidos(&v, &Vigilante::noLeido);
    v.iniciar(m_vendedores);
    const QByteArray todo = registro(1) + registro(2) + registro(3);
    agregar(archivo, todo.left(ClientePalm::Largo + 60));  // mid-record
    QTest::qWait(5 * a.quietud);
    QCOMPARE(importados.count(), 0);
    QCOMPARE(noLeidos.count(), 1);
    QVERIFY(noLeidos.first().at(1).toString().contains(QStringLiteral("se está escribiendo todavía")));
    agregar(archivo, todo.mid(ClientePalm::Largo + 60, ClientePalm::Largo - 60));  // a whole record now
    QTest::qWait(a.quietud / 4);
    agregar(archivo, todo.mid(2 * ClientePalm::Largo));  // its rest, within the quiet time
    QTRY_COMPARE_WITH_TIMEOUT(importados.count(), 1, Plazo);
    QCOMPARE(importados.first().at(1).value<Novedades::Resumen>().registros, 3L);
    QCOMPARE(m_base->valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE FechaEntrega IS NOT NULL"), QStringLiteral("3"));
    QVERIFY(!QFile::exists(archivo));
}

// A "ClientesHH.txt" that is a broken link is said once, not passed over in silence.
void TstVigilante::enlaceRotoSeAvisa()
{
    ScriptedPrompts prompts;
    const QString archivo = vendedor("   1");
    QVERIFY(QFile::link(archivo + ".no-existe", archivo));
    Vigilante v(ajustes(200));
    QSignalSpy noLeidos(&v, &Vigilante::noLeido);
    QSignalSpy importados(&v, &Vigilante::importado);
    v.iniciar(m_vendedores);
    QTRY_COMPARE_WITH_TIMEOUT(noLeidos.count(), 1, Plazo);
    QVERIFY2(noLeidos.first().at(1).toString().contains(QStringLiteral("enlace")), qPrintable(noLeidos.first().at(1).toString()));
    QTest::qWait(5 * 200);
    QCOMPARE(noLeidos.count(), 1);
    QCOMPARE(importados.count(), 0);
}

void TstVigilante::conexionPerdidaSeReintentaConPausaCreciente()
{
    ScriptedPrompts prompts;
    const QString archivo = vendedor("   1");
    agregar(archivo, registro(1));
    Vigilante v(ajustes());
    int intentos = 0;
    v.conexionLista = [&] { return ++intentos > 4; };
    QSignalSpy pausas(&v, &Vigilante::sinConexion);
    QSignalSpy importados(&v, &Vigilante::importado);
    v.iniciar(m_vendedores);
    QTRY_COMPARE_WITH_TIMEOUT(importados.count(), 1, Plazo);
    QList<int> ms;
    for (const auto& p : pausas)
        ms << p.at(0).toInt();
    QCOMPARE(ms, (QList<int>{50, 100, 150, 150}));
    QVERIFY(!QFile::exists(archivo));
}

void TstVigilante::senalDuranteLaLecturaTerminaDespuesDeElla()
{
    ScriptedPrompts prompts;
    const QString uno = vendedor("   1");
    const QString dos = vendedor("   2");
    agregar(uno, registro(1));
    agregar(dos, registro(2));
    SenalesFin senales;
    Vigilante v(ajustes());
    v.finPedido = &SenalesFin::pedido;
    connect(&senales, &SenalesFin::recibida, &v, &Vigilante::detener);
    v.importar = [](const QString& vendedor) {
        ::kill(::getpid(), SIGTERM);
        return Novedades().CargarNovedades({vendedor});
    };
    QSignalSpy importados(&v, &Vigilante::importado);
    QSignalSpy terminado(&v, &Vigilante::terminado);
    v.iniciar(m_vendedores);
    QTRY_COMPARE_WITH_TIMEOUT(terminado.count(), 1, Plazo);
    // The import under way ran to its end; the other file waits in its folder.
    QCOMPARE(importados.count(), 1);
    QVERIFY(importados.first().at(2).toBool());
    QCOMPARE(QFile::exists(uno) + QFile::exists(dos), 1);
    QCOMPARE(m_base->testigos().size(), 1);
    QCOMPARE(m_base->valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE FechaEntrega IS NOT NULL"), QStringLiteral("1"));
    QTest::qWait(3 * ajustes().quietud);
    QCOMPARE(importados.count(), 1);
}

QTEST_GUILESS_MAIN(TstVigilante)
#include "tst_vigilante.moc"
