// On SQLite, LIKE and NOCASE ignore letter case as a Spanish reader does: "álv" finds
// "Álvarez", names that begin with an accented capital sort among their letters, and the
// file's indexes stay in the order the connection compares in.
#include "ColacionSqlite.h"
#include "Connection.h"
#include "Recordset.h"
#include "SqliteDePrueba.h"
#include "TempFolder.h"
#include <QtTest>

namespace {
// Builds the ADO-style string Connection reads, with Server=sqlite and the file given as archivo,
// as the other platform tests do.
QString cadena(const QString& archivo)
{
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=u;Pwd=p;").arg(archivo);
}

// Runs sql and returns the first column of each row as text, in the order the recordset delivers
// them; no rows gives an empty list.
QStringList columna(Connection& cn, const QString& sql)
{
    Recordset rs;
    rs.open(sql, cn);
    QStringList valores;
    for (; !rs.eof(); rs.moveNext())
        valores << rs.value(0).toString();
    return valores;
}

// Nine names that mix accented capitals, ñ and a lowercase copy of 'Álvarez'. init inserts them
// with codes 0 to 8 in this order, so a code is the list index: 'Álvarez' is 1 and 'Ñandú' is 3.
const QStringList kNombres = {QStringLiteral("Zárate"), QStringLiteral("Álvarez"), QStringLiteral("Bravo"),
                              QStringLiteral("Ñandú"), QStringLiteral("Núñez"), QStringLiteral("Oca"),
                              QStringLiteral("alvarez"), QStringLiteral("Ábalos"), QStringLiteral("Éter")};
}  // namespace

