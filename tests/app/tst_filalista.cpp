// The rows of the voucher lists: each cell and the key come back as they went in, in
// one byte a character or two, and a sort moves whole rows to their places.
#include "FilaLista.h"
#include "ModeloLista.h"
#include <QtTest>

// Each check runs three times: on the row as built, on a copy-constructed row and on a
// copy-assigned row.
class TstFilaLista : public QObject {
    Q_OBJECT
private slots:
    void guardaCeldasYClave_data();
    void guardaCeldasYClave();
    void ordenaFilasEnteras();
};

void TstFilaLista::guardaCeldasYClave_data()
{
    QTest::addColumn<QStringList>("celdas");
    QTest::addColumn<QString>("clave");
    // There are eleven base cells, with accented Latin-1 text, padded numbers and an empty last
    // cell. The later rows each copy this list and change a single cell.
    const QStringList comun = {QStringLiteral("FA"),  QStringLiteral("0001-00000001"), QStringLiteral("05/03/2024"),
                               QStringLiteral("000501"), QStringLiteral("Peña"), QStringLiteral("  1.234,50"),
                               QStringLiteral("         7"), QStringLiteral("Maipú 823"), QStringLiteral("Paraná"),
                               QStringLiteral("   8"),  QString()};
    QTest::newRow("Latin-1") << comun << QStringLiteral("A17");
    QStringList ancho = comun;
    ancho[4] = QStringLiteral("Café € 中");
    QTest::newRow("beyond Latin-1") << ancho << QStringLiteral("A18");
    QStringList astral = comun;
    astral[7] = QStringLiteral("Calle \U0001F600");
    QTest::newRow("outside the basic plane") << astral << QStringLiteral("A\u00D1");
    // A list of Columnas empty strings with an empty key, so every cell and the key must come back
    // empty.
    QTest::newRow("all empty") << QStringList(FilaLista::Columnas) << QString();
    QTest::newRow("fewer cells than columns") << QStringList{QStringLiteral("RE")} << QStringLiteral("A1");
    QStringList largo = comun;
    // 70000 characters is more than a 16-bit length can count, so this row checks that a long cell
    // is not cut.
    largo[5] = QString(70000, QLatin1Char('x'));
    QTest::newRow("more than 65,535 characters") << largo << QStringLiteral("A19");
    // largo still holds the long cell from the previous row, so here a long cell and a cell
    // outside Latin-1 sit in the same row.
    largo[8] = QStringLiteral("€");
    QTest::newRow("long and beyond Latin-1") << largo << QStringLiteral("A20");
}

void TstFilaLista::guardaCeldasYClave()
{
    QFETCH(QStringList, celdas);
    QFETCH(QString, clave);
    const FilaLista original(celdas, clave, FilaLista::Tilde::Sin);
    // The target starts with other cells, another key and another tick, so the assignment has to
    // overwrite all three.
    FilaLista asignada({QStringLiteral("otra")}, QStringLiteral("B"), FilaLista::Tilde::Ninguna);
    asignada = original;
    for (const FilaLista& fila : {original, FilaLista(original), asignada}) {
        for (int c = 0; c < FilaLista::Columnas; ++c)
            QCOMPARE(fila.celda(c), celdas.value(c));
        QCOMPARE(fila.clave(), clave);
        QVERIFY(fila.esClave(clave));
        // A key one character longer must not match, so esClave compares the whole key and not a
        // prefix.
        QVERIFY(!fila.esClave(clave + QLatin1Char('0')));
        QCOMPARE(fila.hashClave(), FilaLista::hashTexto(clave));
        // Columnas is one past the last column, and reading it must give an empty string.
        QCOMPARE(fila.celda(FilaLista::Columnas), QString());
        QCOMPARE(fila.tilde, FilaLista::Tilde::Sin);
    }
}

// Orders that move rows in cycles of several places; each row keeps its key and tick.
void TstFilaLista::ordenaFilasEnteras()
{
    ModeloLista modelo;
    QStringList encabezados;
    for (int c = 0; c < FilaLista::Columnas; ++c)
        encabezados << QStringLiteral("c%1").arg(c);
    // The descending check below holds only if column 6 sorts by number: as text, "7" would come
    // before "30".
    modelo.encolumnar(encabezados, {6});
    const QStringList nombres = {QStringLiteral("Díaz"), QStringLiteral("Álvarez"), QStringLiteral("Zapata"),
                                 QStringLiteral("Bravo"), QStringLiteral("Núñez"), QStringLiteral("Castro €")};
    const QList<int> bultos = {5, 30, 1, 12, 7, 2};
    for (int i = 0; i < nombres.size(); ++i) {
        QStringList celdas(FilaLista::Columnas);
        celdas[4] = nombres[i];
        celdas[6] = QString::number(bultos[i]);
        // Rows with an even index are added with true and come back as Tilde::Sin, which the
        // lambda marks "/t". Those rows are A0, A2 and A4.
        QVERIFY(modelo.agregar(QStringLiteral("A%1").arg(i), celdas, i % 2 == 0));
    }
    // A3 is already a key, so adding it again is refused.
    QVERIFY(!modelo.agregar(QStringLiteral("A3"), QStringList(FilaLista::Columnas), false));
    const auto columna = [&](int c) {
        QStringList textos;
        for (int i = 0; i < modelo.filas(); ++i)
            textos << modelo.fila(i).celda(c) + QLatin1Char('/') + modelo.fila(i).clave()
                          + (modelo.fila(i).tilde == FilaLista::Tilde::Sin ? QStringLiteral("/t") : QString());
        return textos;
    };
    // Álvarez comes first, so accented letters sort with their base letter and not after Z.
    modelo.ordenar(4, Qt::AscendingOrder);
    QCOMPARE(columna(4), (QStringList{"Álvarez/A1", "Bravo/A3", "Castro €/A5", "Díaz/A0/t", "Núñez/A4/t",
                                      "Zapata/A2/t"}));
    modelo.ordenar(6, Qt::DescendingOrder);
    QCOMPARE(columna(6), (QStringList{"30/A1", "12/A3", "7/A4/t", "5/A0/t", "2/A5", "1/A2/t"}));
}

QTEST_GUILESS_MAIN(TstFilaLista)
#include "tst_filalista.moc"
