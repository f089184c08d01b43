// The indexes of the delivery statements on SQLite: found by the engine's own plan with and
// without them, named with the statement that creates them, created all or none.
#include "AppError.h"
#include "Connection.h"
#include "IndicesEntrega.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using IndicesEntrega::Estado;

namespace {
// The customers' table keys on Codigo; the lines' table is added by abrir as a table or a view.
const char* const kTablas[] = {
    "CREATE TABLE MA_CUENTASADIC (Codigo VARCHAR(15) PRIMARY KEY, Clave VARCHAR(15))",
    "CREATE TABLE V_MV_CPTE (Id INTEGER PRIMARY KEY, Tc VARCHAR(4), IdComprobante VARCHAR(13), Fecha DATE)",
};

// Keeps the names in the order comprobar returned them, so the expected lists follow that order:
// customers key, lines, vouchers.
QStringList nombres(const QList<IndicesEntrega::Comprobacion>& cs, Estado estado)
{
    QStringList n;
    for (const auto& c : cs)
        if (c.estado == estado)
            n.append(c.indice.nombre);
    return n;
}
}  // namespace

class TstIndicesEntrega : public QObject {
    Q_OBJECT

private slots:
    void comprobar_data();
    void comprobar();
    void crearFaltantes();
    void rechazoNoCambiaNada();

private:
    // A database with the delivery tables; the lines' table is a view over INSUMOS when
    // lineasEnVista.
    void abrir(Connection& c, const QStringList& extra, bool lineasEnVista = false);
    // One folder lives as long as the test object; each abrir makes a new database inside it, so
    // data rows never share one.
    QTemporaryDir m_dir;
    int m_n = 0;
};

void TstIndicesEntrega::abrir(Connection& c, const QStringList& extra, bool lineasEnVista)
{
    QVERIFY(m_dir.isValid());
    // The counter names each database anew: base1.db, base2.db and so on.
    const QString archivo = m_dir.filePath(QStringLiteral("base%1.db").arg(++m_n));
    QFile f(archivo);
    // The database file is made, empty, before the connection opens it.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // Server=sqlite selects SQLite for the Database file.
    c.open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=") + archivo + QLatin1Char(';'));
    for (const char* t : kTablas)
        c.execute(QString::fromUtf8(t));
    if (lineasEnVista) {
        c.execute(QStringLiteral("CREATE TABLE INSUMOS (Tc VARCHAR(4), IdComprobante VARCHAR(13), Cantidad DECIMAL(12,2))"));
        c.execute(QStringLiteral("CREATE VIEW V_mv_CpteInsumos AS SELECT * FROM INSUMOS"));
    } else {
        c.execute(QStringLiteral(
            "CREATE TABLE V_mv_CpteInsumos (Tc VARCHAR(4), IdComprobante VARCHAR(13), Cantidad DECIMAL(12,2))"));
    }
    // Extra statements run after the tables exist, so they may index them.
    for (const QString& s : extra)
        c.execute(s);
}

void TstIndicesEntrega::comprobar_data()
{
    QTest::addColumn<QStringList>("indices");
    QTest::addColumn<bool>("lineasEnVista");
    QTest::addColumn<QStringList>("presentes");
    QTest::addColumn<bool>("aviso");

    const QString clave = QStringLiteral("IX_MA_CUENTASADIC_CODIGO_RECORTADO");
    const QString lineas = QStringLiteral("IX_V_MV_CPTEINSUMOS_TC_NUMERO");
    const QString cpte = QStringLiteral("IX_V_MV_CPTE_TC_NUMERO");
    // With no index, nothing is present and a generation notice is expected.
    QTest::newRow("none") << QStringList() << false << QStringList() << true;
    // The primary key on Codigo does not serve LTRIM(RTRIM(Codigo)).
    QTest::newRow("plain index on the code") << QStringList{QStringLiteral("CREATE INDEX x ON MA_CUENTASADIC (Codigo)")}
                                             << false << QStringList() << true;
    // A unique index serves the vouchers' lookup as well.
    QTest::newRow("all three")
        << QStringList{QStringLiteral("CREATE INDEX a ON MA_CUENTASADIC (LTRIM(RTRIM(Codigo)))"),
                       QStringLiteral("CREATE INDEX b ON V_mv_CpteInsumos (Tc, IdComprobante)"),
                       QStringLiteral("CREATE UNIQUE INDEX c ON V_MV_CPTE (Tc, IdComprobante)")}
        << false << QStringList{clave, lineas, cpte} << false;
    // Columns in the other order still count, and the vouchers' index is not needed for a
    // generation, so no notice.
    QTest::newRow("the two a generation needs")
        << QStringList{QStringLiteral("CREATE INDEX a ON MA_CUENTASADIC (LTRIM(RTRIM(Codigo)))"),
                       QStringLiteral("CREATE INDEX b ON V_mv_CpteInsumos (IdComprobante, Tc)")}
        << false << QStringList{clave, lineas} << false;
    // The lines index alone is not enough: the customers key is missing and a notice follows.
    QTest::newRow("lines only") << QStringList{QStringLiteral("CREATE INDEX b ON V_mv_CpteInsumos (Tc, IdComprobante)")}
                                << false << QStringList{lineas} << true;
    // An index on the table under the view counts as the lines index.
    QTest::newRow("lines through a view, indexed beneath")
        << QStringList{QStringLiteral("CREATE INDEX a ON MA_CUENTASADIC (LTRIM(RTRIM(Codigo)))"),
                       QStringLiteral("CREATE INDEX b ON INSUMOS (Tc, IdComprobante)")}
        << true << QStringList{clave, lineas} << false;
}

