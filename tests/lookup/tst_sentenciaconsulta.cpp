// The statement a lookup shows for a table: from its query-definition record (with the
// condition, the table defaults and the row limit) or from its own columns; the
// condition's brackets; the row limit setting; a statement handed over complete.
#include "Def_QConsulta.h"
#include "SentenciaConsulta.h"
#include <QTest>

class TestSentenciaConsulta : public QObject {
    Q_OBJECT

private slots:
    // Each row builds a record for tabla with these columns and this filter. where is passed
    // through condicion before use, and limite is the row limit.
    void desdeMascara_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("campos");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("campoBusqueda");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("limite");
        QTest::addColumn<QString>("sentencia");  // "" when the record cannot be used
        QTest::addColumn<QString>("ordenElegido");

        // VT_CLIENTES gets Dada_De_Baja = 0 when neither the record nor the caller gives a
        // condition, and the first column becomes the order.
        QTest::newRow("clientes") << "VT_CLIENTES" << "|RAZON_SOCIAL|CODIGO|CONTACTO|" << "" << "" << "" << 1000
                                  << "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 "
                                     "ORDER BY RAZON_SOCIAL"
                                  << "RAZON_SOCIAL";
        // V_MA_ARTICULOS is queried as VT_MA_ARTICULOS, with SUSPENDIDO = 0 as its default
        // condition.
        QTest::newRow("articulos por su vista") << "V_MA_ARTICULOS" << "|DESCRIPCION|IDARTICULO|" << "" << "" << "" << 1000
                                                << "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS WHERE "
                                                   "SUSPENDIDO = 0 ORDER BY DESCRIPCION"
                                                << "DESCRIPCION";
        // The lower-case table name still gets the default condition, but it is written as given.
        QTest::newRow("proveedores") << "vt_proveedores" << "|RAZON_SOCIAL|CODIGO|" << "" << "" << "" << 1000
                                     << "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM vt_proveedores WHERE Dada_De_Baja = 0 "
                                        "ORDER BY RAZON_SOCIAL"
                                     << "RAZON_SOCIAL";
        // condicion turns the condition into " (IDZONA = 3) ", which follows "WHERE " and gives
        // two spaces on each side.
        QTest::newRow("vendedores con condicion") << "V_TA_VENDEDORES" << "|NOMBRE|IDVENDEDOR|" << "" << "" << "IDZONA = 3"
                                                  << 1000
                                                  << "SELECT TOP 1000 NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES WHERE  "
                                                     "(IDZONA = 3)  ORDER BY NOMBRE"
                                                  << "NOMBRE";
        // A filter in the record wins over the caller's condition, and no default is added.
        QTest::newRow("filtro del registro gana") << "VT_CLIENTES" << "|RAZON_SOCIAL|CODIGO|" << "CODIGO > 'C1'" << ""
                                                  << "Dada_De_Baja = 1" << 1000
                                                  << "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES WHERE CODIGO > "
                                                     "'C1' ORDER BY RAZON_SOCIAL"
                                                  << "RAZON_SOCIAL";
        // The caller's condition replaces the client default instead of being joined to it.
        QTest::newRow("condicion reemplaza la de baja") << "VT_CLIENTES" << "|RAZON_SOCIAL|CODIGO|" << "" << ""
                                                        << "CODIGO = 'C2'" << 1000
                                                        << "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES WHERE  "
                                                           "(CODIGO = 'C2')  ORDER BY RAZON_SOCIAL"
                                                        << "RAZON_SOCIAL";
        // condicion leaves a one-character condition without brackets, so it appears bare after
        // WHERE.
        QTest::newRow("condicion de un caracter") << "V_TA_TECNICOS" << "|NOMBRE|IDTECNICO|" << "" << "" << "1" << 1000
                                                  << "SELECT TOP 1000 NOMBRE,IDTECNICO FROM V_TA_TECNICOS WHERE 1 ORDER BY NOMBRE"
                                                  << "NOMBRE";
        // The limit goes into TOP. V_TA_TECNICOS has no default condition, so no WHERE is written.
        QTest::newRow("limite") << "V_TA_TECNICOS" << "|NOMBRE|IDTECNICO|" << "" << "" << "" << 50
                                << "SELECT TOP 50 NOMBRE,IDTECNICO FROM V_TA_TECNICOS ORDER BY NOMBRE" << "NOMBRE";
        // A search field from the caller becomes the order instead of the first column.
        QTest::newRow("orden del llamador") << "VT_CLIENTES" << "|RAZON_SOCIAL|CODIGO|" << "" << "CODIGO" << "" << 1000
                                            << "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 "
                                               "ORDER BY CODIGO"
                                            << "CODIGO";
        // A single column with no search field gives no statement and leaves the search field
        // empty.
        QTest::newRow("una columna sin orden") << "TA_UNA" << "|CODIGO|" << "" << "" << "" << 1000 << "" << "";
        QTest::newRow("una columna con orden") << "TA_UNA" << "|CODIGO|" << "" << "CODIGO" << "" << 1000
                                               << "SELECT TOP 1000 CODIGO FROM TA_UNA ORDER BY CODIGO" << "CODIGO";
        // With no columns there is no statement unless a search field is given. With one, all
        // columns are selected with *, and blank columns such as "  " count as none.
        QTest::newRow("sin columnas") << "TA_NADA" << "" << "" << "" << "" << 1000 << "" << "";
        QTest::newRow("sin columnas con orden") << "TA_NADA" << "  " << "" << "X" << "" << 1000
                                                << "SELECT TOP 1000 * FROM TA_NADA ORDER BY X" << "X";
    }
    void desdeMascara()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, campos);
        QFETCH(QString, filtro);
        QFETCH(QString, campoBusqueda);
        QFETCH(QString, where);
        QFETCH(int, limite);
        QFETCH(QString, sentencia);
        QFETCH(QString, ordenElegido);
        // The record as read back from its bytes.
        const Def_QConsulta registro =
            Def_QConsulta::leer(Def_QConsulta{QStringLiteral("T"), tabla, campos, filtro}.registro());
        // campoBusqueda is passed so that it can be changed. Afterwards it holds the order that
        // was chosen.
        const std::optional<QString> sql =
            SentenciaConsulta::desdeMascara(registro, limite, campoBusqueda, SentenciaConsulta::condicion(where));
        QCOMPARE(sql.value_or(QString()), sentencia);
        // campoBusqueda is a local filled by QFETCH, so this checks what desdeMascara wrote into
        // it.
        QCOMPARE(campoBusqueda, ordenElegido);
    }

    void desdeColumnas_data()
    {
        QTest::addColumn<QStringList>("columnas");
        QTest::addColumn<QString>("campoBusqueda");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("sentencia");
        // The kept columns come out in reverse order, ID is left out, and DESCRIPCION becomes the
        // order.
        QTest::newRow("al reves, orden por descripcion") << QStringList{"ID", "CODIGO", "DESCRIPCION", "PRECIO"} << "" << ""
                                                         << "SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM TA_X ORDER BY DESCRIPCION";
        // fechahora_grabacion is left out. With no descriptive column, the order is the first
        // column kept, CODIGO.
        QTest::newRow("primera tomada") << QStringList{"fechahora_grabacion", "CODIGO", "PRECIO"} << "" << ""
                                        << "SELECT TOP 1000 PRECIO,CODIGO FROM TA_X ORDER BY CODIGO";
        // Of the two descriptive columns, the later one, Detalle, becomes the order.
        // FECHAHORA_MODIFICACION is left out.
        QTest::newRow("la ultima descriptiva gana") << QStringList{"Nombre", "CODIGO", "Detalle", "FECHAHORA_MODIFICACION"}
                                                    << "" << "" << "SELECT TOP 1000 Detalle,CODIGO,Nombre FROM TA_X ORDER BY Detalle";
        QTest::newRow("orden del llamador") << QStringList{"CODIGO", "DESCRIPCION"} << "CODIGO" << ""
                                            << "SELECT TOP 1000 DESCRIPCION,CODIGO FROM TA_X ORDER BY CODIGO";
        // desdeColumnas takes the condition as given, already bracketed, and only puts WHERE
        // before it.
        QTest::newRow("con condicion") << QStringList{"CODIGO", "DESCRIPCION"} << "" << " (CODIGO > 'B') "
                                       << "SELECT TOP 1000 DESCRIPCION,CODIGO FROM TA_X WHERE  (CODIGO > 'B')  ORDER BY DESCRIPCION";
        // When every column is left out, * is selected with a space on each side, and no ORDER BY
        // is written.
        QTest::newRow("solo columnas omitidas") << QStringList{"Id"} << "" << ""
                                                << "SELECT TOP 1000  *  FROM TA_X";
    }
    void desdeColumnas()
    {
        QFETCH(QStringList, columnas);
        QFETCH(QString, campoBusqueda);
        QFETCH(QString, where);
        QFETCH(QString, sentencia);
        // The limit is fixed at 1000 here, so every row expects TOP 1000.
        QCOMPARE(SentenciaConsulta::desdeColumnas(QStringLiteral("TA_X"), columnas, 1000, campoBusqueda, where), sentencia);
    }

    void condicion_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("vacia") << "" << "";
        QTest::newRow("un caracter") << "x" << "x";
        // Once trimmed, the text is still one character, so it comes back unchanged, spaces
        // included.
        QTest::newRow("un caracter con espacios") << "  x " << "  x ";
        QTest::newRow("entre parentesis") << "IDZONA = 3" << " (IDZONA = 3) ";
        // A condition that already begins with a bracket is left as it is, even when that bracket
        // closes before the end.
        QTest::newRow("ya abre parentesis") << "(A = 1) OR B = 2" << "(A = 1) OR B = 2";
        // The bracket test looks at the first character as given, so a leading space makes the
        // condition get brackets again.
        QTest::newRow("espacio antes del parentesis") << " (A = 1)" << " ( (A = 1)) ";
    }
    void condicion()
    {
        QFETCH(QString, where);
        QFETCH(QString, resultado);
        QCOMPARE(SentenciaConsulta::condicion(where), resultado);
    }

    void limiteFilas_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("limite");
        QTest::newRow("50") << "50" << 50;
        // The value is rounded to the nearest whole number: 49.6 gives 50.
        QTest::newRow("redondeado") << "49.6" << 50;
        // Zero, blank and non-numeric values fall back to 1000.
        QTest::newRow("cero") << "0" << 1000;
        QTest::newRow("vacio") << "" << 1000;
        QTest::newRow("blanco de Cfg") << " " << 1000;
        QTest::newRow("sin digitos") << "muchas" << 1000;
    }
    void limiteFilas()
    {
        QFETCH(QString, valor);
        QFETCH(int, limite);
        QCOMPARE(SentenciaConsulta::limiteFilas(valor), limite);
    }

    void sentenciaCompleta_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("resultado");
        // Every occurrence of V_MA_ARTICULOS, in any case, becomes VT_MA_ARTICULOS. The rest of
        // the text keeps its case.
        QTest::newRow("articulos") << "select a.* from v_ma_articulos a, V_MA_ARTICULOS b order by 1"
                                   << "select a.* from VT_MA_ARTICULOS a, VT_MA_ARTICULOS b order by 1";
        // VT_MA_ARTICULOS does not contain V_MA_ARTICULOS as a substring, so it is left alone.
        QTest::newRow("vista ya buena") << "SELECT * FROM VT_MA_ARTICULOS" << "SELECT * FROM VT_MA_ARTICULOS";
        // Views other than the articles one are not renamed.
        QTest::newRow("otra tabla") << "select NOMBRE from V_TA_VENDEDORES" << "select NOMBRE from V_TA_VENDEDORES";
    }
    void sentenciaCompleta()
    {
        QFETCH(QString, sql);
        QFETCH(QString, resultado);
        QCOMPARE(SentenciaConsulta::conVistaArticulos(sql), resultado);
    }
};

QTEST_MAIN(TestSentenciaConsulta)
#include "tst_sentenciaconsulta.moc"
