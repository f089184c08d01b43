/*
 * Exercises ModGlobal's file routines: the file-exists check, whole-file copy, and the dated
 * "testigo" copy kept under a TESTIGO folder. The testigo copy comes in two forms: a plain form
 * that only reports the folder used, and a verified form that rereads the copy, compares it with
 * its source and gives a reason on failure. Tests replace the clock hook ModGlobal::ahora and the
 * copy hook ModGlobal::copiarTestigo to fix folder names and inject faulty copies, and cleanup
 * restores both after each test function. Disk-full and read-only cases run on a small tmpfs
 * mount, with ProgramFolder pointed at it so that TESTIGO lands there.
 */
#include "ModGlobal.h"
#include "MontajeTmpfs.h"
#include "ProgramFolder.h"
#include "TempFolder.h"
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <cerrno>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <sys/stat.h>

namespace {
// Seeding the generator with the length gives each size the same bytes on every run, so a failing
// row repeats exactly; bounded(256) covers every byte value, zero included.
QByteArray bytesDePrueba(int largo)
{
    // Uninitialized skips zero-filling, because the loop overwrites every byte anyway.
    QByteArray datos(largo, Qt::Uninitialized);
    QRandomGenerator generador(largo);
    for (char& c : datos)
        c = static_cast<char>(generador.bounded(256));
    return datos;
}

// QVERIFY and QCOMPARE here return only from this helper: the calling test goes on after a failed
// write, but QTest has already recorded the failure.
void escribir(const QString& path, const QByteArray& datos)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(datos), datos.size());
}

// An unreadable or absent file reads as the marker "<missing>", so a comparison fails with a
// visible value instead of matching an empty file.
QByteArray leer(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Both moments fall in the minute 14:05, at seconds 09 and 58, so both give the folder name 1405
// and the later copy has to find a free name beside the earlier one.
QDateTime momentoFijo() { return QDateTime(QDate(2005, 10, 7), QTime(14, 5, 9)); }
QDateTime momentoSiguiente() { return QDateTime(QDate(2005, 10, 7), QTime(14, 5, 58)); }

// Every file under the folder, so that a test sees any copy left behind.
QStringList archivosBajo(const QString& carpeta)
{
    QStringList archivos;
    // QDir::Files with Subdirectories lists files at every depth but not the folders, so an empty
    // dated folder left behind does not count.
    QDirIterator it(carpeta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        archivos << it.next();
    return archivos;
}

// A copy step that makes a faulty copy of the same name: the last byte changed, one
// byte less or one byte more.
QString alteracion;
// Makes a true copy with the real CopiarANuevo first, then rereads and rewrites it changed, so the
// verified routine finds a file of the expected name whose bytes differ.
bool copiarAlterado(const QString& origen, const QString& destino, QString& error)
{
    // A failure of the real copy is passed on as it is, with its error text.
    if (!ModGlobal::CopiarANuevo(origen, destino, error))
        return false;
    QByteArray datos = leer(destino);
    // For a 40000-byte source: "cambiado" flips bit 0x20 of the last byte and keeps 40000 bytes,
    // "corto" leaves 39999, and any other value, such as "largo", gives 40001.
    if (alteracion == QLatin1String("cambiado"))
        datos.back() = static_cast<char>(datos.back() ^ 0x20);
    else if (alteracion == QLatin1String("corto"))
        datos.chop(1);
    else
        datos.append('x');
    QFile f(destino);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(datos) == datos.size();
}
}  // namespace

class TstArchivos : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void existeArchivo();
    void copiarArchivo_data();
    void copiarArchivo();
    void copiarArchivoReemplazaElDestino();
    void copiarArchivoFallido();
    void testigoGuardaUnaCopiaFechada();
    void testigoSinExtensionTerminaEnPunto();
    void testigoEnElMismoMinutoNoPisaLaCopiaAnterior();
    void testigoDeUnArchivoInexistenteNoDejaCopia();
    void testigoVerificado();
    void testigoVerificadoDetectaUnaCopiaDistinta_data();
    void testigoVerificadoDetectaUnaCopiaDistinta();
    void testigoVerificadoEnDiscoLleno();
    void testigoVerificadoEnDiscoDeSoloLectura();
    void testigoVerificadoDeUnArchivoInexistente();
};