void TstIndicesEntrega::comprobar()
{
    QFETCH(QStringList, indices);
    QFETCH(bool, lineasEnVista);
    QFETCH(QStringList, presentes);
    QFETCH(bool, aviso);
    Connection c;
    abrir(c, indices, lineasEnVista);
    const QList<IndicesEntrega::Comprobacion> todas = IndicesEntrega::comprobar(c);
    // Every run checks three indexes, each either present or missing, with no other state.
    QCOMPARE(todas.size(), 3);
    QCOMPARE(nombres(todas, Estado::Presente), presentes);
    QCOMPARE(nombres(todas, Estado::Presente).size() + nombres(todas, Estado::Falta).size(), 3);

    // With true, only the two indexes a generation needs are checked.
    const QList<IndicesEntrega::Comprobacion> generacion = IndicesEntrega::comprobar(c, true);
    QCOMPARE(generacion.size(), 2);
    const QString texto = IndicesEntrega::avisoGeneracion(generacion);
    QCOMPARE(!texto.isEmpty(), aviso);
    // The notice names the statement of each missing index, and only those, on one line.
    for (const auto& g : generacion)
        QCOMPARE(texto.contains(g.indice.crear.join(QStringLiteral("; "))), g.estado == Estado::Falta);
    QVERIFY(!texto.contains(QLatin1Char('\n')));
}

void TstIndicesEntrega::crearFaltantes()
{
    Connection c;
    abrir(c, {QStringLiteral("CREATE INDEX b ON V_mv_CpteInsumos (Tc, IdComprobante)")});
    const auto antes = IndicesEntrega::comprobar(c);
    QCOMPARE(nombres(antes, Estado::Falta).size(), 2);
    // An empty text means every missing index was created.
    QCOMPARE(IndicesEntrega::crearFaltantes(c, antes), QString());
    const auto despues = IndicesEntrega::comprobar(c);
    QCOMPARE(nombres(despues, Estado::Falta), QStringList());
    // Once all exist, the generation has no notice left.
    QCOMPARE(IndicesEntrega::avisoGeneracion(IndicesEntrega::comprobar(c, true)), QString());
    // Nothing left to create: a second run changes nothing and succeeds.
    QCOMPARE(IndicesEntrega::crearFaltantes(c, despues), QString());
}

void TstIndicesEntrega::rechazoNoCambiaNada()
{
    // The lines' table is a view: SQLite refuses its index, after the customers' one was made.
    Connection c;
    // No extra statements: all three indexes are missing, and the lines one cannot be made on a
    // view.
    abrir(c, {}, true);
    const auto antes = IndicesEntrega::comprobar(c);
    QCOMPARE(nombres(antes, Estado::Falta).size(), 3);
    const QString rechazo = IndicesEntrega::crearFaltantes(c, antes);
    // The refusal names the index SQLite would not create.
    QVERIFY2(rechazo.contains(QLatin1String("IX_V_MV_CPTEINSUMOS_TC_NUMERO")), qPrintable(rechazo));
    // Still three missing: the customers' index made before the refusal was undone too.
    QCOMPARE(nombres(IndicesEntrega::comprobar(c), Estado::Falta).size(), 3);
    // The refusal leaves no transaction open.
    QVERIFY(!c.inTransaction());
}

QTEST_GUILESS_MAIN(TstIndicesEntrega)
#include "tst_indicesentrega.moc"
