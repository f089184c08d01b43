// The query-definition file: the record layout byte by byte, the default file, finding
// the file by either spelling of its name and a table's record in it, and the start-up
// step that prepares the lookup request.
#include "BaseConsultas.h"
#include "Def_QConsulta.h"
#include "Lib_ClsCons3.h"
#include "MascaraConsultas.h"
#include "MontajeTmpfs.h"
#include "TempFolder.h"
#include <QDir>
#include <QFile>
#include <QTest>

namespace {
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces any earlier content of the file. A failed open fails the running test, but QVERIFY
// returns only from this helper, so the caller goes on.
void escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Pads with spaces to exactly ancho bytes, the way each field is laid out in a record. texto must
// not be longer than ancho.
QByteArray relleno(const QByteArray& texto, int ancho) { return texto + QByteArray(ancho - texto.size(), ' '); }

// One whole 1202-byte record for a table that is not among the defaults, so kept records can be
// told apart from written ones.
QByteArray registroPropio()
{
    return Def_QConsulta{QStringLiteral("PROPIA"), QStringLiteral("TA_PROPIA"), QStringLiteral("|A|B|"), {}}.registro();
}

// Title of record n, read from offset n * 1202. Record 2, for instance, spans bytes 2404 to 3605.
QString titulo(const QByteArray& bytes, int n) { return Def_QConsulta::leer(bytes.mid(n * 1202, 1202)).Titulo.trimmed(); }
}  // namespace

class TestMascaraConsultas : public QObject {
    Q_OBJECT

private slots:
    // Fields sit at fixed offsets: title 0–99, table 100–199, columns 200–699, filter 700–1199,
    // then CRLF, 1202 bytes in all. Reading the bytes back must give the same title and columns.
    void registroEnSusPosiciones()
    {
        const Def_QConsulta d{QStringLiteral("CAMIÓN"), QStringLiteral("VT_X"), QStringLiteral("|A|B|"),
                              QStringLiteral("B > 1")};
        const QByteArray r = d.registro();
        QCOMPARE(r.size(), 1202);
        QCOMPARE(r.mid(0, 100), relleno("CAMI\xD3N", 100));  // one byte per character, Windows-1252
        QCOMPARE(r.mid(100, 100), relleno("VT_X", 100));
        QCOMPARE(r.mid(200, 500), relleno("|A|B|", 500));
        QCOMPARE(r.mid(700, 500), relleno("B > 1", 500));
        QCOMPARE(r.mid(1200), QByteArray("\r\n"));
        const Def_QConsulta leido = Def_QConsulta::leer(r);
        QCOMPARE(leido.Titulo.trimmed(), d.Titulo);
        QCOMPARE(leido.camposLimpios(), d.Campos);
    }

    void textosLimpios()
    {
        // Starts from an all-blank record and overwrites parts of the table and filter fields with
        // NUL and 0xFF bytes around the text.
        QByteArray r = Def_QConsulta{QString(), QString(), QString(), QString()}.registro();
        r.replace(100, 12, QByteArray("\0 vt_x\xFF\0   ", 12));
        r.replace(700, 8, QByteArray("\xFF" "A = 1\0\0", 8));
        const Def_QConsulta d = Def_QConsulta::leer(r);
        // The table field holds a NUL, a space, vt_x, 0xFF, a NUL and spaces. The cleaned table
        // keeps only vt_x, and its case is not changed.
        QCOMPARE(d.tablaLimpia(), QStringLiteral("vt_x"));
        // Here the filter field starts with 0xFF and ends in two NULs before the padding.
        QCOMPARE(d.filtroLimpio(), QStringLiteral("A = 1"));
    }

