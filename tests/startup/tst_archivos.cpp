#include "ModGlobal.h"
#include "TempFolder.h"
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

namespace {
QByteArray bytesDePrueba(int largo)
{
    QByteArray datos(largo, Qt::Uninitialized);
    QRandomGenerator generador(largo);
    for (char& c : datos)
        c = static_cast<char>(generador.bounded(256));
    return datos;
}

void escribir(const QString& path, const QByteArray& datos)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(datos), datos.size());
}

QByteArray leer(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QDateTime momentoFijo() { return QDateTime(QDate(2005, 10, 7), QTime(14, 5, 9)); }
QDateTime momentoSiguiente() { return QDateTime(QDate(2005, 10, 7), QTime(14, 5, 58)); }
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
    void testigoEnElMismoMinutoReemplaza();
    void testigoDeUnArchivoInexistenteNoDejaCopia();
};

void TstArchivos::cleanup() { ModGlobal::ahora = &QDateTime::currentDateTime; }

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

void TstArchivos::copiarArchivoReemplazaElDestino()
{
    TempFolder tmp;
    escribir(tmp.file(QStringLiteral("origen.bin")), "corto");
    escribir(tmp.file(QStringLiteral("copia.bin")), bytesDePrueba(50000));
    QVERIFY(ModGlobal::CopiarArchivo(tmp.file(QStringLiteral("origen.bin")), tmp.file(QStringLiteral("copia.bin"))));
    QCOMPARE(leer(tmp.file(QStringLiteral("copia.bin"))), QByteArray("corto"));
}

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
    if (QFile::exists(QStringLiteral("/dev/full")))
        QVERIFY(!ModGlobal::CopiarArchivo(tmp.file(QStringLiteral("origen.bin")), QStringLiteral("/dev/full")));
}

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

void TstArchivos::testigoSinExtensionTerminaEnPunto()
{
    TempFolder tmp;
    ModGlobal::ahora = &momentoFijo;
    escribir(tmp.file(QStringLiteral("DETALLE")), "d");
    QString carpeta;
    ModGlobal::GuardaTestigoRecepcion(tmp.file(QStringLiteral("DETALLE")), QStringLiteral("7"), carpeta);
    QCOMPARE(QDir(carpeta).entryList(QDir::Files), QStringList{QStringLiteral("DETALLE.")});
}

void TstArchivos::testigoEnElMismoMinutoReemplaza()
{
    TempFolder tmp;
    const QString archivo = tmp.file(QStringLiteral("CLIENTES.TXT"));
    QString primera, segunda;
    ModGlobal::ahora = &momentoFijo;
    escribir(archivo, "primera version, la mas larga");
    ModGlobal::GuardaTestigoRecepcion(archivo, QStringLiteral("3"), primera);
    ModGlobal::ahora = &momentoSiguiente;
    escribir(archivo, "segunda");
    ModGlobal::GuardaTestigoRecepcion(archivo, QStringLiteral("3"), segunda);
    QCOMPARE(segunda, primera);
    QCOMPARE(leer(segunda + QStringLiteral("/CLIENTES.TXT")), QByteArray("segunda"));
}

void TstArchivos::testigoDeUnArchivoInexistenteNoDejaCopia()
{
    TempFolder tmp;
    ModGlobal::ahora = &momentoFijo;
    QString carpeta;
    ModGlobal::GuardaTestigoRecepcion(tmp.file(QStringLiteral("falta.txt")), QStringLiteral("9"), carpeta);
    QCOMPARE(carpeta, tmp.path() + QStringLiteral("TESTIGO/20051007/1405-9"));
    QVERIFY(QDir(carpeta).entryList(QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(TstArchivos)
#include "tst_archivos.moc"