class TstColacionSqlite : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh file whose table and index are written through SqliteDePrueba, so a
    // Connection opening it later finds an index it did not build.
    void init()
    {
        m_carpeta = std::make_unique<TempFolder>();
        m_archivo = m_carpeta->file(QStringLiteral("c.db"));
        SqliteDePrueba base(m_archivo);
        base.ejecutar(QStringLiteral("CREATE TABLE Clientes (Codigo VARCHAR(10) COLLATE NOCASE PRIMARY KEY, "
                                     "Nombre VARCHAR(60) COLLATE NOCASE)"));
        // The INDEXED BY queries below read this index, so its order has to agree with the order
        // the connection compares in.
        base.ejecutar(QStringLiteral("CREATE INDEX IX_Nombre ON Clientes (Nombre)"));
        for (int i = 0; i < kNombres.size(); ++i)
            base.ejecutar(QStringLiteral("INSERT INTO Clientes VALUES (?, ?)"), {QString::number(i), kNombres[i]});
    }
    // Dropping the TempFolder removes the database file between tests.
    void cleanup() { m_carpeta.reset(); }

    void comparaComoUnLector_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("orden");
        // orden is the sign expected from comparar(a, b); the test also checks that the swapped
        // call gives the opposite sign.
        QTest::newRow("accented capital among its letter") << "Álvarez" << "Bravo" << -1;
        QTest::newRow("case alone is no difference") << "álvarez" << "ÁLVAREZ" << 0;
        // Letters decide first and an accent only breaks a tie. 'Alvarez' and 'Álvarez' differ
        // only by the accent, so the plain one comes first, while 'Álvarez' still precedes
        // 'Alvaro' because 'e' < 'o' settles it.
        QTest::newRow("the accent counts after the letters") << "Alvarez" << "Álvarez" << -1;
        QTest::newRow("letters before accents") << "Álvarez" << "Alvaro" << -1;
        // ñ is a letter of its own after n. 'Ñandú' follows 'Nuñez' although 'a' < 'u', because Ñ
        // > N at the first character.
        QTest::newRow("ñ after every n") << "Ñandú" << "Nuñez" << 1;
        QTest::newRow("ñ before o") << "Ñandú" << "Oca" << -1;
        QTest::newRow("ascii as NOCASE: case") << "abc" << "ABD" << -1;
        // For plain ASCII the result must match SQLite's NOCASE, which folds A–Z to lowercase and
        // then compares bytes, so '_' comes before 'a'.
        QTest::newRow("ascii as NOCASE: underscore before letters") << "a_b" << "aab" << -1;
        QTest::newRow("ascii as NOCASE: a prefix first") << "Perez" << "PEREZ GARCIA" << -1;
        QTest::newRow("accent after an ascii start") << "Perez" << "PÉREZ" << -1;
        // A base letter followed by a combining accent sorts as that letter. 'Pérez' and 'Perfil'
        // share 'Per', and the next 'e' < 'f' puts 'Pérez' first.
        QTest::newRow("decomposed accent sorts as the letter") << QString::fromUtf8("Pe\u0301rez") << "Perfil" << -1;
    }
    void comparaComoUnLector()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, orden);
        // comparar is given UTF-8 byte arrays, and only the sign of its result is checked.
        const int r = ColacionSqlite::comparar(a.toUtf8(), b.toUtf8());
        QCOMPARE(r < 0 ? -1 : (r > 0 ? 1 : 0), orden);
        // Swapping the arguments must flip the sign, or an index built with this order could not
        // be searched consistently.
        const int inversa = ColacionSqlite::comparar(b.toUtf8(), a.toUtf8());
        QCOMPARE(inversa < 0 ? -1 : (inversa > 0 ? 1 : 0), -orden);
    }

    void likeIgnoraMayusculas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("patron");
        QTest::addColumn<QString>("escape");
        QTest::addColumn<bool>("coincide");
        // parecido(texto, patron, escape) answers LIKE: % matches any run and _ one character. A
        // non-zero escape makes the pattern character after it literal.
        QTest::newRow("lower accented finds the capital") << "Álvarez" << "álv%" << "" << true;
        QTest::newRow("anywhere") << "MARÍA ÁLVAREZ" << "%álvarez%" << "" << true;
        // Case folds but accents stay, so 'alv%' does not match 'Álvarez'.
        QTest::newRow("the accent still counts") << "Álvarez" << "alv%" << "" << false;
        QTest::newRow("ñ and Ñ") << "Ñandú" << "ñan%" << "" << true;
        // _ matches one character, not one byte: 'Ñ' takes two UTF-8 bytes, yet '_U' matches 'Ñu'.
        QTest::newRow("one letter, accented") << "Ñu" << "_U" << "" << true;
        QTest::newRow("ascii case") << "Rodriguez" << "ROD%" << "" << true;
        QTest::newRow("ascii no match") << "Rodriguez" << "ROS%" << "" << false;
        // If % takes the empty run, 'ab' and '_' match 'abc' and leave 'abd' unmatched. % must
        // grow to 'abc' so that 'ab' and '_' end exactly at 'd'.
        QTest::newRow("backtracking percent") << "abcabd" << "%ab_" << "" << true;
        QTest::newRow("escaped percent") << "100% algodón" << "100!%%" << "!" << true;
        QTest::newRow("escaped percent is a letter") << "100 algodón" << "100!%%" << "!" << false;
        // A pattern without wildcards has to match the whole text, not a prefix.
        QTest::newRow("whole text only") << "Bravo" << "brav" << "" << false;
    }
    void likeIgnoraMayusculas()
    {
        QFETCH(QString, texto);
        QFETCH(QString, patron);
        QFETCH(QString, escape);
        QFETCH(bool, coincide);
        // The escape is passed as one code point, and 0 stands for none when the column is empty.
        const char32_t e = escape.isEmpty() ? 0 : escape.toUcs4().first();
        QCOMPARE(ColacionSqlite::parecido(texto.toUtf8(), patron.toUtf8(), e), coincide);
    }

    // What the lookups send: ORDER BY and LIKE on a NOCASE column with an index on it.
    void laConexionOrdenaYBuscaConLasLetras()
    {
        Connection cn;
        cn.open(cadena(m_archivo));
        // This order follows the letters-then-accents rule checked above. Á names sit at the front
        // rather than after Z, lowercase 'alvarez' precedes 'Álvarez', and Ñandú follows Núñez.
        QCOMPARE(columna(cn, QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre")),
                 (QStringList{"Ábalos", "alvarez", "Álvarez", "Bravo", "Éter", "Núñez", "Ñandú", "Oca", "Zárate"}));
        QCOMPARE(columna(cn, QStringLiteral("SELECT TOP 2 Nombre FROM Clientes ORDER BY Nombre DESC")),
                 (QStringList{"Zárate", "Oca"}));
        // LIKE goes through the folding comparison: 'álv%' finds 'Álvarez' but not 'alvarez'.
        QCOMPARE(columna(cn, QStringLiteral("SELECT Nombre FROM Clientes WHERE Nombre like 'álv%' ORDER BY Codigo")),
                 (QStringList{"Álvarez"}));
        // The index was rebuilt in this order: a search through it finds the accented names.
        QCOMPARE(columna(cn, QStringLiteral("SELECT Codigo FROM Clientes INDEXED BY IX_Nombre WHERE Nombre = 'ÁLVAREZ'")),
                 (QStringList{"1"}));
        // Lowercase 'ñandú' finds code 3 through the index, so lookups in it treat ñ and Ñ as one.
        QCOMPARE(columna(cn, QStringLiteral("SELECT Codigo FROM Clientes INDEXED BY IX_Nombre WHERE Nombre = 'ñandú'")),
                 (QStringList{"3"}));
        // integrity_check reports ok only if the stored index order agrees with the comparison the
        // connection now uses.
        QCOMPARE(columna(cn, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
        // The file carries ColacionSqlite::MarcaOrden in user_version once its indexes are in this
        // order; the foreign-file test shows that another value keeps SQLite's own order.
        QCOMPARE(columna(cn, QStringLiteral("PRAGMA user_version")), QStringList{QString::number(ColacionSqlite::MarcaOrden)});
    }

    // A row written later goes to its place in the index, on a new connection as well.
    void unaNuevaConexionUsaElMismoOrden()
    {
        {
            Connection cn;
            cn.open(cadena(m_archivo));
            // The row is written and the connection closed at the end of this block, before a
            // second connection opens.
            cn.execute(QStringLiteral("INSERT INTO Clientes VALUES ('20', 'Ángel')"));
        }
        Connection otra;
        otra.open(cadena(m_archivo));
        // Finding 'ángel' through IX_Nombre shows that the earlier insert put 'Ángel' where the
        // new connection's comparison looks for it.
        QCOMPARE(columna(otra, QStringLiteral("SELECT Codigo FROM Clientes INDEXED BY IX_Nombre WHERE Nombre = 'ángel'")),
                 QStringList{"20"});
        // 'Ángel' sorts after both Álvarez spellings because l < n, so the first three names are
        // unchanged.
        QCOMPARE(columna(otra, QStringLiteral("SELECT TOP 3 Nombre FROM Clientes ORDER BY Nombre")),
                 (QStringList{"Ábalos", "alvarez", "Álvarez"}));
        QCOMPARE(columna(otra, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
    }

    // A file whose user_version means something else keeps SQLite's NOCASE: its index is
    // read in the order it was built in. LIKE still folds every letter.
    void unArchivoAjenoConservaElOrdenDeSqlite()
    {
        {
            SqliteDePrueba base(m_archivo);
            // A user_version that is not the mark makes the connection treat the file as foreign
            // and leave its index order alone.
            base.ejecutar(QStringLiteral("PRAGMA user_version = 7"));
        }
        Connection cn;
        cn.open(cadena(m_archivo));
        // Under SQLite's NOCASE only ASCII letters fold. The UTF-8 bytes of 'Ñ' are above 'Z' and
        // above those of Á and É, so Ñandú comes last.
        QCOMPARE(columna(cn, QStringLiteral("SELECT TOP 1 Nombre FROM Clientes ORDER BY Nombre DESC")),
                 QStringList{"Ñandú"});
        QCOMPARE(columna(cn, QStringLiteral("SELECT Codigo FROM Clientes INDEXED BY IX_Nombre WHERE Nombre = 'Ñandú'")),
                 QStringList{"3"});
        QCOMPARE(columna(cn, QStringLiteral("SELECT Codigo FROM Clientes WHERE Nombre like 'ñan%'")), QStringList{"3"});
        // The foreign mark is left as it was.
        QCOMPARE(columna(cn, QStringLiteral("PRAGMA user_version")), QStringList{"7"});
    }

private:
    std::unique_ptr<TempFolder> m_carpeta;
    QString m_archivo;
};

QTEST_GUILESS_MAIN(TstColacionSqlite)
#include "tst_colacionsqlite.moc"
