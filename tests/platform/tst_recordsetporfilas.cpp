// A result set read one row at a time: the rows of a large result, in order, while other
// statements run on the same connection; only forward moves; what it says of its size.
#include "AppError.h"
#include "Connection.h"
#include "DbError.h"
#include "Recordset.h"
#include <QTemporaryDir>
#include <QtTest>

class TstRecordsetPorFilas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void leeTodasLasFilasEnOrden();
    void soloHaciaAdelante_data();
    void soloHaciaAdelante();
    void sinFilas();

private:
    QTemporaryDir m_dir;
    Connection m_conn;
};

void TstRecordsetPorFilas::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString archivo = m_dir.filePath("porfilas.db");
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    m_conn.open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + archivo + ";UId=admin;Pwd=;");
    m_conn.execute("CREATE TABLE t (Id INTEGER PRIMARY KEY, Nombre VARCHAR(20), Fecha DATE)");
    m_conn.execute("CREATE TABLE otra (Id INTEGER PRIMARY KEY)");
    m_conn.beginTrans();
    for (int i = 1; i <= 5000; ++i)
        m_conn.execute(QStringLiteral("INSERT INTO t VALUES (%1, 'n%1', '2024-03-05')").arg(i));
    m_conn.commitTrans();
}

void TstRecordsetPorFilas::leeTodasLasFilasEnOrden()
{
    Recordset rs;
    rs.setPorFilas(true);
    rs.open("SELECT * FROM t ORDER BY Id", m_conn);
    QCOMPARE(rs.recordCount(), -1L);
    QVERIFY(!rs.bof() && !rs.eof());
    rs.moveFirst();  // still at the first row: allowed
    const int id = rs.indice("Id");
    int esperado = 1;
    for (; !rs.eof(); rs.moveNext()) {
        QCOMPARE(rs.value(id).toInt(), esperado);
        QCOMPARE(rs.value("Nombre").toString(), QStringLiteral("n%1").arg(esperado));
        QCOMPARE(rs.value("Fecha").toDate(), QDate(2024, 3, 5));
        // Other statements run meanwhile on the same connection.
        if (esperado % 1000 == 0) {
            Recordset otro;
            otro.open(QStringLiteral("SELECT Nombre FROM t WHERE Id = %1").arg(esperado), m_conn);
            QCOMPARE(otro.value("Nombre").toString(), QStringLiteral("n%1").arg(esperado));
            m_conn.execute(QStringLiteral("INSERT INTO otra VALUES (%1)").arg(esperado));
        }
        ++esperado;
    }
    QCOMPARE(esperado, 5001);
    QVERIFY(rs.eof());
    QVERIFY(!rs.bof());
    QVERIFY_THROWS_EXCEPTION(AppError, rs.value("Id"));
}

void TstRecordsetPorFilas::soloHaciaAdelante_data()
{
    QTest::addColumn<int>("movimiento");  // 0 first, 1 previous, 2 last
    QTest::newRow("moveFirst after a move") << 0;
    QTest::newRow("movePrevious") << 1;
    QTest::newRow("moveLast") << 2;
}

void TstRecordsetPorFilas::soloHaciaAdelante()
{
    QFETCH(int, movimiento);
    Recordset rs;
    rs.setPorFilas(true);
    rs.open("SELECT * FROM t ORDER BY Id", m_conn);
    rs.moveNext();
    try {
        if (movimiento == 0)
            rs.moveFirst();
        else if (movimiento == 1)
            rs.movePrevious();
        else
            rs.moveLast();
        QFAIL("a backward move was allowed on rows read one at a time");
    } catch (const AppError& e) {
        QCOMPARE(e.number, DbErrNum::IllegalOperation);
    }
    // The walk goes on where it was.
    QCOMPARE(rs.value("Id").toInt(), 2);
}

void TstRecordsetPorFilas::sinFilas()
{
    Recordset rs;
    rs.setPorFilas(true);
    rs.open("SELECT * FROM t WHERE Id < 0", m_conn);
    QVERIFY(rs.bof() && rs.eof());
    // Read without the flag, the same result set still reads all rows at once.
    Recordset todo;
    todo.open("SELECT * FROM t", m_conn);
    QCOMPARE(todo.recordCount(), 5000L);
}

QTEST_GUILESS_MAIN(TstRecordsetPorFilas)
#include "tst_recordsetporfilas.moc"
