// The start-up, database and utility libraries linked without their window libraries,
// as a program without windows uses them, under a console application.
#include "BaseDePrueba.h"
#include "DB_Dll.h"
#include "ModGlobal.h"
#include "Progreso.h"
#include "Prompts.h"
#include "TempFolder.h"
#include "Utiles.h"
#include <QFile>
#include <QTest>
#include <memory>

class TstNucleoSinVentanas : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void inicioPorLineaDeComandos();
    void sinServidorNoHayDialogoDeAcceso();
    void cuadrosEnModoGuiSeContestanComoEnLote();
    void progresoSinVentana();
    void restablecerDevuelveElValor();
    // Last: what the runs above loaded.
    void ningunaBibliotecaDeVentanasCargada();

private:
    std::unique_ptr<TempFolder> m_tmp;
    std::unique_ptr<BaseDePrueba> m_base;
};

void TstNucleoSinVentanas::init()
{
    // Each test gets a fresh folder and SQLite file holding two configuration keys and the user
    // 'u', which the start-up test reads back.
    m_tmp = std::make_unique<TempFolder>();
    m_base = std::make_unique<BaseDePrueba>(m_tmp->file(QStringLiteral("ventas.db")));
    m_base->clave(QStringLiteral("CantidadDecimales"), QStringLiteral("2"));
    m_base->clave(QStringLiteral("NOMBRE"), QStringLiteral("Distribuidora Sur"));
    m_base->ejecutar(QStringLiteral("INSERT INTO ta_usuarios VALUES ('u', 1)"));
    // The default mode, the one a GUI run has: without the window library it must not block.
    Prompts::setMode(Prompts::Mode::Gui);
    // Later checks count the prompt log, so it is emptied before each test.
    Prompts::clearAll();
}

void TstNucleoSinVentanas::cleanup()
{
    // Undoes the global state that start-up and the tests leave behind: progress, the cancel hook,
    // the shared database object, the configuration globals and the session id.
    Progreso::CerrarProgreso();
    Progreso::setCancelHook(nullptr);
    DB_Dll::release();
    ModGlobal::gTablaConfiguracion.clear();
    ModGlobal::CantidadDecimales.clear();
    ModGlobal::gIdSesion = 0;
    Prompts::clearAll();
    // The database is dropped before the folder it lives in.
    m_base.reset();
    m_tmp.reset();
}

void TstNucleoSinVentanas::inicioPorLineaDeComandos()
{
    // The line names sqlite as server and the seeded file as database; a true result means the
    // checks below can expect an open database and loaded configuration.
    QVERIFY(ModGlobal::IniciarSistema(
        QStringLiteral("@Server=sqlite; @DbName=%1; @Usuario=u; @Password=p;").arg(m_base->path())));
    DB_Dll& db = DB_Dll::instance();
    QVERIFY(db.gOpenFlag);
    QCOMPARE(ModGlobal::CantidadDecimales, QStringLiteral("2"));
    QCOMPARE(ModGlobal::Cfg(QStringLiteral("NOMBRE")), QStringLiteral("Distribuidora Sur"));
    QString sql = QStringLiteral("UPDATE ta_usuarios SET Administrador = 0");
    long filas = 0;
    // The update runs through the program's connection and reports one affected row; reading the
    // file directly then confirms the write reached it.
    db.EjecutaConsultaSQL(sql, filas);
    QCOMPARE(filas, 1L);
    QCOMPARE(m_base->filas(QStringLiteral("SELECT Administrador FROM ta_usuarios")), QStringList{QStringLiteral("0")});
    // The report engine is a window part: no definitions were installed.
    QVERIFY(!QFile::exists(m_tmp->file(QStringLiteral("QUVA_01.rpt"))));
    // With session 7 holding an access row with no exit time, shutting down must release the
    // database object and fill in that row's EGRESO.
    ModGlobal::gIdSesion = 7;
    m_base->ejecutar(QStringLiteral("INSERT INTO CONTROL_ACCESO VALUES (7, NULL)"));
    ModGlobal::FinalizarSistema();
    QVERIFY(!DB_Dll::exists());
    QCOMPARE(m_base->filas(QStringLiteral("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE EGRESO IS NULL")),
             QStringList{QStringLiteral("0")});
    // No prompt was shown during the whole start-up and shutdown.
    QVERIFY(Prompts::log().isEmpty());
}