    void archivoPredeterminado()
    {
        TempFolder carpeta;
        const QString ruta = carpeta.file(QStringLiteral("consultas.bxd"));
        MascaraConsultas::escribirPredeterminados(ruta);
        const QByteArray bytes = leer(ruta);
        // Seven default records of 1202 bytes each: 7 * 1202 = 8414.
        QCOMPARE(bytes.size(), 8414);
        // The first default is the articles record, and its table field starts right after its
        // 100-byte title.
        QVERIFY(bytes.startsWith(relleno("ARTICULOS", 100) + "V_MA_ARTICULOS "));
        const QStringList tablas = {"V_MA_ARTICULOS", "VT_CLIENTES", "VT_PROVEEDORES", "MA_CONTACTOS",
                                    "V_TA_VENDEDORES", "V_TA_TECNICOS", "V_MA_MANTENIMIENTOS"};
        // The defaults follow one another in this order, each with no filter and each ending in
        // CRLF.
        for (int i = 0; i < tablas.size(); ++i) {
            const Def_QConsulta d = Def_QConsulta::leer(bytes.mid(i * 1202, 1202));
            QCOMPARE(d.tablaLimpia(), tablas[i]);
            QCOMPARE(d.filtroLimpio(), QString());
            QCOMPARE(bytes.mid(i * 1202 + 1200, 2), QByteArray("\r\n"));
        }
        // Records 1 and 3 also carry fixed column lists, with bars before, between and after the
        // names.
        QCOMPARE(Def_QConsulta::leer(bytes.mid(1202, 1202)).camposLimpios(), QStringLiteral("|RAZON_SOCIAL|CODIGO|CONTACTO|"));
        QCOMPARE(Def_QConsulta::leer(bytes.mid(3 * 1202, 1202)).camposLimpios(),
                 QStringLiteral("|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"));
    }

    // Appended after the records already there, also to a file spelt otherwise.
    void predeterminadosSeAgregan()
    {
        TempFolder carpeta;
        escribir(carpeta.file(QStringLiteral("consultas.bxd")),
                 Def_QConsulta{QStringLiteral("PROPIA"), QStringLiteral("TA_PROPIA"), QStringLiteral("|A|B|"), {}}.registro());
        // Asked for under the upper-case name, the defaults go into the lower-case file that
        // already exists, and no second file is made.
        MascaraConsultas::escribirPredeterminados(carpeta.file(QStringLiteral("CONSULTAS.BXD")));
        QVERIFY(!QFile::exists(carpeta.file(QStringLiteral("CONSULTAS.BXD"))));
        const QByteArray bytes = leer(carpeta.file(QStringLiteral("consultas.bxd")));
        // One record already there plus seven defaults: 8 * 1202 = 9616 bytes.
        QCOMPARE(bytes.size(), 8 * 1202);
        // The own record stays at index 0, so the first default sits at index 1.
        QCOMPARE(Def_QConsulta::leer(bytes.mid(1202, 1202)).Titulo.trimmed(), QStringLiteral("ARTICULOS"));
    }

    void archivoPorCualquierGrafia_data()
    {
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("pedido");
        // Each row creates the file under one spelling and asks for it under another, or under the
        // same one.
        QTest::newRow("arranque escribe, ventana pide") << "consultas.bxd" << "CONSULTAS.BXD";
        QTest::newRow("al reves") << "CONSULTAS.BXD" << "consultas.bxd";
        QTest::newRow("mezclado") << "Consultas.Bxd" << "CONSULTAS.bxd";
        QTest::newRow("igual") << "consultas.bxd" << "consultas.bxd";
    }
    void archivoPorCualquierGrafia()
    {
        QFETCH(QString, escrito);
        QFETCH(QString, pedido);
        TempFolder carpeta;
        escribir(carpeta.file(escrito), QByteArray());
        // The path returned keeps the spelling found on disk, not the one asked for.
        QCOMPARE(MascaraConsultas::ubicar(carpeta.file(pedido)), carpeta.file(escrito));
        // A name with no file under any spelling gives an empty string.
        QCOMPARE(MascaraConsultas::ubicar(carpeta.file(QStringLiteral("otra.bxd"))), QString());
    }

