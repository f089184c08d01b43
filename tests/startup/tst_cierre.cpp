/*
 * Tests ModGlobal's shutdown steps against a SQLite file opened through the DB_Dll singleton:
 * recording the current session's exit in CONTROL_ACCESO, ending the whole system, and the toolbar
 * style and window icon that AsignarIcono sets. init creates a fresh temporary folder and scripted
 * prompts and fixes the clock. cleanup releases the connection and resets the session id, toolbar
 * flag and clock, so no state passes to the next test. Tests that touch the database call
 * abrirBase first.
 */
#include "BaseDePrueba.h"
#include "DB_Dll.h"
#include "ModGlobal.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "UtilBrix.h"
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <memory>

namespace {
// The exit is written to the minute, so the 41 seconds never appear in the stored text "07/10/05
// 14:05".
QDateTime momentoFijo() { return QDateTime(QDate(2005, 10, 7), QTime(14, 5, 41)); }
}  // namespace

// The multiple-document frame of the suite: its toolbars are its own business.
class FRMMDI : public QWidget {
    Q_OBJECT
};

class TstCierre : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void registrarEgreso_data();
    void registrarEgreso();
    void finalizarSistemaCierraLaConexion();
    void asignarIconoBarras();
    void asignarIconoNoTocaLaVentanaMdi();
    void asignarIconoDesdeArchivo();
    void asignarIconoPropio();

private:
    void abrirBase();

    // Created in init and reset in cleanup in reverse order, so the database object goes before
    // the folder that holds its file.
    std::unique_ptr<TempFolder> m_tmp;
    std::unique_ptr<BaseDePrueba> m_base;
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

void TstCierre::init()
{
    m_tmp = std::make_unique<TempFolder>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    ModGlobal::ahora = &momentoFijo;
}

void TstCierre::cleanup()
{
    // Releasing the connection first closes the SQLite file before the temporary folder is
    // deleted.
    DB_Dll::release();
    ModGlobal::ahora = &QDateTime::currentDateTime;
    ModGlobal::gIdSesion = 0;
    ModGlobal::gFlatToolbars = 0;
    m_prompts.reset();
    m_base.reset();
    m_tmp.reset();
}

// Opens the file through the same connection string the program uses; gRegistrarSentencias makes
// DB_Dll keep each statement sent, which registrarEgreso compares.
void TstCierre::abrirBase()
{
    m_base = std::make_unique<BaseDePrueba>(m_tmp->file(QStringLiteral("ventas.db")));
    DB_Dll& db = DB_Dll::instance();
    db.OpenServerADODB(false, 3, m_base->cadena(), false);
    QVERIFY(db.gCnn && db.gCnn->state() == 1);
    db.gRegistrarSentencias = true;
}

// The table has three rows: ID 0 open, ID 0 closed earlier, and ID 7 open. Only the open row of
// the current session gets the exit; the earlier closed row keeps its old time. Expected rows read
// "ID|EGRESO", with "<null>" for an empty column.
void TstCierre::registrarEgreso_data()
{
    QTest::addColumn<int>("sesion");
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QStringList>("filas");
    QTest::newRow("session 0")
        << 0 << "UPDATE CONTROL_ACCESO  SET EGRESO = '07/10/05 14:05' WHERE EGRESO IS NULL AND  ID = 0"
        << QStringList{"0|07/10/05 14:05", "0|01/01/05 08:00", "7|<null>"};
    QTest::newRow("session 7")
        << 7 << "UPDATE CONTROL_ACCESO  SET EGRESO = '07/10/05 14:05' WHERE EGRESO IS NULL AND  ID = 7"
        << QStringList{"0|<null>", "0|01/01/05 08:00", "7|07/10/05 14:05"};
}

void TstCierre::registrarEgreso()
{
    QFETCH(int, sesion);
    QFETCH(QString, sentencia);
    QFETCH(QStringList, filas);
    abrirBase();
    m_base->ejecutar(QStringLiteral("INSERT INTO CONTROL_ACCESO VALUES (0, NULL), (0, '01/01/05 08:00'), (7, NULL)"));
    ModGlobal::gIdSesion = sesion;
    ModGlobal::RegistrarEgreso();
    QCOMPARE(DB_Dll::instance().gSentencias, QStringList{sentencia});
    QCOMPARE(m_base->filas(QStringLiteral("SELECT ID, EGRESO FROM CONTROL_ACCESO ORDER BY rowid")), filas);
    // Recording the exit must run without asking the user anything.
    QCOMPARE(m_prompts->count(), 0);
}