// Runs after every test function, whether it passed or failed, so a test that stops midway cannot
// leave momentoFijo or copiarAlterado in force for the next one.
void TstArchivos::cleanup()
{
    ModGlobal::ahora = &QDateTime::currentDateTime;
    ModGlobal::copiarTestigo = &ModGlobal::CopiarANuevo;
}

// Only a file counts, whether empty or not; a folder and an empty path both give false.
void TstArchivos::existeArchivo()
{
    TempFolder tmp;
    escribir(tmp.file(QStringLiteral("a.txt")), "x");
    escribir(tmp.file(QStringLiteral("vacio.txt")), QByteArray());
    QVERIFY(ModGlobal::ExisteArchivo(tmp.file(QStringLiteral("a.txt"))));
    QVERIFY(ModGlobal::ExisteArchivo(tmp.file(QStringLiteral("vacio.txt"))));
    QVERIFY(!ModGlobal::ExisteArchivo(tmp.file(QStringLiteral("falta.txt"))));
    QVERIFY(!ModGlobal::ExisteArchivo(tmp.makeFolder(QStringLiteral("carpeta"))));
    QVERIFY(!ModGlobal::ExisteArchivo(QString()));
}

// Sizes sit at and around 16384 and 32768 bytes: 40000 is 32768 plus a 7232-byte remainder, and 3
// * 32768 + 5 is 98309, so exact multiples, a remainder and several rounds are each covered.
void TstArchivos::copiarArchivo_data()
{
    QTest::addColumn<int>("largo");
    QTest::newRow("empty") << 0;
    QTest::newRow("one byte") << 1;
    QTest::newRow("one block") << 16384;
    QTest::newRow("exact pair of blocks") << 32768;
    QTest::newRow("pair and a leading part") << 40000;
    QTest::newRow("several pairs") << 3 * 32768 + 5;
}

// The source is reread too, to show that copying leaves it unchanged.
void TstArchivos::copiarArchivo()
{
    QFETCH(int, largo);
    TempFolder tmp;
    const QByteArray datos = bytesDePrueba(largo);
    escribir(tmp.file(QStringLiteral("origen.bin")), datos);
    QVERIFY(ModGlobal::CopiarArchivo(tmp.file(QStringLiteral("origen.bin")), tmp.file(QStringLiteral("copia.bin"))));
    QCOMPARE(leer(tmp.file(QStringLiteral("copia.bin"))), datos);
    QCOMPARE(leer(tmp.file(QStringLiteral("origen.bin"))), datos);
}

// The destination starts at 50000 bytes and the source has 5; an exact 5-byte result shows that
// the old content is cut off, not just overwritten at its head.
void TstArchivos::copiarArchivoReemplazaElDestino()
{
    TempFolder tmp;
    escribir(tmp.file(QStringLiteral("origen.bin")), "corto");
    escribir(tmp.file(QStringLiteral("copia.bin")), bytesDePrueba(50000));
    QVERIFY(ModGlobal::CopiarArchivo(tmp.file(QStringLiteral("origen.bin")), tmp.file(QStringLiteral("copia.bin"))));
    QCOMPARE(leer(tmp.file(QStringLiteral("copia.bin"))), QByteArray("corto"));
}

