// "ruvanto demo": its arguments, the files and folders it leaves, and what it prints.
#include "DemoCommand.h"
#include "ProgramFolder.h"
#include "TempFolder.h"
#include "Utiles.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTextStream>
#include <QtTest>

namespace {

// Holds the exit status and the text written to each stream by one DemoCommand::run call.
struct Salida {
    int estado = -1;
    QString out;
    QString err;
};

// Both streams write into the strings of the returned Salida, so tests can inspect the output and
// errors after the run.
Salida ejecutar(const QStringList& args)
{
    Salida s;
    QTextStream out(&s.out);
    QTextStream err(&s.err);
    s.estado = DemoCommand::run(args, out, err);
    return s;
}

// Runs a statement on a database file and gives its rows, each as its values joined by "|".
QStringList consultar(const QString& archivo, const QString& sql)
{
    QStringList filas;
    {
        // The inner scope ends this QSqlDatabase handle before removeDatabase. Removing a
        // connection while a handle to it is still alive makes Qt warn that the connection is
        // still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lectura"));
        db.setDatabaseName(archivo);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(sql);
            while (q.next()) {
                QStringList valores;
                // Reads columns until value(i) is invalid, so any column count is joined without
                // asking for the record. For example, "Clave, Valor" gives "QUVA_VDOR_1|<folder>".
                for (int i = 0; q.value(i).isValid(); ++i)
                    valores << q.value(i).toString();
                filas << valores.join(QLatin1Char('|'));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lectura"));
    return filas;
}

}  // namespace

class TstDemoCommand : public QObject {
    Q_OBJECT

private slots:
    void usoIncorrecto_data();
    void usoIncorrecto();
    void ayuda();
    void creaBaseYCarpetasDeVendedores();
    void clavesDeClientesCodificadas();
    void reemplazaLaDemoAnterior();
    void carpetaPorOmision();
    void unFalloDejaLaDemoAnterior();
};

// Each motivo only has to appear somewhere in the error output. "10000" is rejected because seller
// codes have at most four digits, and "--semilla=-3" checks the "option=value" form.
void TstDemoCommand::usoIncorrecto_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("falta el valor") << QStringList{"--vendedores"} << "falta el valor de --vendedores";
    QTest::newRow("cero vendedores") << QStringList{"--vendedores", "0"} << "--vendedores";
    QTest::newRow("codigo de cinco cifras") << QStringList{"--vendedores", "10000"} << "--vendedores";
    QTest::newRow("comprobantes negativos") << QStringList{"--comprobantes", "-1"} << "--comprobantes";
    QTest::newRow("lineas no numericas") << QStringList{"--lineas", "x"} << "--lineas";
    QTest::newRow("semilla negativa") << QStringList{"--semilla=-3"} << "--semilla";
    QTest::newRow("opcion desconocida") << QStringList{"--zona", "1"} << "--zona";
    QTest::newRow("opcion corta") << QStringList{"-v"} << "-v";
    QTest::newRow("dos carpetas") << QStringList{"uno", "dos"} << "dos";
    QTest::newRow("carpeta con punto y coma") << QStringList{"a;b"} << "a;b";
}

void TstDemoCommand::usoIncorrecto()
{
    QFETCH(QStringList, args);
    QFETCH(QString, motivo);
    TempFolder carpeta;
    const QString antes = QDir::currentPath();
    QVERIFY(QDir::setCurrent(carpeta.path()));  // a folder argument would land here
    const Salida s = ejecutar(args);
    QDir::setCurrent(antes);
    // Usage errors must give status 2 with the usage text on the error stream, and print nothing
    // on standard output.
    QCOMPARE(s.estado, 2);
    QVERIFY2(s.err.contains(motivo) && s.err.contains(QLatin1String("Uso: ruvanto demo")), qPrintable(s.err));
    QVERIFY(s.out.isEmpty());
    // The current folder must still be empty, so rejected arguments create no files or folders.
    QCOMPARE(QDir(carpeta.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TstDemoCommand::ayuda()
{
    // --ayuda succeeds with status 0 and prints the usage on standard output.
    const Salida s = ejecutar({QStringLiteral("--ayuda")});
    QCOMPARE(s.estado, 0);
    QVERIFY(s.out.startsWith(QLatin1String("Uso: ruvanto demo [CARPETA]")));
}

void TstDemoCommand::creaBaseYCarpetasDeVendedores()
{
    TempFolder tmp;
    // The folder name contains a space, to check the paths the command writes and prints.
    const QString carpeta = tmp.path() + QStringLiteral("con espacio");
    // Mixes the "--option value" and "--option=value" forms in one call.
    const Salida s = ejecutar({carpeta, QStringLiteral("--vendedores"), QStringLiteral("3"),
                               QStringLiteral("--comprobantes=40"), QStringLiteral("--lineas"), QStringLiteral("2"),
                               QStringLiteral("--semilla"), QStringLiteral("7")});
    QCOMPARE(s.estado, 0);
    const QString archivo = carpeta + QStringLiteral("/ruvanto.db");
    QVERIFY(QFile::exists(archivo));
    // The 40 vouchers with 2 lines each give the 80 lines counted on the next line.
    QCOMPARE(consultar(archivo, QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE")), QStringList{"40"});
    QCOMPARE(consultar(archivo, QStringLiteral("SELECT COUNT(*) FROM V_mv_CpteInsumos")), QStringList{"80"});
    // One folder per seller, on disk and under the seller's key.
    const QStringList carpetas = consultar(
        archivo, QStringLiteral("SELECT Clave, Valor FROM TA_CONFIGURACION WHERE Clave LIKE 'QUVA_VDOR_%' ORDER BY Clave"));
    QCOMPARE(carpetas.size(), 3);
    for (int n = 1; n <= 3; ++n) {
        // Folders are numbered from 1 and end in "/", so seller 2 expects "<carpeta>/palm/vdor2/"
        // both in the setting and on disk.
        const QString esperada = carpeta + QStringLiteral("/palm/vdor%1/").arg(n);
        QCOMPARE(carpetas.at(n - 1), QStringLiteral("QUVA_VDOR_%1|").arg(n) + esperada);
        QVERIFY(QDir(esperada).exists());
    }
    // The command line that opens the program on it, each parameter one shell word.
    QVERIFY2(s.out.contains(QStringLiteral("ruvanto \"@Server=sqlite;\" \"@DbName=%1;\" \"@Usuario=admin;\" \"@Password=;\"")
                                .arg(archivo)),
             qPrintable(s.out));
    QVERIFY(s.err.isEmpty());
}

void TstDemoCommand::clavesDeClientesCodificadas()
{
    // Stored as the results import stores them, so the export decodes them back.
    TempFolder tmp;
    // Runs with 400 vouchers so that enough customers get a key to check.
    QCOMPARE(ejecutar({tmp.path() + QStringLiteral("demo"), QStringLiteral("--comprobantes"), QStringLiteral("400")}).estado, 0);
    const QStringList claves = consultar(tmp.path() + QStringLiteral("demo/ruvanto.db"),
                                         QStringLiteral("SELECT Clave FROM MA_CUENTASADIC WHERE Clave IS NOT NULL"));
    QVERIFY(!claves.isEmpty());
    // A decoded key must be exactly six characters from A–Z and 2–9.
    const QRegularExpression llana(QStringLiteral("^[A-Z2-9]{6}$"));
    int distintas = 0;
    for (const QString& guardada : claves) {
        const QString clave = Utiles::DecodificarClave(guardada);
        QVERIFY2(llana.match(clave).hasMatch(), qPrintable(guardada + QStringLiteral(" -> ") + clave));
        // Counts stored keys that differ from their decoded form, so at least one key must
        // actually be stored encoded rather than as plain text.
        distintas += guardada != clave;
    }
    QVERIFY(distintas > 0);
}

void TstDemoCommand::reemplazaLaDemoAnterior()
{
    TempFolder tmp;
    const QString carpeta = tmp.path() + QStringLiteral("demo");
    QCOMPARE(ejecutar({carpeta, QStringLiteral("--comprobantes"), QStringLiteral("30")}).estado, 0);
    // Leftovers of an interrupted run: a journal would be played back into the new file.
    for (const QString& resto : {QStringLiteral("/ruvanto.db-journal"), QStringLiteral("/ruvanto.db.nuevo")}) {
        QFile f(carpeta + resto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("basura");
    }
    // A count of 12 rather than 30 shows the earlier database was replaced. The file list then
    // shows that both leftover files were removed.
    QCOMPARE(ejecutar({carpeta, QStringLiteral("--comprobantes"), QStringLiteral("12")}).estado, 0);
    QCOMPARE(consultar(carpeta + QStringLiteral("/ruvanto.db"), QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE")),
             QStringList{"12"});
    QCOMPARE(QDir(carpeta).entryList(QDir::Files), QStringList{"ruvanto.db"});
}

void TstDemoCommand::carpetaPorOmision()
{
    TempFolder programa;
    const Salida s = ejecutar({QStringLiteral("--comprobantes"), QStringLiteral("5"), QStringLiteral("--vendedores"),
                               QStringLiteral("2")});
    QCOMPARE(s.estado, 0);
    // With no folder argument, the database is expected under ProgramFolder::path() followed by
    // "demo/".
    const QString archivo = ProgramFolder::path() + QStringLiteral("demo/ruvanto.db");
    QCOMPARE(consultar(archivo, QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE")), QStringList{"5"});
    QVERIFY(QDir(ProgramFolder::path() + QStringLiteral("demo/palm/vdor2")).exists());
}

void TstDemoCommand::unFalloDejaLaDemoAnterior()
{
    TempFolder tmp;
    const QString carpeta = tmp.path() + QStringLiteral("demo");
    QCOMPARE(ejecutar({carpeta, QStringLiteral("--vendedores"), QStringLiteral("2")}).estado, 0);
    // A file where the third seller's folder should go.
    QFile estorbo(carpeta + QStringLiteral("/palm/vdor3"));
    QVERIFY(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    // The failing run must exit with status 1 and name vdor3 in its error. The count that follows
    // shows the two-seller database from the first run is still there.
    const Salida s = ejecutar({carpeta, QStringLiteral("--vendedores"), QStringLiteral("3")});
    QCOMPARE(s.estado, 1);
    QVERIFY2(s.err.contains(QLatin1String("vdor3")), qPrintable(s.err));
    QCOMPARE(consultar(carpeta + QStringLiteral("/ruvanto.db"), QStringLiteral("SELECT COUNT(*) FROM v_ta_vendedores")),
             QStringList{"2"});
}

QTEST_GUILESS_MAIN(TstDemoCommand)
#include "tst_democommand.moc"
