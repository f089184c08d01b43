/*
 * Exercises ModGlobal's configuration-table helpers against a new database file per test. Cfg
 * reads a value and its aux value by key, GrabaDfg inserts or updates a key, and
 * LeerParametrosGenerales loads two settings into globals. init builds a temporary folder, a
 * seeded database and scripted prompts, opens the shared DB_Dll connection on that file and turns
 * on statement recording, so tests can compare the exact SQL sent. cleanup releases the connection
 * before the database and folder are destroyed, and resets the ModGlobal settings the tests change
 * so nothing carries over between cases. The prompt counts confirm that the successful paths raise
 * no dialogue.
 */
#include "BaseDePrueba.h"
#include "DB_Dll.h"
#include "ModGlobal.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include <QTest>
#include <memory>

class TstConfiguracion : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cfgLee_data();
    void cfgLee();
    void cfgTablaEnBlanco();
    void cfgSentencia_data();
    void cfgSentencia();
    void cfgFallidoDevuelveTextoVacio();
    void grabaClaveNueva();
    void grabaClaveExistente();
    void grabaValorNulo();
    void grabaConApostrofos();
    void grabaBuscaConLaClaveSinRecortar();
    void leerParametrosGenerales_data();
    void leerParametrosGenerales();

private:
    // Rebuilt in init and reset in cleanup; the database file lives inside this folder, so cleanup
    // resets the folder after m_base.
    std::unique_ptr<TempFolder> m_tmp;
    std::unique_ptr<BaseDePrueba> m_base;
    // Supplies the answers for any dialogue in order; count() and shown() tell how many were
    // raised and what they said.
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

void TstConfiguracion::init()
{
    m_tmp = std::make_unique<TempFolder>();
    m_base = std::make_unique<BaseDePrueba>(m_tmp->file(QStringLiteral("ventas.db")));
    m_prompts = std::make_unique<ScriptedPrompts>();
    DB_Dll& db = DB_Dll::instance();
    // Opens the shared connection on the test file; the check below stops the test at once if it
    // did not open.
    db.OpenServerADODB(false, 3, m_base->cadena(), false);
    QVERIFY(db.gOpenFlag && db.gCnn && db.gCnn->state() == 1);
    // Makes DB_Dll keep the statements it runs; cfgSentencia and cfgTablaEnBlanco read them back
    // from gSentencias.
    db.gRegistrarSentencias = true;
    // Lower-case name; cfgSentencia shows it reaches the SQL as written for ordinary keys, while
    // the bracketed date keys use TA_CONFIGURACION.
    ModGlobal::gTablaConfiguracion = QStringLiteral("ta_configuracion");
}

void TstConfiguracion::cleanup()
{
    // The connection is released first, while the database file and the folder it opened still
    // exist.
    DB_Dll::release();
    m_prompts.reset();
    m_base.reset();
    m_tmp.reset();
    ModGlobal::gTablaConfiguracion.clear();
    ModGlobal::CantidadDecimales.clear();
    ModGlobal::UsaFacturaProforma = false;
}

// Each row gives the key passed to Cfg, the expected result and the expected aux value. Lookup
// ignores letter case and blanks around the key, the value comes back untrimmed, and a null column
// comes back as empty text.
void TstConfiguracion::cfgLee_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("aux");
    QTest::newRow("stored") << "NOMBRE" << "Distribuidora Sur" << "aux";
    QTest::newRow("any letter case") << "nombre" << "Distribuidora Sur" << "aux";
    QTest::newRow("blanks around the key") << "  NOMBRE  " << "Distribuidora Sur" << "aux";
    // A missing key returns one blank rather than empty text, and still overwrites the caller's
    // aux with empty text.
    QTest::newRow("missing key: one blank") << "NO_EXISTE" << " " << "";
    QTest::newRow("null value") << "NULO" << "" << "a2";
    QTest::newRow("null aux") << "SINAUX" << "v" << "";
    QTest::newRow("value kept untrimmed") << "BLANCOS" << " 2 " << "aux";
    QTest::newRow("apostrophe in the key") << "O'BRIEN" << "irlandes" << "aux";
}