// Each case must return false; only the missing-source case also checks that no destination file
// appears.
void TstArchivos::copiarArchivoFallido()
{
    TempFolder tmp;
    escribir(tmp.file(QStringLiteral("origen.bin")), bytesDePrueba(40000));
    // Missing source: nothing is created.
    QVERIFY(!ModGlobal::CopiarArchivo(tmp.file(QStringLiteral("falta.bin")), tmp.file(QStringLiteral("copia.bin"))));
    QVERIFY(!QFile::exists(tmp.file(QStringLiteral("copia.bin"))));
    // A folder is no source.
    QVERIFY(!ModGlobal::CopiarArchivo(tmp.makeFolder(QStringLiteral("dir")), tmp.file(QStringLiteral("copia.bin"))));
    // Destination that cannot be created.
    QVERIFY(!ModGlobal::CopiarArchivo(tmp.file(QStringLiteral("origen.bin")), tmp.file(QStringLiteral("no/hay/copia.bin"))));
    // A disk that fills up while writing is a failure, never a copy.
    MontajeTmpfs disco(64 * 1024);
    // When the mount cannot be made, only this disk-full case is left out; the rest of the test
    // still runs.
    if (disco.montado()) {
        // The filler takes the mount's space, so the 40000-byte source cannot fit.
        QVERIFY(disco.llenar(QStringLiteral("relleno")));
        QVERIFY(!ModGlobal::CopiarArchivo(tmp.file(QStringLiteral("origen.bin")), disco.path() + QStringLiteral("copia.bin")));
    }
    // A pipe or a device is no copy's place: refused without opening it, and left as it was.
    const QString fifo = tmp.file(QStringLiteral("tuberia"));
    // Opening a named pipe for writing blocks until a reader opens it, which is why the copy must
    // refuse the pipe before opening it.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!ModGlobal::CopiarArchivo(tmp.file(QStringLiteral("origen.bin")), fifo));
    struct stat st {};
    // lstat looks at the path itself, showing that it is still a FIFO and was not replaced by a
    // regular file.
    QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    // The system's /dev/full only when it is the character device the check expects.
    struct stat antes {};
    // /dev/full fails every write with ENOSPC; comparing st_rdev before and after shows that the
    // same device node is still there.
    if (::lstat("/dev/full", &antes) == 0 && S_ISCHR(antes.st_mode)) {
        QVERIFY(!ModGlobal::CopiarArchivo(tmp.file(QStringLiteral("origen.bin")), QStringLiteral("/dev/full")));
        struct stat despues {};
        QCOMPARE(::lstat("/dev/full", &despues), 0);
        QVERIFY(S_ISCHR(despues.st_mode));
        QCOMPARE(despues.st_rdev, antes.st_rdev);
    }
}

// The copy goes into TESTIGO/<day>/<hour><minute>-<seller> under the temporary folder: 14:05:09
// with seller "12" gives the folder 1405-12.
void TstArchivos::testigoGuardaUnaCopiaFechada()
{
    TempFolder tmp;
    ModGlobal::ahora = &momentoFijo;
    const QString vendedor = tmp.makeFolder(QStringLiteral("v12"));
    escribir(vendedor + QStringLiteral("ClientesHH.txt"), "registro");
    QString carpeta;
    ModGlobal::GuardaTestigoRecepcion(vendedor + QStringLiteral("ClientesHH.txt"), QStringLiteral("12"), carpeta);
    QCOMPARE(carpeta, tmp.path() + QStringLiteral("TESTIGO/20051007/1405-12"));
    QCOMPARE(leer(carpeta + QStringLiteral("/ClientesHH.txt")), QByteArray("registro"));
    // The file itself is left where it was.
    QCOMPARE(leer(vendedor + QStringLiteral("ClientesHH.txt")), QByteArray("registro"));
}

// A name with no extension is copied with a trailing dot, so DETALLE becomes "DETALLE.".
void TstArchivos::testigoSinExtensionTerminaEnPunto()
{
    TempFolder tmp;
    ModGlobal::ahora = &momentoFijo;
    escribir(tmp.file(QStringLiteral("DETALLE")), "d");
    QString carpeta;
    ModGlobal::GuardaTestigoRecepcion(tmp.file(QStringLiteral("DETALLE")), QStringLiteral("7"), carpeta);
    QCOMPARE(QDir(carpeta).entryList(QDir::Files), QStringList{QStringLiteral("DETALLE.")});
}