void TstCierre::finalizarSistemaCierraLaConexion()
{
    abrirBase();
    m_base->ejecutar(QStringLiteral("INSERT INTO CONTROL_ACCESO VALUES (0, NULL)"));
    // FinalizarSistema writes the exit and then destroys the DB_Dll instance, which is why
    // exists() is false afterwards.
    ModGlobal::FinalizarSistema();
    QVERIFY(!DB_Dll::exists());
    QCOMPARE(m_base->filas(QStringLiteral("SELECT EGRESO FROM CONTROL_ACCESO")), QStringList{"07/10/05 14:05"});
}

// With gFlatToolbars at 0, the bars named UtilBrix1 and TBarRep1 get style 0 while a bar of any
// other name stays at 1.0.
void TstCierre::asignarIconoBarras()
{
    QWidget ventana;
    auto* principal = new UtilBrix(&ventana);
    principal->setObjectName(QStringLiteral("UtilBrix1"));
    auto* reportes = new UtilBrix(&ventana);
    reportes->setObjectName(QStringLiteral("TBarRep1"));
    auto* otra = new UtilBrix(&ventana);
    otra->setObjectName(QStringLiteral("OtraBarra"));
    ModGlobal::gFlatToolbars = 0;
    ModGlobal::AsignarIcono(&ventana);
    QCOMPARE(principal->StyleBar(), 0.0);
    QCOMPARE(reportes->StyleBar(), 0.0);
    QCOMPARE(otra->StyleBar(), 1.0);
}

// The same bar name under a FRMMDI window keeps 1.0: AsignarIcono leaves bars of that window class
// untouched.
void TstCierre::asignarIconoNoTocaLaVentanaMdi()
{
    FRMMDI ventana;
    auto* barra = new UtilBrix(&ventana);
    barra->setObjectName(QStringLiteral("UtilBrix1"));
    ModGlobal::gFlatToolbars = 0;
    ModGlobal::AsignarIcono(&ventana);
    QCOMPARE(barra->StyleBar(), 1.0);
}

void TstCierre::asignarIconoDesdeArchivo()
{
    // Without the named resource the icon comes from "brixon.ico" in the current folder.
    QFile ini(m_tmp->file(QStringLiteral("CN000pr.INI")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Iconos]\r\nIconoDelSistema=ICONOQUENOESTA\r\n");
    ini.close();
    const QString antes = QDir::currentPath();
    QDir::setCurrent(m_tmp->path());
    QWidget sinArchivo;
    ModGlobal::AsignarIcono(&sinArchivo);
    const bool iconoSinArchivo = !sinArchivo.windowIcon().isNull();
    QImage imagen(16, 16, QImage::Format_ARGB32);
    imagen.fill(Qt::red);
    // ICO is tried first, and PNG is the fallback when no ICO image writer is available; either
    // way the file is named brixon.ico.
    const bool guardada = imagen.save(QStringLiteral("brixon.ico"), "ICO") || imagen.save(QStringLiteral("brixon.ico"), "PNG");
    QWidget conArchivo;
    ModGlobal::AsignarIcono(&conArchivo);
    // The current folder is restored before any check, so a failing QVERIFY cannot leave the
    // process in the deleted temporary folder.
    QDir::setCurrent(antes);
    QVERIFY(guardada);
    QVERIFY(!iconoSinArchivo);
    QVERIFY(!conArchivo.windowIcon().isNull());
}

void TstCierre::asignarIconoPropio()
{
    // No INI file and no "brixon.ico": the program's own icon "ICONBRIXON".
    const QString antes = QDir::currentPath();
    QDir::setCurrent(m_tmp->path());
    QWidget ventana;
    ModGlobal::AsignarIcono(&ventana);
    QDir::setCurrent(antes);
    QVERIFY(!QFile::exists(m_tmp->file(QStringLiteral("CN000pr.INI"))));
    QVERIFY(!ventana.windowIcon().isNull());
    const QImage propio = QIcon(QStringLiteral(":/ICONBRIXON")).pixmap(32).toImage();
    QVERIFY(!propio.isNull());
    // The window icon must match the ":/ICONBRIXON" resource pixel for pixel at 32 pixels.
    QCOMPARE(ventana.windowIcon().pixmap(32).toImage(), propio);
}

// Uses a full application because these tests create widgets and icons.
QTEST_MAIN(TstCierre)
#include "tst_cierre.moc"