void TstConfiguracion::cfgLee()
{
    QFETCH(QString, clave);
    QFETCH(QString, valor);
    QFETCH(QString, aux);
    // Seeds all five keys on every row. Given only key and value, the helper stores aux "aux",
    // group "G" and policy 1, as the second expected row in grabaClaveExistente shows; QVariant()
    // stores a null.
    m_base->clave(QStringLiteral("NOMBRE"), QStringLiteral("Distribuidora Sur"));
    m_base->clave(QStringLiteral("NULO"), QVariant(), QStringLiteral("a2"));
    m_base->clave(QStringLiteral("SINAUX"), QStringLiteral("v"), QVariant());
    m_base->clave(QStringLiteral("BLANCOS"), QStringLiteral(" 2 "));
    m_base->clave(QStringLiteral("O'BRIEN"), QStringLiteral("irlandes"));
    // A non-empty starting value proves that Cfg writes aux on every row, including the missing
    // key.
    QString valorAux = QStringLiteral("previo");
    QCOMPARE(ModGlobal::Cfg(clave, valorAux), valor);
    QCOMPARE(valorAux, aux);
    QCOMPARE(m_prompts->count(), 0);
}

void TstConfiguracion::cfgTablaEnBlanco()
{
    // A blank table name makes Cfg fall back to TA_CONFIGURACION and write that name back into the
    // global; the recorded SELECT keeps the lower-case valoraux spelling.
    m_base->clave(QStringLiteral("NOMBRE"), QStringLiteral("Sur"));
    ModGlobal::gTablaConfiguracion = QStringLiteral("  ");
    QCOMPARE(ModGlobal::Cfg(QStringLiteral("NOMBRE")), QStringLiteral("Sur"));
    QCOMPARE(ModGlobal::gTablaConfiguracion, QStringLiteral("TA_CONFIGURACION"));
    QVERIFY(DB_Dll::instance().gSentencias.contains(
        QStringLiteral("SELECT VALOR, valoraux FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'")));
}

// Only the two bracketed date keys are trimmed, upper-cased and sent with TA_CONFIGURACION and
// VALORAUX in capitals. Every other key, the unbracketed date words included, goes out exactly as
// passed, with each apostrophe doubled.
void TstConfiguracion::cfgSentencia_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("sentencia");
    QTest::newRow("date key in small letters")
        << "[fecha desde]" << "SELECT VALOR, VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = '[FECHA DESDE]'";
    QTest::newRow("other date key with blanks")
        << " [Fecha Hasta] " << "SELECT VALOR, VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = '[FECHA HASTA]'";
    QTest::newRow("date words without brackets")
        << "fecha desde" << "SELECT VALOR, valoraux FROM ta_configuracion WHERE CLAVE = 'fecha desde'";
    QTest::newRow("ordinary key keeps its case")
        << "QUVA_tc" << "SELECT VALOR, valoraux FROM ta_configuracion WHERE CLAVE = 'QUVA_tc'";
    QTest::newRow("apostrophe doubled")
        << "it's" << "SELECT VALOR, valoraux FROM ta_configuracion WHERE CLAVE = 'it''s'";
}

void TstConfiguracion::cfgSentencia()
{
    QFETCH(QString, clave);
    QFETCH(QString, sentencia);
    ModGlobal::Cfg(clave);
    // value(0) is the first recorded statement, the SELECT issued by Cfg; it gives empty text when
    // nothing was recorded.
    QCOMPARE(DB_Dll::instance().gSentencias.value(0), sentencia);
}

void TstConfiguracion::cfgFallidoDevuelveTextoVacio()
{
    // The open fails (abandoned), then reading the closed result fails in Cfg itself,
    // where a retry gives up at once with the empty text.
    ModGlobal::gTablaConfiguracion = QStringLiteral("NO_EXISTE");
    // The first answer goes to the failed open and the second to Cfg's own error; the titles are
    // checked below by position, so the order matters.
    m_prompts->answers({Vb::Abort, Vb::Retry});
    QString valorAux = QStringLiteral("previo");
    QCOMPARE(ModGlobal::Cfg(QStringLiteral("NOMBRE"), valorAux), QString());
    // On failure aux keeps its old value, whereas a missing key empties it.
    QCOMPARE(valorAux, QStringLiteral("previo"));
    QCOMPARE(m_prompts->count(), 2);
    QVERIFY2(m_prompts->shown().at(0).title.contains(QStringLiteral("AbrirRecordset")), qPrintable(m_prompts->shown().at(0).title));
    QVERIFY2(m_prompts->lastTitle().contains(QStringLiteral("Cfg")), qPrintable(m_prompts->lastTitle()));
}