// A second copy within the same minute goes beside the first, which stays as it was;
// another file of the same run joins the copy folder that has no file of its name.
void TstArchivos::testigoEnElMismoMinutoNoPisaLaCopiaAnterior()
{
    // The first CLIENTES.TXT, at 14:05:09, makes 1405-3. DETALLE.TXT has a different name, so it
    // joins that same folder. The second CLIENTES.TXT, at 14:05:58, finds its name taken and goes
    // to 1405-3-2, and the verified copy goes to 1405-3-3.
    TempFolder tmp;
    const QString archivo = tmp.file(QStringLiteral("CLIENTES.TXT"));
    const QString detalle = tmp.file(QStringLiteral("DETALLE.TXT"));
    const QString minuto = tmp.path() + QStringLiteral("TESTIGO/20051007/1405-3");
    QString primera, segunda, tercera, carpetaDetalle;
    ModGlobal::ahora = &momentoFijo;
    escribir(archivo, "primera version, la mas larga");
    ModGlobal::GuardaTestigoRecepcion(archivo, QStringLiteral("3"), primera);
    escribir(detalle, "detalle");
    ModGlobal::GuardaTestigoRecepcion(detalle, QStringLiteral("3"), carpetaDetalle);
    ModGlobal::ahora = &momentoSiguiente;
    escribir(archivo, "segunda");
    ModGlobal::GuardaTestigoRecepcion(archivo, QStringLiteral("3"), segunda);
    escribir(archivo, "tercera");
    QString motivo, copia;
    QVERIFY2(ModGlobal::GuardaTestigoVerificado(archivo, QStringLiteral("3"), copia, motivo), qPrintable(motivo));
    // The verified form gives the path of the copied file, not its folder, so the folder is taken
    // from it.
    tercera = QFileInfo(copia).path();

    QCOMPARE(primera, minuto);
    QCOMPARE(carpetaDetalle, minuto);
    QCOMPARE(segunda, minuto + QStringLiteral("-2"));
    QCOMPARE(tercera, minuto + QStringLiteral("-3"));
    QCOMPARE(leer(primera + QStringLiteral("/CLIENTES.TXT")), QByteArray("primera version, la mas larga"));
    QCOMPARE(leer(primera + QStringLiteral("/DETALLE.TXT")), QByteArray("detalle"));
    QCOMPARE(leer(segunda + QStringLiteral("/CLIENTES.TXT")), QByteArray("segunda"));
    QCOMPARE(leer(copia), QByteArray("tercera"));
    // Four files: two in the first folder and one in each of the other two.
    QCOMPARE(archivosBajo(tmp.path() + QStringLiteral("TESTIGO")).size(), 4);
}

// Even for a missing source, the routine reports the folder it would use; no file is found there.
void TstArchivos::testigoDeUnArchivoInexistenteNoDejaCopia()
{
    TempFolder tmp;
    ModGlobal::ahora = &momentoFijo;
    QString carpeta;
    ModGlobal::GuardaTestigoRecepcion(tmp.file(QStringLiteral("falta.txt")), QStringLiteral("9"), carpeta);
    QCOMPARE(carpeta, tmp.path() + QStringLiteral("TESTIGO/20051007/1405-9"));
    QVERIFY(QDir(carpeta).entryList(QDir::Files).isEmpty());
}

// motivo starts non-empty and releida holds older bytes, so the test shows that success clears the
// reason and replaces the read-back buffer rather than adding to it.
void TstArchivos::testigoVerificado()
{
    TempFolder tmp;
    ModGlobal::ahora = &momentoFijo;
    const QByteArray datos = bytesDePrueba(100000);
    const QString archivo = tmp.makeFolder(QStringLiteral("v12")) + QStringLiteral("ClientesHH.txt");
    escribir(archivo, datos);
    QString copia, motivo = QStringLiteral("sin cambiar");
    QByteArray releida = "de antes";
    QVERIFY(ModGlobal::GuardaTestigoVerificado(archivo, QStringLiteral("12"), copia, motivo, QString(), &releida));
    QCOMPARE(motivo, QString());
    QCOMPARE(copia, tmp.path() + QStringLiteral("TESTIGO/20051007/1405-12/ClientesHH.txt"));
    QCOMPARE(leer(copia), datos);
    QCOMPARE(releida, datos);  // the copy as read back, in more than one piece
    QCOMPARE(leer(archivo), datos);
}

void TstArchivos::testigoVerificadoDetectaUnaCopiaDistinta_data()
{
    QTest::addColumn<QString>("modo");
    QTest::newRow("mismo largo, un byte distinto") << "cambiado";
    QTest::newRow("un byte de menos") << "corto";
    QTest::newRow("un byte de mas") << "largo";
}

void TstArchivos::testigoVerificadoDetectaUnaCopiaDistinta()
{
    QFETCH(QString, modo);
    TempFolder tmp;
    ModGlobal::ahora = &momentoFijo;
    alteracion = modo;
    // Every testigo copy in this test goes through copiarAlterado, so the verified routine
    // receives a wrong copy under the right name.
    ModGlobal::copiarTestigo = &copiarAlterado;
    const QByteArray datos = bytesDePrueba(40000);
    const QString archivo = tmp.makeFolder(QStringLiteral("v5")) + QStringLiteral("ClientesHH.txt");
    escribir(archivo, datos);
    QString copia, motivo;
    // On a mismatch the result is false, the copy path stays empty, the reason names both files,
    // and the faulty copy is removed, so nothing remains under TESTIGO.
    QVERIFY(!ModGlobal::GuardaTestigoVerificado(archivo, QStringLiteral("5"), copia, motivo));
    QCOMPARE(copia, QString());
    QCOMPARE(motivo, QStringLiteral("La copia %1TESTIGO/20051007/1405-5/ClientesHH.txt no es igual al archivo %2")
                         .arg(tmp.path(), archivo));
    // The faulty copy is no copy: it is not left for anyone to trust.
    QCOMPARE(archivosBajo(tmp.path() + QStringLiteral("TESTIGO")), QStringList());
    QCOMPARE(leer(archivo), datos);
}

