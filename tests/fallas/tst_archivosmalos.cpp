// Bad results files through "ruvanto importar" as a process: control bytes inside the
// fields, line ends that are not the handheld's, things that are no regular file, empty
// and cut files. Each case says how many vouchers get their date, how many keys are
// stored, the exit status and where the file ends up; the run must end in time.
#include "DefClientePalm.h"
#include "IntercambioPrueba.h"
#include "Programa.h"
#include "Utiles.h"
#include <QtTest>
#include <sys/stat.h>

namespace {
// Offsets of a few fields inside the short values the fixture uses.
constexpr int kRegistro = ClientePalm::Largo;

QByteArray registro(int n, const QString& clave = QString())
{
    Def_ClientePalm r;
    r.Cuenta = QStringLiteral("C00%1").arg(n);
    r.Nombre = QStringLiteral("Cliente");
    r.Fecha = QStringLiteral("01/03/2024");
    r.Tc = QStringLiteral("FA");
    r.IdComprobante = QStringLiteral("0001-000%1").arg(n);
    r.Bultos = QStringLiteral("1");
    r.Estado = QStringLiteral("E");
    r.Clave = clave;
    r.FechaEntrega = QStringLiteral("16/03/2024");
    r.HoraEntrega = QStringLiteral("09:15");
    return r.bytes();
}

// Record 1 as the handheld leaves it; record 2 delivered with a key captured for its
// customer (who has none), a NUL put inside one of its fields at `dentro` (the rest of
// the field moves right; a field that is full loses its last byte).
QByteArray conNul(const CampoRegistro& campo, int dentro)
{
    QByteArray segundo = registro(2, QStringLiteral("5678"));
    QByteArray valor = segundo.mid(campo.offset, campo.ancho);
    valor.insert(dentro, '\0');
    segundo.replace(campo.offset, campo.ancho, valor.left(campo.ancho));
    return registro(1) + segundo;
}

// Three delivered records whose line ends are replaced (a file copied as text).
QByteArray finesDeLinea(const QByteArray& fin)
{
    QByteArray todo;
    for (int n = 1; n <= 3; ++n)
        todo += registro(n).chopped(2) + fin;
    return todo;
}
}  // namespace

class TstArchivosMalos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void importar_data();
    void importar();
};

void TstArchivosMalos::initTestCase()
{
    QVERIFY2(QFile::exists(Programa::ejecutable()), qPrintable(Programa::ejecutable() + " is missing"));
}

void TstArchivosMalos::importar_data()
{
    QTest::addColumn<QString>("tipo");         // "archivo", "fifo", "carpeta" or "enlace"
    QTest::addColumn<QByteArray>("contenido");  // of the file (or of the link's target)
    QTest::addColumn<int>("fechados");          // vouchers with a delivery date afterwards
    QTest::addColumn<QString>("fecha2");        // voucher 2: "archivo" (the file's moment), "ahora", "" (none)
    QTest::addColumn<int>("claves");            // keys stored
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("destino");       // "carpeta" (stays) or "TESTIGO" (copied and deleted)

    const QString archivo = QStringLiteral("archivo");
    const QString carpeta = QStringLiteral("carpeta");
    const QString testigo = QStringLiteral("TESTIGO");
    const QByteArray sano = registro(1) + registro(2, QStringLiteral("5678"));
    QTest::newRow("two whole records") << archivo << sano << 2 << "archivo" << 1 << 0 << testigo;
    // A control byte inside a value is cleaned away; the rest still names the voucher or customer.
    QTest::newRow("NUL in the account") << archivo << conNul(ClientePalm::Cuenta, 2) << 2 << "archivo" << 1 << 0
                                        << testigo;
    QTest::newRow("NUL in the type code") << archivo << conNul(ClientePalm::Tc, 1) << 2 << "archivo" << 1 << 0
                                          << testigo;
    QTest::newRow("NUL in the voucher number")
        << archivo << conNul(ClientePalm::IdComprobante, 5) << 2 << "archivo" << 1 << 0 << testigo;
    QTest::newRow("NUL in the key") << archivo << conNul(ClientePalm::Clave, 2) << 2 << "archivo" << 1 << 0 << testigo;
    // A NUL where the state is: not delivered, its key not taken either.
    QTest::newRow("NUL in the state") << archivo << conNul(ClientePalm::Estado, 0) << 1 << "" << 0 << 0 << testigo;
    // A moment that is no date: the voucher is dated now.
    QTest::newRow("NUL in the date") << archivo << conNul(ClientePalm::FechaEntrega, 2) << 2 << "ahora" << 1 << 0
                                     << testigo;
    QTest::newRow("NUL in the time") << archivo << conNul(ClientePalm::HoraEntrega, 2) << 2 << "ahora" << 1 << 0
                                     << testigo;
    // Line ends not where the handheld writes them: nothing is read, the file stays and it is said.
    QTest::newRow("LF-only line ends") << archivo << finesDeLinea("\n") << 0 << "" << 0 << 1 << carpeta;
    QTest::newRow("CR-only line ends") << archivo << finesDeLinea("\r") << 0 << "" << 0 << 1 << carpeta;
    QTest::newRow("no line ends") << archivo << finesDeLinea("") << 0 << "" << 0 << 1 << carpeta;
    // No regular file: not opened (a pipe would never end), left where it is, said.
    QTest::newRow("FIFO") << QStringLiteral("fifo") << QByteArray() << 0 << "" << 0 << 1 << carpeta;
    QTest::newRow("directory") << QStringLiteral("carpeta") << QByteArray() << 0 << "" << 0 << 1 << carpeta;
    QTest::newRow("symlink") << QStringLiteral("enlace") << sano << 0 << "" << 0 << 1 << carpeta;
    // No records: copied and deleted.
    QTest::newRow("0 bytes") << archivo << QByteArray() << 0 << "" << 0 << 0 << testigo;
    // A last record cut short: the handheld is still writing; nothing is read, the file stays.
    QTest::newRow("last record without its line end") << archivo << sano.chopped(2) << 0 << "" << 0 << 1 << carpeta;
    QTest::newRow("last record cut after its state")
        << archivo << sano.left(kRegistro + ClientePalm::Clave.offset) << 0 << "" << 0 << 1 << carpeta;
}