void TstConfiguracion::grabaClaveNueva()
{
    ModGlobal::GrabaDfg(QStringLiteral("  quva_tc "), QStringLiteral(" FA,RE "), QString(), false,
                        QStringLiteral("DATOS"));
    // The lookup SELECT uses the key exactly as given, blanks and case included; it finds no row,
    // so a new one is inserted.
    QCOMPARE(DB_Dll::instance().gSentencias.value(0),
             QStringLiteral("SELECT * FROM ta_configuracion WHERE CLAVE = '  quva_tc '"));
    // Trimmed key in capitals, trimmed value, the table's default for the empty aux value.
    QCOMPARE(m_base->filas(QStringLiteral("SELECT Clave, Valor, ValorAux, Grupo, PoliticaNegocio FROM TA_CONFIGURACION")),
             QStringList{QStringLiteral("QUVA_TC|FA,RE|x|DATOS|0")});
    QString aux;
    // The mixed-case read finds the row stored in capitals, and aux returns the table's default.
    QCOMPARE(ModGlobal::Cfg(QStringLiteral("Quva_Tc"), aux), QStringLiteral("FA,RE"));
    QCOMPARE(aux, QStringLiteral("x"));
    QCOMPARE(m_prompts->count(), 0);
}

// An update replaces the value and sets group DATOS and policy 0 from GrabaDfg's defaults, but
// keeps aux1 because the aux passed is empty. The mixed-case key still finds the stored row,
// unlike the untrimmed key in grabaBuscaConLaClaveSinRecortar, and the other row stays as it was.
void TstConfiguracion::grabaClaveExistente()
{
    m_base->clave(QStringLiteral("QUVA_VDOR_1"), QStringLiteral("/viejo"), QStringLiteral("aux1"),
                  QStringLiteral("OTRO"), true);
    m_base->clave(QStringLiteral("QUVA_VDOR_2"), QStringLiteral("/otro"));
    ModGlobal::GrabaDfg(QStringLiteral("QUVA_Vdor_1"), QStringLiteral("/nuevo"));
    QCOMPARE(m_base->filas(QStringLiteral("SELECT Clave, Valor, ValorAux, Grupo, PoliticaNegocio FROM TA_CONFIGURACION "
                                          "ORDER BY Clave")),
             (QStringList{QStringLiteral("QUVA_VDOR_1|/nuevo|aux1|DATOS|0"), QStringLiteral("QUVA_VDOR_2|/otro|aux|G|1")}));
    // A non-blank aux is trimmed and stored, and the true flag turns policy into 1.
    ModGlobal::GrabaDfg(QStringLiteral("QUVA_VDOR_1"), QStringLiteral("/nuevo"), QStringLiteral(" aux2 "), true,
                        QStringLiteral("DATOS"));
    QCOMPARE(m_base->filas(QStringLiteral("SELECT ValorAux, PoliticaNegocio FROM TA_CONFIGURACION WHERE Clave = 'QUVA_VDOR_1'")),
             QStringList{QStringLiteral("aux2|1")});
    QCOMPARE(m_prompts->count(), 0);
}

void TstConfiguracion::grabaValorNulo()
{
    m_base->clave(QStringLiteral("NOMBRE"), QStringLiteral("Sur"));
    // A null QVariant is stored as NULL, which filas prints as <null>; Cfg then returns empty
    // text.
    ModGlobal::GrabaDfg(QStringLiteral("NOMBRE"), QVariant());
    QCOMPARE(m_base->filas(QStringLiteral("SELECT Valor FROM TA_CONFIGURACION")), QStringList{QStringLiteral("<null>")});
    QCOMPARE(ModGlobal::Cfg(QStringLiteral("NOMBRE")), QString());
}