    void registroDeUnaTabla_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("titulo");
        // The table is matched after trimming and ignoring case, and only as a whole name. An
        // empty titulo means no record is expected.
        QTest::newRow("minusculas y espacios") << "  vt_clientes " << "CLIENTES";
        QTest::newRow("exacta") << "V_TA_VENDEDORES" << "VENDEDORES";
        // Two appended records share the table name in different cases, so the earlier one in the
        // file must be returned.
        QTest::newRow("primera en el archivo gana") << "TA_DOBLE" << "PRIMERA";
        QTest::newRow("ausente") << "TA_NADA" << "";
        // VT_CLIENTE is a prefix of VT_CLIENTES and must not match it.
        QTest::newRow("parte de un nombre no alcanza") << "VT_CLIENTE" << "";
    }
    void registroDeUnaTabla()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, titulo);
        TempFolder carpeta;
        const QString ruta = carpeta.file(QStringLiteral("consultas.bxd"));
        MascaraConsultas::escribirPredeterminados(ruta);
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::Append));
        // Appended after the seven defaults, so buscar must read past them to reach these.
        f.write(Def_QConsulta{QStringLiteral("PRIMERA"), QStringLiteral("TA_DOBLE"), QStringLiteral("|A|B|"), {}}.registro());
        f.write(Def_QConsulta{QStringLiteral("SEGUNDA"), QStringLiteral("ta_doble"), QStringLiteral("|C|D|"), {}}.registro());
        f.close();
        const std::optional<Def_QConsulta> d = MascaraConsultas::buscar(ruta, tabla);
        QCOMPARE(d.has_value(), !titulo.isEmpty());
        if (d)
            QCOMPARE(d->Titulo.trimmed(), titulo);
    }

    // Start-up: the request takes the connection and the file, writing it only when no
    // spelling of it exists.
    void preparacionDelArranque()
    {
        BaseConsultas base;
        base.abrir();
        // The first argument is the program folder, in which the file is expected under the name
        // consultas.bxd.
        PrepararConsultas(base.carpeta().path(), QStringLiteral("cadena"));
        Lib_ClsCons3& c = Lib_ClsCons3::instance();
        // The connection string, the flag and the path are read back from the shared instance
        // after the call.
        QCOMPARE(c.gConnString, QStringLiteral("cadena"));
        QVERIFY(c.gUsarMascarasConsultas);
        QCOMPARE(c.gRutaMascaraConsultas, base.carpeta().file(QStringLiteral("consultas.bxd")));
        // The file did not exist yet, so all seven defaults were written.
        QCOMPARE(leer(c.gRutaMascaraConsultas).size(), 8414);

        // The path is copied first because c refers to the instance that is released next.
        const QString escrito = c.gRutaMascaraConsultas;
        Lib_ClsCons3::release();
        QVERIFY(QFile::rename(escrito, base.carpeta().file(QStringLiteral("CONSULTAS.BXD"))));
        PrepararConsultas(base.carpeta().path(), QStringLiteral("cadena"));
        // No lower-case file appears beside the renamed one, and the renamed file keeps its seven
        // records with nothing appended.
        QVERIFY(!QFile::exists(base.carpeta().file(QStringLiteral("consultas.bxd"))));
        QCOMPARE(leer(base.carpeta().file(QStringLiteral("CONSULTAS.BXD"))).size(), 8414);
    }

    // A file left empty or torn by an earlier failure is written again at start; the
    // whole records it holds stay first. A file of whole records is left alone.
    void arranqueReescribeUnArchivoIncompleto_data()
    {
        QTest::addColumn<QByteArray>("anterior");
        QTest::addColumn<int>("registros");
        QTest::addColumn<QString>("primero");
        QTest::newRow("vacio") << QByteArray() << 7 << "ARTICULOS";
        // 600 bytes hold no whole record, so they are all dropped and only the defaults remain.
        QTest::newRow("medio registro") << registroPropio().left(600) << 7 << "ARTICULOS";
        // 1202 + 1201 = 2403 bytes. The first record is whole and is kept, the 1201-byte tail is
        // dropped, and seven defaults follow: 8 records.
        QTest::newRow("uno y medio") << registroPropio() + registroPropio().left(1201) << 8 << "PROPIA";
        // A file holding one whole record gets nothing added.
        QTest::newRow("entero, se respeta") << registroPropio() << 1 << "PROPIA";
    }
    void arranqueReescribeUnArchivoIncompleto()
    {
        QFETCH(QByteArray, anterior);
        QFETCH(int, registros);
        QFETCH(QString, primero);
        BaseConsultas base;
        base.abrir();
        const QString ruta = base.carpeta().file(QStringLiteral("consultas.bxd"));
        escribir(ruta, anterior);
        PrepararConsultas(base.carpeta().path(), QStringLiteral("cadena"));
        const QByteArray bytes = leer(ruta);
        QCOMPARE(bytes.size(), registros * 1202);
        // Index 0 is the first kept record, or the first default when no record was kept.
        QCOMPARE(titulo(bytes, 0), primero);
        if (registros >= 7)  // the defaults follow the whole records kept
            QCOMPARE(titulo(bytes, registros - 7), QStringLiteral("ARTICULOS"));
        // The file ends on a record boundary, so no torn tail survives.
        QCOMPARE(bytes.right(2), QByteArray("\r\n"));
    }

    // A disk that fills up while the file is written leaves the earlier file byte for
    // byte and no half-written file beside it; with room again the next start writes it.
    void discoLlenoConservaElArchivoAnterior()
    {
        BaseConsultas base;
        base.abrir();
        // A 64 KiB memory disk. The test is skipped where it cannot be mounted.
        MontajeTmpfs disco(64 * 1024);
        if (!disco.montado())
            QSKIP(qPrintable(disco.error()));
        const QString ruta = disco.path() + QStringLiteral("consultas.bxd");
        // 1202 + 100 = 1302 bytes: one whole record and a torn tail, so start-up tries to rewrite
        // the file.
        const QByteArray anterior = registroPropio() + QByteArray(100, 'x');
        escribir(ruta, anterior);
        // Takes up the remaining space so that the rewrite cannot succeed.
        QVERIFY(disco.llenar(QStringLiteral("relleno")));

        PrepararConsultas(disco.path(), QStringLiteral("cadena"));
        QCOMPARE(leer(ruta), anterior);
        // Hidden files are listed too, so a temporary file left behind by the failed write would
        // show up here.
        QCOMPARE(QDir(disco.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("consultas.bxd"), QStringLiteral("relleno")}));

        QVERIFY(QFile::remove(disco.path() + QStringLiteral("relleno")));
        // With room again, the whole record is kept, the 100 stray bytes are dropped and seven
        // defaults follow.
        PrepararConsultas(disco.path(), QStringLiteral("cadena"));
        const QByteArray bytes = leer(ruta);
        QCOMPARE(bytes.size(), 8 * 1202);
        QCOMPARE(bytes.left(1202), registroPropio());
        QCOMPARE(titulo(bytes, 1), QStringLiteral("ARTICULOS"));
    }

    // A program folder that cannot take the file (here a file stands where the folder
    // should be) leaves the request prepared all the same.
    void carpetaQueNoAceptaElArchivo()
    {
        BaseConsultas base;
        base.abrir();
        const QString noCarpeta = base.carpeta().file(QStringLiteral("no_es_carpeta"));
        escribir(noCarpeta, "x");
        // noCarpeta names a regular file, not a folder.
        PrepararConsultas(noCarpeta, QStringLiteral("cadena"));
        QVERIFY(Lib_ClsCons3::instance().gUsarMascarasConsultas);
        // The path is still built by appending /consultas.bxd to the folder given.
        QCOMPARE(Lib_ClsCons3::instance().gRutaMascaraConsultas, noCarpeta + QStringLiteral("/consultas.bxd"));
        QCOMPARE(leer(noCarpeta), QByteArray("x"));
    }
};

QTEST_MAIN(TestMascaraConsultas)
#include "tst_mascaraconsultas.moc"
