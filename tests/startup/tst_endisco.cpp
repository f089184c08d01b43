// Writing aside and flushing: a full disk leaves the previous file whole and no
// half-written file beside it; a path that is not there is reported with the system's text.
#include "EnDisco.h"
#include "MontajeTmpfs.h"
#include "TempFolder.h"
#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>

namespace {
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}  // namespace

class TstEnDisco : public QObject {
    Q_OBJECT
private slots:
    void grabarReemplazaElArchivo()
    {
        TempFolder tmp;
        const QString ruta = tmp.file(QStringLiteral("a.bxd"));
        QString error;
        QVERIFY2(EnDisco::grabar(ruta, "primero, el mas largo", error), qPrintable(error));
        QVERIFY2(EnDisco::grabar(ruta, "segundo", error), qPrintable(error));
        QCOMPARE(leer(ruta), QByteArray("segundo"));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.bxd")});
        QVERIFY2(EnDisco::asentarConCarpeta(ruta, error), qPrintable(error));
    }

    void grabarEnDiscoLlenoConservaElAnterior()
    {
        MontajeTmpfs disco(64 * 1024);
        if (!disco.montado())
            QSKIP(qPrintable(disco.error()));
        const QString ruta = disco.path() + QStringLiteral("a.bxd");
        QString error;
        QVERIFY2(EnDisco::grabar(ruta, "anterior", error), qPrintable(error));
        QVERIFY(disco.llenar(QStringLiteral("relleno")));
        QVERIFY(!EnDisco::grabar(ruta, QByteArray(20000, 'n'), error));
        QCOMPARE(error, qt_error_string(ENOSPC));
        QCOMPARE(leer(ruta), QByteArray("anterior"));
        QCOMPARE(QDir(disco.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("a.bxd"), QStringLiteral("relleno")}));
    }

    void asentarLoQueNoEsta()
    {
        TempFolder tmp;
        QString error;
        QVERIFY(!EnDisco::asentar(tmp.file(QStringLiteral("falta")), error));
        QCOMPARE(error, qt_error_string(ENOENT));
        QVERIFY(!EnDisco::asentarConCarpeta(tmp.file(QStringLiteral("falta")), error));
    }
};

QTEST_GUILESS_MAIN(TstEnDisco)
#include "tst_endisco.moc"