void TstConfiguracion::grabaConApostrofos()
{
    // The second key is built to look like an extra SQL condition; it must be stored as literal
    // text and leave the O'BRIEN row unchanged.
    ModGlobal::GrabaDfg(QStringLiteral("O'Brien"), QStringLiteral("it's"));
    ModGlobal::GrabaDfg(QStringLiteral("x' OR '1'='1"), QStringLiteral("no toca otras"));
    QCOMPARE(m_base->filas(QStringLiteral("SELECT Clave, Valor FROM TA_CONFIGURACION ORDER BY Clave")),
             (QStringList{QStringLiteral("O'BRIEN|it's"), QStringLiteral("X' OR '1'='1|no toca otras")}));
    QCOMPARE(ModGlobal::Cfg(QStringLiteral("o'brien")), QStringLiteral("it's"));
    QCOMPARE(m_prompts->count(), 0);
}

void TstConfiguracion::grabaBuscaConLaClaveSinRecortar()
{
    // The untrimmed key finds no row, so a second row with the same stored key is
    // attempted; the table refuses it and the error dialogue names the routine.
    // A retry runs the save again; the abort that follows leaves the old row alone.
    m_base->clave(QStringLiteral("ABC"), QStringLiteral("viejo"));
    // Retry comes first, so the refused insert runs twice, and Abort then ends it; both dialogues
    // must name GrabaDfg in their title.
    m_prompts->answers({Vb::Retry, Vb::Abort});
    ModGlobal::GrabaDfg(QStringLiteral(" abc "), QStringLiteral("nuevo"));
    QCOMPARE(m_prompts->count(), 2);
    for (const Prompts::Shown& s : m_prompts->shown())
        QVERIFY2(s.title.contains(QStringLiteral("GrabaDfg")), qPrintable(s.title));
    QCOMPARE(m_base->filas(QStringLiteral("SELECT Clave, Valor FROM TA_CONFIGURACION")),
             QStringList{QStringLiteral("ABC|viejo")});
}

// Only an exact SI, in any letter case, turns the proforma flag on; any blank around it turns it
// off. CantidadDecimales is copied untrimmed, and a missing key leaves the single blank that Cfg
// returns.
void TstConfiguracion::leerParametrosGenerales_data()
{
    QTest::addColumn<QVariant>("proforma");
    QTest::addColumn<QVariant>("decimales");
    QTest::addColumn<bool>("usaProforma");
    QTest::addColumn<QString>("cantidadDecimales");
    // An invalid QVariant marks a key that is left out of the table.
    const QVariant falta;
    QTest::newRow("SI") << QVariant("SI") << QVariant("2") << true << "2";
    QTest::newRow("si") << QVariant("si") << QVariant("3") << true << "3";
    QTest::newRow("Si") << QVariant("Si") << QVariant(" 4 ") << true << " 4 ";
    QTest::newRow("leading blank") << QVariant(" SI") << QVariant("2") << false << "2";
    QTest::newRow("trailing blank") << QVariant("SI ") << QVariant("2") << false << "2";
    QTest::newRow("NO") << QVariant("NO") << QVariant("2") << false << "2";
    QTest::newRow("both missing") << falta << falta << false << " ";
}

void TstConfiguracion::leerParametrosGenerales()
{
    QFETCH(QVariant, proforma);
    QFETCH(QVariant, decimales);
    QFETCH(bool, usaProforma);
    QFETCH(QString, cantidadDecimales);
    if (proforma.isValid())
        m_base->clave(QStringLiteral("UsaFacturaProforma"), proforma);
    if (decimales.isValid())
        m_base->clave(QStringLiteral("CantidadDecimales"), decimales);
    // A wrong table name and the opposite flag are set beforehand, so the checks prove that
    // LeerParametrosGenerales sets the name itself and writes the flag on every row.
    ModGlobal::gTablaConfiguracion = QStringLiteral("OTRA_TABLA");
    ModGlobal::UsaFacturaProforma = !usaProforma;
    ModGlobal::LeerParametrosGenerales();
    QCOMPARE(ModGlobal::gTablaConfiguracion, QStringLiteral("ta_configuracion"));
    QCOMPARE(ModGlobal::UsaFacturaProforma, usaProforma);
    QCOMPARE(ModGlobal::CantidadDecimales, cantidadDecimales);
    QCOMPARE(m_prompts->count(), 0);
}

QTEST_MAIN(TstConfiguracion)
#include "tst_configuracion.moc"