// A 64 KiB mount cannot hold the 200000-byte file. The verified form's reason names the source and
// target and ends with the system text for ENOSPC. The plain form still reports its folder, and
// nothing is left anywhere on the mount.
void TstArchivos::testigoVerificadoEnDiscoLleno()
{
    TempFolder tmp;
    MontajeTmpfs disco(64 * 1024);
    if (!disco.montado())
        QSKIP(qPrintable(disco.error()));
    // Pointing ProgramFolder at the mount is what places TESTIGO on the full disk.
    ProgramFolder::setOverride(disco.path());
    ModGlobal::ahora = &momentoFijo;
    const QByteArray datos = bytesDePrueba(200000);
    const QString archivo = tmp.file(QStringLiteral("ClientesHH.txt"));
    escribir(archivo, datos);

    QString copia, motivo;
    QVERIFY(!ModGlobal::GuardaTestigoVerificado(archivo, QStringLiteral("8"), copia, motivo));
    QCOMPARE(copia, QString());
    QVERIFY2(motivo.startsWith(QStringLiteral("No se pudo copiar %1 en %2TESTIGO/20051007/1405-8/ClientesHH.txt: ")
                                   .arg(archivo, disco.path())),
             qPrintable(motivo));
    QVERIFY2(motivo.endsWith(qt_error_string(ENOSPC)), qPrintable(motivo));
    // The routine of the other callers passes over the same failure silently.
    QString carpeta;
    ModGlobal::GuardaTestigoRecepcion(archivo, QStringLiteral("8"), carpeta);
    QCOMPARE(carpeta, disco.path() + QStringLiteral("TESTIGO/20051007/1405-8"));
    QCOMPARE(archivosBajo(disco.path()), QStringList());
    QCOMPARE(leer(archivo), datos);
}

// On a read-only mount the failure comes from creating TESTIGO itself, with the EROFS text, before
// any dated folder is named.
void TstArchivos::testigoVerificadoEnDiscoDeSoloLectura()
{
    TempFolder tmp;
    MontajeTmpfs disco(64 * 1024, MontajeTmpfs::SoloLectura);
    if (!disco.montado())
        QSKIP(qPrintable(disco.error()));
    ProgramFolder::setOverride(disco.path());
    const QString archivo = tmp.file(QStringLiteral("ClientesHH.txt"));
    escribir(archivo, "registro");
    QString copia, motivo;
    QVERIFY(!ModGlobal::GuardaTestigoVerificado(archivo, QStringLiteral("8"), copia, motivo));
    QCOMPARE(copia, QString());
    QCOMPARE(motivo, QStringLiteral("No se pudo crear la carpeta %1TESTIGO: %2").arg(disco.path(), qt_error_string(EROFS)));
    QCOMPARE(leer(archivo), QByteArray("registro"));
}

void TstArchivos::testigoVerificadoDeUnArchivoInexistente()
{
    TempFolder tmp;
    ModGlobal::ahora = &momentoFijo;
    QString copia, motivo;
    // A missing source fails at the copy step; the reason starts with the source name, and TESTIGO
    // stays empty.
    QVERIFY(!ModGlobal::GuardaTestigoVerificado(tmp.file(QStringLiteral("falta.txt")), QStringLiteral("9"), copia, motivo));
    QVERIFY2(motivo.startsWith(QStringLiteral("No se pudo copiar %1 en ").arg(tmp.file(QStringLiteral("falta.txt")))),
             qPrintable(motivo));
    QCOMPARE(archivosBajo(tmp.path() + QStringLiteral("TESTIGO")), QStringList());
}

// Runs with a core application only, since these tests use no widgets.
QTEST_GUILESS_MAIN(TstArchivos)
#include "tst_archivos.moc"
