// The copies in TESTIGO and the error log BXERR.LOG quote customers' names and addresses: what
// the program creates of them is for its owner and group only, whatever the umask lets through.
#include "ErrorLog.h"
#include "ModGlobal.h"
#include "TempFolder.h"
#include <QFile>
#include <QTest>
#include <sys/stat.h>

namespace {
unsigned modo(const QString& ruta)
{
    struct stat datos {};
    return ::stat(QFile::encodeName(ruta).constData(), &datos) == 0 ? datos.st_mode & 07777 : 0xFFFF;
}
}  // namespace

class TstPermisos : public QObject {
    Q_OBJECT
    mode_t m_umask = 0;

private slots:
    void init() { m_umask = ::umask(022); }
    void cleanup() { ::umask(m_umask); }
    void testigo();
    void registroDeErrores();
};

void TstPermisos::testigo()
{
    TempFolder carpeta;
    QVERIFY(carpeta.isValid());
    const QString archivo = carpeta.file("ClientesHH.txt");
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("E 0001\r\n") == 8);
    f.close();
    QString copia, motivo;
    QVERIFY2(ModGlobal::GuardaTestigoVerificado(archivo, "1", copia, motivo), qPrintable(motivo));
    // TESTIGO, its day and the copy's folder.
    const QString dia = QFileInfo(QFileInfo(copia).path()).path();
    for (const QString& c : {carpeta.file("TESTIGO"), dia, QFileInfo(copia).path()})
        QCOMPARE(modo(c), 0750u);
}

void TstPermisos::registroDeErrores()
{
    TempFolder carpeta;
    QVERIFY(carpeta.isValid());
    const QString nuevo = carpeta.file("BXERR.LOG");
    ErrorLog::agregar(nuevo, "primera");
    QCOMPARE(modo(nuevo), 0640u);
    // One the administrator opened keeps the mode given to it.
    QVERIFY(QFile::setPermissions(nuevo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                             | QFileDevice::ReadOther));
    ErrorLog::agregar(nuevo, "segunda");
    QCOMPARE(modo(nuevo), 0644u);
}

QTEST_GUILESS_MAIN(TstPermisos)
#include "tst_permisos.moc"