void TstArchivosMalos::importar()
{
    QFETCH(QString, tipo);
    QFETCH(QByteArray, contenido);
    QFETCH(int, fechados);
    QFETCH(QString, fecha2);
    QFETCH(int, claves);
    QFETCH(int, estado);
    QFETCH(QString, destino);

    IntercambioPrueba b;
    const QString carpeta = b.tmp().makeFolder(QStringLiteral("vdor1"));
    b.vendedor(QStringLiteral("   1"), QStringLiteral("Ana"), carpeta);
    for (int n = 1; n <= 3; ++n) {
        b.cliente(QStringLiteral("C00%1").arg(n), QVariant());
        b.comprobante({n, "FA", QStringLiteral("0001-000%1").arg(n), "2024-03-01", QStringLiteral("C00%1").arg(n),
                       "Cliente", "d", "l", "   1"});
    }
    const QString resultados = carpeta + QStringLiteral("ClientesHH.txt");
    if (tipo == QLatin1String("archivo")) {
        IntercambioPrueba::escribir(resultados, contenido);
    } else if (tipo == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(resultados).constData(), 0600), 0);
    } else if (tipo == QLatin1String("carpeta")) {
        QVERIFY(QDir().mkdir(resultados));
    } else {
        const QString destinoEnlace = b.tmp().file(QStringLiteral("otro.txt"));
        IntercambioPrueba::escribir(destinoEnlace, contenido);
        QVERIFY(QFile::link(destinoEnlace, resultados));
    }
    const QFileInfo antes(resultados);

    Programa programa(b.tmp().path(), b.archivoBase());
    const Corrida c = programa.comando({QStringLiteral("importar")}, 30000);

    QVERIFY2(c.aTiempo, "the import did not end");
    QVERIFY2(c.estado == estado, qPrintable(c.out + c.err));
    const QString fechadosAhora
        = b.valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE FechaEntrega IS NOT NULL"));
    QVERIFY2(fechadosAhora == QString::number(fechados), qPrintable(fechadosAhora + "\n" + c.out + c.err));
    const QString fecha = b.valor(QStringLiteral("SELECT FechaEntrega FROM V_MV_CPTE WHERE Id = 2"));
    const bool delArchivo = fecha.startsWith(QLatin1String("2024-03-16")) && fecha.contains(QLatin1String("09:15"));
    if (fecha2 == QLatin1String("archivo"))
        QVERIFY2(delArchivo, qPrintable(fecha));
    else if (fecha2 == QLatin1String("ahora"))
        QVERIFY2(!delArchivo && fecha != QLatin1String("<null>"), qPrintable(fecha));
    else
        QCOMPARE(fecha, QStringLiteral("<null>"));
    QCOMPARE(b.valor(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTASADIC WHERE Clave IS NOT NULL")),
             QString::number(claves));
    if (claves > 0)
        QCOMPARE(b.valor(QStringLiteral("SELECT Clave FROM MA_CUENTASADIC WHERE Codigo = 'C002'")),
                 Utiles::CodificarClave(QStringLiteral("5678")));

    const QFileInfo despues(resultados);
    if (destino == QLatin1String("carpeta")) {
        QVERIFY2(c.err.contains(QStringLiteral("Queda en su carpeta")), qPrintable(c.err));
        QVERIFY(despues.exists() || despues.isSymLink());
        QCOMPARE(despues.isDir(), antes.isDir());
        QCOMPARE(despues.isSymLink(), antes.isSymLink());
        if (tipo == QLatin1String("archivo") || tipo == QLatin1String("enlace"))
            QCOMPARE(Fallas::leer(resultados), contenido);
        QCOMPARE(Fallas::archivos(b.tmp().file(QStringLiteral("TESTIGO"))), QStringList());
    } else {
        QVERIFY(!despues.exists());
        QCOMPARE(Fallas::copiasIguales(b.tmp().path(), QStringLiteral("ClientesHH.txt"), contenido).size(), 1);
    }
}

QTEST_GUILESS_MAIN(TstArchivosMalos)
#include "tst_archivosmalos.moc"
