// Writing aside and flushing: a full disk leaves the previous file whole and no
// half-written file beside it; a path that is not there is reported with the system's text.
#include "EnDisco.h"
#include "MontajeTmpfs.h"
#include "TempFolder.h"
#include <QDir>
#include <QFile>
#include <QTest>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace {
// Reads the whole file, or returns the marker <missing> when it cannot be opened, so a vanished
// file fails the comparison instead of reading as empty.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}  // namespace

class TstEnDisco : public QObject {
    Q_OBJECT
private slots:
    // The shorter second content catches any tail left over from the longer first one. The folder
    // listing, hidden files included, must show no side file left behind.
    void grabarReemplazaElArchivo()
    {
        TempFolder tmp;
        const QString ruta = tmp.file(QStringLiteral("a.bxd"));
        QString error;
        QVERIFY2(EnDisco::grabar(ruta, "primero, el mas largo", error), qPrintable(error));
        QVERIFY2(EnDisco::grabar(ruta, "segundo", error), qPrintable(error));
        QCOMPARE(leer(ruta), QByteArray("segundo"));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.bxd")});
        // Flushing the file together with its folder must succeed after the writes.
        QVERIFY2(EnDisco::asentarConCarpeta(ruta, error), qPrintable(error));
    }

    void grabarEnDiscoLlenoConservaElAnterior()
    {
        // A 64 KiB tmpfs mount; when it cannot be made, the test is skipped with the mount's own
        // error text.
        MontajeTmpfs disco(64 * 1024);
        if (!disco.montado())
            QSKIP(qPrintable(disco.error()));
        const QString ruta = disco.path() + QStringLiteral("a.bxd");
        QString error;
        QVERIFY2(EnDisco::grabar(ruta, "anterior", error), qPrintable(error));
        // Once relleno takes up the space, the 20000-byte write must fail with the system's text
        // for ENOSPC.
        QVERIFY(disco.llenar(QStringLiteral("relleno")));
        QVERIFY(!EnDisco::grabar(ruta, QByteArray(20000, 'n'), error));
        QCOMPARE(error, qt_error_string(ENOSPC));
        QCOMPARE(leer(ruta), QByteArray("anterior"));
        // Only the original and the filler remain, so the failed write removed whatever it had
        // started.
        QCOMPARE(QDir(disco.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("a.bxd"), QStringLiteral("relleno")}));
    }

    // Only a regular file is replaced: a pipe or a folder of the name is refused and stays;
    // a link is written through to its target.
    void grabarSoloSobreUnArchivo()
    {
        TempFolder tmp;
        QString error;
        const QString fifo = tmp.file(QStringLiteral("tuberia"));
        // Creates a named pipe with owner read and write; mkfifo returns 0 when it succeeds.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!EnDisco::grabar(fifo, "datos", error));
        QVERIFY2(error.contains(QStringLiteral("no se reemplaza")), qPrintable(error));
        const QString carpeta = tmp.makeFolder(QStringLiteral("carpeta"));
        QVERIFY(!EnDisco::grabar(tmp.file(QStringLiteral("carpeta")), "datos", error));
        QVERIFY(QFileInfo(carpeta).isDir());
        struct stat st {};
        // lstat does not follow links, so this checks that the pipe itself is still a pipe after
        // the refused write.
        QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));

        const QString real = tmp.file(QStringLiteral("real.bxd"));
        QVERIFY2(EnDisco::grabar(real, "viejo", error), qPrintable(error));
        // Creates a symbolic link to real.bxd; after the write through it, the name must still be
        // a link and the target must hold the new bytes.
        QVERIFY(QFile::link(real, tmp.file(QStringLiteral("enlace.bxd"))));
        QVERIFY2(EnDisco::grabar(tmp.file(QStringLiteral("enlace.bxd")), "nuevo", error), qPrintable(error));
        QVERIFY(QFileInfo(tmp.file(QStringLiteral("enlace.bxd"))).isSymLink());
        QCOMPARE(leer(real), QByteArray("nuevo"));
    }

    void asentarLoQueNoEsta()
    {
        TempFolder tmp;
        QString error;
        // A missing path fails with the system's text for ENOENT, and the variant that also
        // flushes the folder fails as well.
        QVERIFY(!EnDisco::asentar(tmp.file(QStringLiteral("falta")), error));
        QCOMPARE(error, qt_error_string(ENOENT));
        QVERIFY(!EnDisco::asentarConCarpeta(tmp.file(QStringLiteral("falta")), error));
    }
};

QTEST_GUILESS_MAIN(TstEnDisco)
#include "tst_endisco.moc"