void TstNucleoSinVentanas::sinServidorNoHayDialogoDeAcceso()
{
    // An empty command line names no server, so start-up fails without opening the database and
    // without setting the login dialog flag.
    QVERIFY(!ModGlobal::IniciarSistema(QString()));
    QVERIFY(!DB_Dll::instance().gOpenFlag);
    QVERIFY(!DB_Dll::instance().dialogoAcceso);
}

void TstNucleoSinVentanas::cuadrosEnModoGuiSeContestanComoEnLote()
{
    // Without the window library, a YesNo box answers No, AbortRetryIgnore answers Abort, and
    // InputBox returns its default, all without blocking.
    QCOMPARE(Prompts::MsgBox(QStringLiteral("¿Continuar?"), Vb::YesNo | Vb::Question), int(Vb::No));
    QCOMPARE(Prompts::MsgBox(QStringLiteral("Falla"), Vb::AbortRetryIgnore), int(Vb::Abort));
    QCOMPARE(Prompts::InputBox(QStringLiteral("Fecha"), QString(), QStringLiteral("01/02/2024")),
             QStringLiteral("01/02/2024"));
    // Each prompt is logged in order with its text and its answer, or with its reply for an input
    // box.
    const QList<Prompts::Shown> log = Prompts::log();
    QCOMPARE(log.size(), 3);
    QCOMPARE(log.at(0).text, QStringLiteral("¿Continuar?"));
    QCOMPARE(log.at(0).answer, int(Vb::No));
    QCOMPARE(log.at(2).reply, QStringLiteral("01/02/2024"));
}

void TstNucleoSinVentanas::progresoSinVentana()
{
    // The hook returns true for step 3, so only the third advance reports cancellation and sets
    // cancel.
    Progreso::setCancelHook([](int paso) { return paso == 3; });
    Progreso::MostrarProgreso(QStringLiteral("Procesando"), true);
    QVERIFY(Progreso::Transcurrido() >= 0);
    bool cancel = false;
    QVERIFY(!Progreso::AvanzarProgreso(cancel, QStringLiteral("1")));
    QVERIFY(!Progreso::AvanzarProgreso(cancel, QStringLiteral("2")));
    QVERIFY(Progreso::AvanzarProgreso(cancel, QStringLiteral("3")));
    QVERIFY(cancel);
    Progreso::CerrarProgreso();
    // Once progress is closed, elapsed time reads -1.
    QCOMPARE(Progreso::Transcurrido(), -1);
}

void TstNucleoSinVentanas::restablecerDevuelveElValor()
{
    QCOMPARE(Utiles::Restablecer(5, QStringLiteral("x")), QVariant(QStringLiteral("x")));
}

void TstNucleoSinVentanas::ningunaBibliotecaDeVentanasCargada()
{
    // This reads the Linux process map. Finding Core and Sql proves the map was read, which gives
    // weight to the absence of Widgets, Gui and PrintSupport.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QString cargadas = QString::fromUtf8(maps.readAll());
    QVERIFY2(cargadas.contains(QStringLiteral("libQt6Core")), "the map of the process was not read");
    QVERIFY2(cargadas.contains(QStringLiteral("libQt6Sql")), "the map of the process was not read");
    QVERIFY(!cargadas.contains(QStringLiteral("libQt6Widgets")));
    QVERIFY(!cargadas.contains(QStringLiteral("libQt6Gui")));
    QVERIFY(!cargadas.contains(QStringLiteral("libQt6PrintSupport")));
}

QTEST_GUILESS_MAIN(TstNucleoSinVentanas)
#include "tst_nucleosinventanas.moc"
