// The suite's table descriptions (every naming rule, and the lookup they run) and the
// messages of a failed save (conversion, Nulls, duplicate key, everything else).
#include "DB_Dll.h"
#include "DescripcionTabla.h"
#include "Lib_ClsCons3.h"
#include "Lib_FrmCons3.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "TratarErrorGrabacion.h"
#include <QComboBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

namespace {
// Opening shared by both conversion messages; the field name passed to TratarErrorGrabacion
// follows it, as in Conversion + 'Importe'.
const QString Conversion = QStringLiteral(
    "Verifique las siguientes opciones: \r\n\r\n1) Ha ingresado letras donde debe ingresar numeros\r\n\r\n"
    "2) Debe ingresar una fecha y el formato es incorrecto\r\n\r\nEn el campo: ");
}  // namespace

// Each test gets its own SQLite file, opened through the DB_Dll singleton, and checks
// DescripcionTabla and TratarErrorGrabacion against it.
class TestDescripcionTabla : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> m_carpeta;

private slots:
    // Builds the file with a plain Qt connection first, then opens it the way the application
    // does.
    void init()
    {
        m_carpeta = std::make_unique<TempFolder>();
        const QString archivo = m_carpeta->file(QStringLiteral("suite.db"));
        {
            // The inner block destroys this connection and its query before removeDatabase, which
            // Qt needs for a connection no longer in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(archivo);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE TA_CONFIGURACION (Clave VARCHAR(50) PRIMARY KEY, Valor VARCHAR(255), "
                                          "ValorAux VARCHAR(255), Grupo VARCHAR(50), PoliticaNegocio SMALLINT)")));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE V_TA_Bancos (IDBanco VARCHAR(4) PRIMARY KEY, DESCRIPCION VARCHAR(40))")));
            // Three banks, of which only Galicia matches the 'gal' typed in consulta.
            QVERIFY(q.exec(QStringLiteral("INSERT INTO V_TA_Bancos VALUES ('B1', 'Nacion'), ('B2', 'Galicia'), ('B3', 'Macro')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        // Releasing both singletons makes the next instance() open a connection to this test's
        // file instead of keeping the previous test's.
        Lib_ClsCons3::release();
        DB_Dll::release();
        DB_Dll& db = DB_Dll::instance();
        // An ADO-style string whose Server=sqlite selects SQLite and whose Database is the file
        // just built.
        db.OpenServerADODB(false, 3,
                           QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =") + archivo + QStringLiteral(";UId=;Pwd=;"),
                           false);
        // gOpenFlag is what tells whether the open succeeded.
        QVERIFY(db.gOpenFlag);
    }
    // Clears the callback and releases the singletons before deleting the folder, so no open
    // connection still holds the file when it goes.
    void cleanup()
    {
        Lib_FrmCons3::setAlMostrarse(nullptr);
        Lib_ClsCons3::release();
        DB_Dll::release();
        m_carpeta.reset();
    }

    void reglas_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QStringList>("columnas");  // description, code, third
        // Tables no rule names leave all three outputs as passed in, shown by d0, c0 and t0 coming
        // back.
        const QStringList sinCambio{"d0", "c0", "t0"};
        QTest::newRow("retenciones") << "V_TA_RETENCIONES" << QStringList{"Descripcion", "IdRetencion", ""};
        QTest::newRow("tipos de comprobante") << "v_ta_cpte" << QStringList{"Descripcion", "CODIGO", ""};
        QTest::newRow("bancos") << "V_TA_Bancos" << QStringList{"DESCRIPCION", "IDBanco", ""};
        // Case counts: the lower-case name gives IDbanco where V_TA_Bancos gives IDBanco.
        QTest::newRow("bancos en minusculas") << "v_ta_bancos" << QStringList{"DESCRIPCION", "IDbanco", ""};
        QTest::newRow("tecnicos") << "V_TA_Tecnicos" << QStringList{"NOMBRE", "IDTecnico", ""};
        // Tecnicos gives IDTecnico without the final s, while Unidad, which has none, stays whole
        // in IDUnidad.
        QTest::newRow("unidad sin s") << "V_TA_Unidad" << QStringList{"DESCRIPCION", "IDUnidad", ""};
        QTest::newRow("compra venta") << "V_TA_CPRA_VTA" << QStringList{"DESCRIPCION", "IDCOND_CPRA_VTA", ""};
        QTest::newRow("tipo de articulo") << "V_TA_TipoArticulo" << QStringList{"DESCRIPCION", "IDTIPO", ""};
        QTest::newRow("origen") << "V_TA_ORIGEN" << QStringList{"DESCRIPCION", "IDORIGEN", ""};
        QTest::newRow("personal") << "P_TA_Grupos" << QStringList{"Descripcion", "IDGrupo", ""};
        // Unlike Grupos, Areas keeps its s in IDAreas, and P_TA_Funciones keeps it too.
        QTest::newRow("areas conserva la s") << "P_TA_Areas" << QStringList{"Descripcion", "IDAreas", ""};
        QTest::newRow("titulos en minusculas") << "p_ta_titulos" << QStringList{"Descripcion", "IDtitulo", ""};
        QTest::newRow("empresas") << "P_MA_Empresas" << QStringList{"NombreEmpresa", "IDEmpresa", ""};
        QTest::newRow("sindicatos") << "P_SINDICATOS" << QStringList{"Descripcion", "IdSindicato", ""};
        QTest::newRow("funciones sin quitar s") << "P_TA_Funciones" << QStringList{"DESCRIPCION", "IDFunciones", ""};
        QTest::newRow("rubros") << "TA_Rubros" << QStringList{"DESCRIPCION", "IDRubro", ""};
        QTest::newRow("ta tipo de articulo") << "TA_TipoArticulo" << QStringList{"DESCRIPCION", "IDTIPO", ""};
        QTest::newRow("clientes de personal") << "P_MA_Clientes" << QStringList{"RAZON_SOCIAL", "IDCLIENTE", ""};
        // Several tables fill the third output with the description column again, while
        // TA_USUARIOS and V_MA_PRECIOSCAB leave it empty.
        QTest::newRow("ta cpte") << "TA_Cpte" << QStringList{"DESCRIPCION", "CODIGO", "DESCRIPCION"};
        QTest::newRow("vista de articulos") << "V_MA_ARTICULOS" << QStringList{"DESCRIPCION", "IDARTICULO", "DESCRIPCION"};
        QTest::newRow("articulos") << "ma_articulos" << QStringList{"DESCRIPCION", "IDarticulo", "DESCRIPCION"};
        QTest::newRow("modelos") << "MA_MODELOS" << QStringList{"NOMBRE", "NOMBRE", "NOMBRE"};
        QTest::newRow("choferes") << "MA_CHOFERES" << QStringList{"APELLIDO", "CODIGO", "NOMBRES"};
        QTest::newRow("destinatarios") << "MA_DESTINATARIOS" << QStringList{"NOMBRE", "CODIGO", "NOMBRE"};
        QTest::newRow("vehiculos") << "MA_VEHICULOS" << QStringList{"PATENTE", "PATENTE", "MODELO"};
        QTest::newRow("ejercicios") << "MV_EJERCICIOS" << QStringList{"DESCRIPCION", "PERIODO", "DESCRIPCION"};
        QTest::newRow("reparto") << "V_MV_REPARTO" << QStringList{"IDCOMPLEMENTO", "IDREPARTO", "FECHA"};
        QTest::newRow("usuarios") << "TA_USUARIOS" << QStringList{"NOMBRE", "NOMBRE", ""};
        QTest::newRow("listas de precios") << "V_MA_PRECIOSCAB" << QStringList{"NOMBRE", "IDLISTA", ""};
        QTest::newRow("otra ta") << "TA_ZONAS" << QStringList{"DESCRIPCION", "CODIGO", "DESCRIPCION"};
        QTest::newRow("proveedores") << "ma_proveedores" << QStringList{"Razon_Social", "Codigo", "Razon_Social"};
        QTest::newRow("agentes") << "MA_AGENTES" << QStringList{"Razon_Social", "Codigo", "Razon_Social"};
        QTest::newRow("clientes") << "MA_CLIENTES" << QStringList{"Razon_Social", "Codigo", "Codigo_sucursal"};
        QTest::newRow("otra ma") << "MA_ZONAS" << QStringList{"Descripcion", "Codigo", "Descripcion"};
        QTest::newRow("entre corchetes") << "[ma_cargos]" << QStringList{"nombre", "Codigo", "nombre"};
        QTest::newRow("movimientos de proyectos") << "MV_PROYECTOS" << QStringList{"ASUNTO", "ID", "ASUNTO"};
        QTest::newRow("vendedores: sin regla") << "v_ta_vendedores" << sinCambio;
        QTest::newRow("otros movimientos: sin regla") << "MV_CAJA" << sinCambio;
        QTest::newRow("vt_clientes: sin regla") << "VT_CLIENTES" << sinCambio;
    }
    void reglas()
    {
        QFETCH(QString, tabla);
        QFETCH(QStringList, columnas);
        QString descripcion = QStringLiteral("d0"), codigo = QStringLiteral("c0"), tercera = QStringLiteral("t0");
        // With false and no filter no lookup opens; only the three strings passed in change.
        DescripcionTabla(tabla, descripcion, codigo, tercera, false, QString());
        QCOMPARE((QStringList{descripcion, codigo, tercera}), columnas);
    }

    void consulta_data()
    {
        QTest::addColumn<bool>("aceptar");
        QTest::addColumn<QString>("codigo");
        // Accepting returns B2, the only bank matching 'gal'; cancelling empties the code instead
        // of leaving 'previo'.
        QTest::newRow("aceptada") << true << "B2";
        QTest::newRow("cancelada") << false << "";
    }
    void consulta()
    {
        QFETCH(bool, aceptar);
        QFETCH(QString, codigo);
        QString mostrada, devuelto;
        // Runs when the lookup form appears: records its statement and returned column, types
        // 'gal' and clicks Aceptar or Cancelar as the row says.
        Lib_FrmCons3::setAlMostrarse([&](Lib_FrmCons3& d) {
            mostrada = d.sqlOriginal();
            devuelto = d.CampoDevuelto;
            QTest::keyClicks(d.CmbSearch[0], QStringLiteral("gal"));
            QTest::mouseClick(aceptar ? d.CmdAceptar : d.CmdCancelar, Qt::LeftButton);
        });
        QString descripcion, cod = QStringLiteral("previo"), tercera;
        // With true the lookup opens on the table's description and code columns, the filter text
        // placed after the table name.
        DescripcionTabla(QStringLiteral("V_TA_Bancos"), descripcion, cod, tercera, true,
                         QStringLiteral("where IDBanco <> 'B9'"));
        // Shape of the statement: select, the two columns joined by a comma, from, table, filter,
        // then a trailing space.
        QCOMPARE(mostrada, QStringLiteral("select DESCRIPCION,IDBanco from V_TA_Bancos where IDBanco <> 'B9' "));
        QCOMPARE(devuelto, QStringLiteral("IDBanco"));
        QCOMPARE(cod, codigo);
        // descripcion receives the column name, not the chosen bank's name.
        QCOMPARE(descripcion, QStringLiteral("DESCRIPCION"));
    }

    // A table no rule knows opens the lookup with empty column lists.
    void consultaDeTablaDesconocida()
    {
        ScriptedPrompts prompts;
        // The failing statement raises one prompt, answered Abort.
        prompts.answers({Vb::Abort});
        QString mostrada;
        // A value only the callback can replace, so an empty result proves the form was shown.
        QString devuelto = QStringLiteral("<no mostrado>");
        Lib_FrmCons3::setAlMostrarse([&](Lib_FrmCons3& d) {
            mostrada = d.sqlOriginal();
            devuelto = d.CampoDevuelto;
        });
        QString descripcion, codigo, tercera;
        DescripcionTabla(QStringLiteral("XX_OTRA"), descripcion, codigo, tercera, true, QString());
        // Empty column names leave just the comma, and the empty filter leaves two trailing
        // spaces.
        QCOMPARE(mostrada, QStringLiteral("select , from XX_OTRA  "));
        QCOMPARE(devuelto, QString());
        QCOMPARE(codigo, QString());
        QCOMPARE(prompts.count(), 1);  // the statement cannot run
    }

    void errorDeGrabacion_data()
    {
        QTest::addColumn<long>("numero");
        QTest::addColumn<long>("nativo");  // 0: the collection stays empty
        QTest::addColumn<int>("respuesta");  // of the error treatment; 0 none asked
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<int>("quedan");  // errors left in the collection
        // The conversion message wins although the native code is the duplicate-key one, and the
        // error stays in the collection; from an E_FAIL the same message has a trailing space in
        // its title and the collection is emptied.
        QTest::newRow("conversion") << long(ErrNum::DataConversion) << 2627L << 0 << "Error en conversion de datos"
                                    << Conversion + "Importe" << 0 << 1;
        QTest::newRow("conversion del motor") << long(ErrNum::E_FAIL) << 1010L << 0 << "Error en conversion de datos "
                                              << Conversion + "Importe" << 0 << 0;
        // Native 515 gives the NULOS message, whose text is 'Descripcion del Error: ', the native
        // code, ' - ' and the item's description.
        QTest::newRow("nulos") << long(ErrNum::E_FAIL) << 515L << 0 << "Error en conversion de datos - NULOS NO PERMITIDO"
                               << "Descripcion del Error: 515 - fallo del motor" << 0 << 0;
        QTest::newRow("clave duplicada")
            << long(ErrNum::IntegrityViolation) << 2627L << 0 << "Clave Duplicada"
            << "Descripcion del Error: 2627 - fallo del motor\r\n\r\nLa grabacion se ha cancelado... Cambie el campo "
               "principal e intente grabar nuevamente"
            << 0 << 0;
        // Other native errors go to the common error treatment; its answer is returned as is, and
        // after Retry the error stays in the collection.
        QTest::newRow("otro error del motor, reintentar") << long(ErrNum::E_FAIL) << 8152L << int(Vb::Retry) << "" << ""
                                                          << int(Vb::Retry) << 1;
        // With no engine error and PathNotFound the common treatment is asked too, and Ignore or
        // Abort comes back unchanged with nothing left.
        QTest::newRow("sin errores del motor, ignorar") << long(ErrNum::PathNotFound) << 0L << int(Vb::Ignore) << "" << ""
                                                        << int(Vb::Ignore) << 0;
        QTest::newRow("sin errores del motor, abandonar") << long(ErrNum::PathNotFound) << 0L << int(Vb::Abort) << "" << ""
                                                          << int(Vb::Abort) << 0;
    }
    void errorDeGrabacion()
    {
        QFETCH(long, numero);
        QFETCH(long, nativo);
        QFETCH(int, respuesta);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        QFETCH(int, resultado);
        QFETCH(int, quedan);
        // The collection belongs to the shared connection, so it is cleared first and then given
        // at most one item: number, description, source, SQL state and native code.
        ErrorCollection& errores = DB_Dll::instance().gCnn->errors();
        errores.clear();
        if (nativo != 0)
            errores.add(ErrorItem{numero, QStringLiteral("fallo del motor"), QStringLiteral("motor"), QStringLiteral("HY000"), nativo});
        ScriptedPrompts prompts;
        // Rows with no treatment answer expect an OK-only message box, so OK is scripted for them.
        prompts.answers({respuesta == 0 ? int(Vb::OK) : respuesta});
        QCOMPARE(TratarErrorGrabacion(AppError(numero, QStringLiteral("fallo"), QStringLiteral("Prueba")),
                                      QStringLiteral("Importe")),
                 resultado);
        // Every row raises exactly one prompt.
        QCOMPARE(prompts.count(), 1);
        if (respuesta == 0) {
            QCOMPARE(prompts.lastTitle(), titulo);
            QCOMPARE(prompts.lastText(), texto);
            QCOMPARE(prompts.last().icon, int(Vb::Critical));
            QCOMPARE(prompts.last().buttons, int(Vb::OKOnly));
        } else {
            // The common error treatment, for the routine that saves.
            QVERIFY(prompts.lastTitle().contains(QStringLiteral("Actualizar Datos")));
        }
        QCOMPARE(errores.count(), quedan);
    }

    // A real duplicate key of the engine.
    void claveDuplicadaDelMotor()
    {
        Connection& cn = *DB_Dll::instance().gCnn;
        try {
            // B1 already exists and IDBanco is the primary key, so the insert is rejected and the
            // connection throws AppError.
            cn.execute(QStringLiteral("INSERT INTO V_TA_Bancos VALUES ('B1', 'Otro')"));
            QFAIL("the duplicate key was accepted");
        } catch (const AppError& e) {
            QCOMPARE(cn.errors().count(), 1);
            // Read before the treatment runs, because TratarErrorGrabacion empties the collection,
            // as the last check shows.
            const QString descripcion = cn.errors().item(0).description;
            ScriptedPrompts prompts;
            prompts.answers({Vb::OK});
            QCOMPARE(TratarErrorGrabacion(e, QString()), 0);
            QCOMPARE(prompts.lastTitle(), QStringLiteral("Clave Duplicada"));
            QVERIFY(prompts.lastText().startsWith(QStringLiteral("Descripcion del Error: 2627 - ") + descripcion));
            QCOMPARE(cn.errors().count(), 0);
        }
    }

    // An answer of the error treatment other than 3, 4 or 5 gives 0.
    void otraRespuesta()
    {
        DB_Dll::instance().gCnn->errors().clear();
        ScriptedPrompts prompts;
        // With no engine error and no scripted answer, the result is 0.
        QCOMPARE(TratarErrorGrabacion(AppError(0, QString()), QString()), 0);
    }
};

// QTEST_MAIN creates a QApplication, needed because the lookup is a widget form.
QTEST_MAIN(TestDescripcionTabla)
#include "tst_descripciontabla.moc"
