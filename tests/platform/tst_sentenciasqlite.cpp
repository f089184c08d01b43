// A statement run straight on the SQLite handle must read, describe, bind and fail exactly
// as QSqlQuery on Qt's SQLite driver does: the rest of the database layer was written
// against the driver's values and errors.
#include "SentenciaSqlite.h"
#include "SqliteDePrueba.h"
#include "TempFolder.h"
#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>
#include <QtTest>

namespace {
// What a run gives, in a form two runs can be compared by: the columns (name, type,
// table), then each row's values with their types; or the error.
QStringList huella(auto& q, bool ok)
{
    QStringList salida;
    // On failure the fingerprint is a single line with the native code, the database text and the
    // driver text, so both runs must fail with the same code and the same wording; no columns or
    // rows are read.
    if (!ok) {
        const QSqlError e = q.lastError();
        return {QStringLiteral("error %1 | %2 | %3").arg(e.nativeErrorCode(), e.databaseText(), e.driverText())};
    }
    // The record is taken once, after exec and before any next(), so each column line shows the
    // type the statement reports at that point, written as the meta type name, for example
    // "qlonglong" or "QString".
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        salida << QStringLiteral("col %1 %2 %3").arg(rec.field(i).name(), QString::fromLatin1(rec.field(i).metaType().name()),
                                                   rec.field(i).tableName());
    // Each value is written as type, text and a "(null)" mark, so a NULL string ("QString:(null)")
    // and an empty one ("QString:") give different lines.
    while (q.next()) {
        QStringList fila;
        for (int i = 0; i < rec.count(); ++i) {
            const QVariant v = q.value(i);
            fila << QStringLiteral("%1:%2%3").arg(QString::fromLatin1(v.metaType().name()), v.toString(),
                                                 v.isNull() ? QStringLiteral("(null)") : QString());
        }
        salida << fila.join(QLatin1Char('|'));
    }
    // An error that comes up while stepping, after a successful exec, is added at the end, so a
    // read that stops early does not match a full read.
    if (q.lastError().isValid())
        salida << QStringLiteral("error al leer %1").arg(q.lastError().nativeErrorCode());
    return salida;
}
}  // namespace

class TstSentenciaSqlite : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function, so every test starts from a fresh file holding the same
    // three rows.
    void init()
    {
        m_carpeta = std::make_unique<TempFolder>();
        m_base = std::make_unique<SqliteDePrueba>(m_carpeta->file(QStringLiteral("s.db")));
        m_base->ejecutar(QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Nombre VARCHAR(20), Importe NUMERIC(12,2), "
                                        "Peso REAL, Fecha DATETIME, Activo BOOLEAN, Datos BLOB, Libre)"));
        // Libre has no declared type, so it keeps what each row stores: the integer 7 for Id 1,
        // the text 'texto' for Id 2 and the real 2.5 for Id 3; the later tests rely on these.
        m_base->ejecutar(QStringLiteral("INSERT INTO T VALUES (1, 'Peña', 10.5, 2, '2026-01-02 03:04:05', 1, x'00ff', 7)"));
        m_base->ejecutar(QStringLiteral("INSERT INTO T VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, 'texto')"));
        m_base->ejecutar(QStringLiteral("INSERT INTO T VALUES (3, 'O''Neil', 3, 1.25, NULL, 0, NULL, 2.5)"));
    }
    void cleanup()
    {
        // The database is dropped before the folder that holds its file.
        m_base.reset();
        m_carpeta.reset();
    }

    void comoElControlador_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("valores");
        QTest::newRow("every type and NULLs") << QStringLiteral("SELECT * FROM T ORDER BY Id") << QVariantList{};
        QTest::newRow("computed columns take the first row's type")
            << QStringLiteral("SELECT Libre, Id * 2 AS Doble, \"Nombre\" FROM T ORDER BY Id DESC") << QVariantList{};
        QTest::newRow("bytes that are not UTF-8") << QStringLiteral("SELECT CAST(x'41e9420080c3' AS TEXT) AS t, 'ñ' AS u")
                                                  << QVariantList{};
        // No row has Id below 0, so this fingerprint holds only the two column lines.
        QTest::newRow("no rows") << QStringLiteral("SELECT Id, Libre FROM T WHERE Id < ?") << QVariantList{0};
        QTest::newRow("bound values of every kind")
            << QStringLiteral("SELECT ? AS a, ? AS b, ? AS c, ? AS d, ? AS e, ? AS f, ? AS g, ? AS h, ? AS i")
            << QVariantList{QString(), QStringLiteral(""), QStringLiteral("ñandú"), 3, qlonglong(1) << 40, 2.5, true,
                            QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6, 7)), QDate(2026, 2, 3)};
        QTest::newRow("null date and date-time bind as NULL")
            << QStringLiteral("SELECT ? IS NULL AS a, ? IS NULL AS b, ? IS NULL AS c") << QVariantList{QDate(), QDateTime(), QVariant()};
        QTest::newRow("syntax error") << QStringLiteral("SELEC * FROM T") << QVariantList{};
        QTest::newRow("unknown table") << QStringLiteral("SELECT * FROM Nada") << QVariantList{};
        QTest::newRow("two statements") << QStringLiteral("SELECT 1; SELECT 2") << QVariantList{};
        QTest::newRow("too few values") << QStringLiteral("SELECT ? AS a, ? AS b") << QVariantList{1};
        // Giving row 2 the Id 1 breaks the primary key, so the error comes from exec, not from
        // prepare.
        QTest::newRow("constraint broken by an update")
            << QStringLiteral("UPDATE T SET Id = ? WHERE Id = ?") << QVariantList{1, 2};
    }
    void comoElControlador()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, valores);
        const QSqlDatabase db = QSqlDatabase::database(m_base->conexion());

        // Forward-only, as the direct statement only reads forward; finish() ends the driver's
        // read before the direct statement runs on the same connection.
        QSqlQuery qt(db);
        qt.setForwardOnly(true);
        bool ok = qt.prepare(sql);
        for (int i = 0; i < valores.size(); ++i)
            qt.bindValue(i, valores.at(i));
        ok = ok && qt.exec();
        const QStringList esperado = huella(qt, ok);
        qt.finish();

        // The same text and the same bound values go through the direct statement; a failed
        // prepare skips exec, as it does above.
        SentenciaSqlite directa(db);
        ok = directa.prepare(sql);
        for (int i = 0; i < valores.size(); ++i)
            directa.bindValue(i, valores.at(i));
        ok = ok && directa.exec();
        QCOMPARE(huella(directa, ok), esperado);
        // Every case gives at least one column or error line, so two empty fingerprints cannot
        // pass as equal.
        QVERIFY(!esperado.isEmpty());
    }

    // The same compiled statement run again with other values, as the kept ones are: each
    // run starts afresh, an error does not stick, and the rows changed are counted.
    void otraVezConOtrosValores()
    {
        SentenciaSqlite s(QSqlDatabase::database(m_base->conexion()));
        QVERIFY(s.prepare(QStringLiteral("UPDATE T SET Nombre = ? WHERE Id >= ?")));
        s.bindValue(0, QStringLiteral("x"));
        s.bindValue(1, 2);
        QVERIFY(s.exec());
        // Ids 2 and 3 match Id >= 2. Rebinding only the second value to 9 keeps "x" for the first
        // and matches no row, so the 0 shows the count comes from the latest run alone.
        QCOMPARE(s.numRowsAffected(), 2);
        s.bindValue(1, 9);
        QVERIFY(s.exec());
        QCOMPARE(s.numRowsAffected(), 0);

        SentenciaSqlite leer(QSqlDatabase::database(m_base->conexion()));
        QVERIFY(leer.prepare(QStringLiteral("SELECT Libre FROM T WHERE Id = ?")));
        // Taken before any run; reading Id 1 makes Libre an integer, so the description then
        // differs.
        const quint64 antes = leer.descripcion();
        leer.bindValue(0, 1);
        QVERIFY(leer.exec() && leer.next());
        QCOMPARE(leer.value(0), QVariant(qlonglong(7)));
        QVERIFY(!leer.next());
        const quint64 entero = leer.descripcion();
        QVERIFY(entero != antes);
        leer.bindValue(0, 1);
        QVERIFY(leer.exec() && leer.next());
        QCOMPARE(leer.descripcion(), entero);  // same columns, same description
        leer.bindValue(0, 2);
        QVERIFY(leer.exec() && leer.next());
        QCOMPARE(leer.value(0), QVariant(QStringLiteral("texto")));
        QCOMPARE(leer.record().field(0).metaType(), QMetaType::fromType<QString>());
        // Row 2 holds text in the untyped column, so the same statement now describes it as
        // QString.
        QVERIFY(leer.descripcion() != entero);  // the untyped column changed type
    }

    // A connection closing with a statement half read: the statement is finalized (the file
    // is released, as a new writer can tell) and reads as ended with an error afterwards.
    void laConexionQueCierraFinalizaLasVivas()
    {
        const QString archivo = m_carpeta->file(QStringLiteral("s.db"));
        // Built on a default database so that the pointer outlives the inner scope; it is replaced
        // inside once the connection is open.
        auto s = std::make_unique<SentenciaSqlite>(QSqlDatabase());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cierra"));
            db.setDatabaseName(archivo);
            QVERIFY(db.open());
            s = std::make_unique<SentenciaSqlite>(db);
            QVERIFY(s->exec(QStringLiteral("SELECT Id FROM T ORDER BY Id")));
            QVERIFY(s->next());
            // Called before close(), while the statement still holds a row read.
            SentenciaSqlite::soltarTodas(db);
            db.close();
        }
        // Removed only after the scope ends, so no QSqlDatabase copy for that name is still alive.
        QSqlDatabase::removeDatabase(QStringLiteral("cierra"));
        QVERIFY(!s->next());
        QVERIFY(s->lastError().isValid());
        // Runs on the other connection, which needs a write lock on the same file.
        m_base->ejecutar(QStringLiteral("DROP TABLE T"));  // no lock left behind
        s.reset();
    }

private:
    std::unique_ptr<TempFolder> m_carpeta;
    std::unique_ptr<SqliteDePrueba> m_base;
};

QTEST_GUILESS_MAIN(TstSentenciaSqlite)
#include "tst_sentenciasqlite.moc"
