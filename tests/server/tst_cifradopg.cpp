// Encrypted connections to PostgreSQL: a throwaway CA made here with openssl signs the test
// server's certificate. Asked for "verificado" with that CA, the whole delivery cycle runs and
// every connection the server saw was TLS; a wrong CA, or a server without TLS, is refused with
// a Spanish message and exit status 2, and no login reached the server in the clear.
#include "ServidorPrueba.h"
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// This driver name is passed to ruvanto. initTestCase checks it against unixODBC's driver list
// before anything else runs.
const QString kDriver = QStringLiteral("PostgreSQL Unicode");

// Holds one ruvanto run's exit status and its merged stdout and stderr. estado stays -1 on a crash
// or a timeout, so it can never match 0 or 2.
struct Corrida {
    int estado = -1;
    QString salida;
};
}  // namespace

class TstCifradoPg : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_bin;
    QString m_ca;      // the CA that signed the server's certificate
    QString m_otraCa;  // a CA that signed nothing of it
    // m_conTls is started with the certificate folder and m_sinTls without it. Both last for the
    // whole test case.
    ServidorPrueba m_conTls;
    ServidorPrueba m_sinTls;

    // openssl runs inside m_dir, so the relative key, certificate and serial names are created
    // there. A run that takes longer than two minutes or exits non-zero fails, and error gets the
    // command and its output.
    bool openssl(const QStringList& args, QString* error)
    {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("openssl"), args);
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            *error = QStringLiteral("openssl ") + args.join(' ') + ": " + QString::fromLocal8Bit(p.readAll());
            return false;
        }
        return true;
    }
    // The inherited RUVANTO_CIFRADO and RUVANTO_CERTIFICADO_CA are removed first, so only what the
    // caller passes counts. An empty modo or ca leaves that setting unset, which lets
    // parametrosDeLaLinea and simular-palm run with nothing set in the environment.
    Corrida ruvanto(const QStringList& args, const QString& modo, const QString& ca)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("RUVANTO_HOME", m_dir.path() + "/home");
        env.insert("RUVANTO_ODBC_DRIVER", kDriver);
        env.remove("RUVANTO_CIFRADO");
        env.remove("RUVANTO_CERTIFICADO_CA");
        if (!modo.isEmpty())
            env.insert("RUVANTO_CIFRADO", modo);
        if (!ca.isEmpty())
            env.insert("RUVANTO_CERTIFICADO_CA", ca);
        // libpq would otherwise also look in the home folder for certificates.
        env.insert("HOME", m_dir.path() + "/home");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(m_bin, args);
        Corrida c;
        // If ruvanto has not ended after five minutes, it is killed and estado stays -1.
        if (!p.waitForFinished(300000)) {
            p.kill();
            p.waitForFinished();
            c.salida = "ruvanto " + args.value(0) + " did not end";
            return c;
        }
        c.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        c.salida = QString::fromUtf8(p.readAll());
        return c;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cicloVerificado();
    void parametrosDeLaLinea();
    void rechazos_data();
    void rechazos();
};

void TstCifradoPg::initTestCase()
{
    m_bin = qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto");
    // A missing ruvanto build fails the suite, while a missing openssl or ODBC driver only skips
    // it.
    QVERIFY2(QFile::exists(m_bin), qPrintable(QStringLiteral("ruvanto not built at ") + m_bin));
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(m_dir.path() + "/home"));
    if (QStandardPaths::findExecutable("openssl").isEmpty())
        QSKIP("openssl is not installed (scripts/setup installs it)");
    if (!ServidorPrueba::controladorRegistrado(kDriver))
        QSKIP(qPrintable(QStringLiteral("the ODBC driver \"%1\" is not registered with unixODBC").arg(kDriver)));

    // The CA, the server's certificate for 127.0.0.1 signed by it, and another CA.
    QString error;
    // Each request makes a new P-256 key. -nodes leaves the key unencrypted, so no passphrase is
    // ever asked for.
    const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    QVERIFY(QDir().mkpath(m_dir.path() + "/tls"));
    QFile ext(m_dir.path() + "/san.ext");
    QVERIFY(ext.open(QIODevice::WriteOnly));
    ext.write("subjectAltName=IP:127.0.0.1\n");
    ext.close();
    // These are two separate self-signed CAs, each valid for two days. Only the first one signs
    // the server's certificate below.
    QVERIFY2(openssl(QStringList{"req", "-x509"} + ec + QStringList{"-keyout", "ca.key", "-out", "ca.crt", "-days", "2", "-subj", "/CN=Ruvanto CA de prueba"}, &error), qPrintable(error));
    QVERIFY2(openssl(QStringList{"req", "-x509"} + ec + QStringList{"-keyout", "otra.key", "-out", "otra.crt", "-days", "2", "-subj", "/CN=Otra CA"}, &error), qPrintable(error));
    // The server's key is written into tls/, the folder handed to the TLS server, and its signing
    // request stays in m_dir.
    QVERIFY2(openssl(QStringList{"req"} + ec + QStringList{"-keyout", "tls/server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"}, &error), qPrintable(error));
    // The test CA signs the request and adds san.ext. -CAcreateserial creates the serial file the
    // first time it is needed.
    QVERIFY2(openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key", "-CAcreateserial",
                      "-out", "tls/server.crt", "-days", "2", "-extfile", "san.ext"}, &error), qPrintable(error));
    m_ca = m_dir.path() + "/ca.crt";
    m_otraCa = m_dir.path() + "/otra.crt";

    // PG_TEST_TLS_DIR is set only around the start of m_conTls and removed after every start, so
    // m_sinTls is started without it.
    for (ServidorPrueba* servidor : {&m_conTls, &m_sinTls}) {
        if (servidor == &m_conTls)
            qputenv("PG_TEST_TLS_DIR", QFile::encodeName(m_dir.path() + "/tls"));
        QString motivo;
        const ServidorPrueba::Inicio inicio = servidor->iniciar(&motivo);
        qunsetenv("PG_TEST_TLS_DIR");
        // Skipping inside initTestCase skips every test in the suite.
        if (inicio == ServidorPrueba::Inicio::NoInstalado)
            QSKIP(qPrintable(QStringLiteral("PostgreSQL is not installed (scripts/setup installs it): ") + motivo));
        QVERIFY2(inicio == ServidorPrueba::Inicio::Listo, qPrintable(QStringLiteral("the PostgreSQL test server did not start: ") + motivo));
    }
}

void TstCifradoPg::cleanupTestCase()
{
    m_conTls.detener();
    m_sinTls.detener();
}

// demo, generar, simular-palm, importar, consultar: each opens its connection verified.
void TstCifradoPg::cicloVerificado()
{
    const QString carpeta = m_dir.path() + "/ciclo";
    const QStringList p = m_conTls.parametros();
    // The demo folder is built against the TLS server with the right CA. The first login happens
    // here.
    Corrida c = ruvanto(QStringList{"demo", carpeta, "--vendedores", "2", "--comprobantes", "40"} + p, "verificado", m_ca);
    QVERIFY2(c.estado == 0, qPrintable(c.salida));
    c = ruvanto(QStringList{"generar", "--fecha-desde", "01/01/2000"} + p, "verificado", m_ca);
    QVERIFY2(c.estado == 0, qPrintable(c.salida));
    QVERIFY(QFileInfo(carpeta + "/palm/vdor1/CLIENTES.TXT").size() > 0);
    // simular-palm works only on the seller's files and opens no connection, so it gets no mode
    // and no CA.
    c = ruvanto({"simular-palm", carpeta + "/palm/vdor1", "--entregados", "60", "--semilla", "2"}, QString(), QString());
    QVERIFY2(c.estado == 0, qPrintable(c.salida));
    c = ruvanto(QStringList{"importar"} + p, "verificado", m_ca);
    QVERIFY2(c.estado == 0, qPrintable(c.salida));
    // After importar, no ClientesHH.txt is left in the seller's folder.
    QVERIFY2(!QFile::exists(carpeta + "/palm/vdor1/ClientesHH.txt"), qPrintable(c.salida));
    c = ruvanto(QStringList{"consultar", "--resumen", "--fecha-desde", "01/01/2000"} + p, "verificado", m_ca);
    QVERIFY2(c.estado == 0, qPrintable(c.salida));

    // Every login of the demo's user was made over TLS.
    const QStringList entradas = m_conTls.registro().split('\n').filter(QRegularExpression("connection authorized: user=admin\\b"));
    // demo, generar, importar and consultar each log in at least once, which gives at least four
    // entries.
    QVERIFY2(entradas.size() >= 4, qPrintable(m_conTls.registro().right(2000)));
    for (const QString& e : entradas)
        QVERIFY2(e.contains("SSL enabled"), qPrintable(e));
}

// The same through the @-parameters, with nothing in the environment.
void TstCifradoPg::parametrosDeLaLinea()
{
    const QString carpeta = m_dir.path() + "/linea";
    const QStringList p = m_conTls.parametros();
    Corrida c = ruvanto(QStringList{"demo", carpeta, "--vendedores", "1", "--comprobantes", "5"} + p, "verificado", m_ca);
    QVERIFY2(c.estado == 0, qPrintable(c.salida));
    const QStringList tls{"@Cifrado=verificado;", "@CertificadoCA=" + m_ca + ';'};
    // ruvanto() gets an empty mode and CA here, so the encryption settings come only from the
    // @-parameters.
    c = ruvanto(QStringList{"consultar", "--fecha-desde", "01/01/2000"} + p + tls, QString(), QString());
    QVERIFY2(c.estado == 0, qPrintable(c.salida));
    const QStringList otra{"@Cifrado=verificado;", "@CertificadoCA=" + m_otraCa + ';'};
    c = ruvanto(QStringList{"consultar", "--fecha-desde", "01/01/2000"} + p + otra, QString(), QString());
    // Status 2 is how ruvanto refuses an encrypted connection it cannot verify.
    QCOMPARE(c.estado, 2);
    QVERIFY2(c.salida.contains("No se pudo abrir la conexión cifrada"), qPrintable(c.salida));
}

void TstCifradoPg::rechazos_data()
{
    QTest::addColumn<bool>("servidorConTls");
    QTest::addColumn<bool>("caCorrecta");
    // Each row breaks exactly one condition: either the CA is wrong or the server has no TLS.
    QTest::newRow("a CA that did not sign the server's certificate") << true << false;
    QTest::newRow("a server without TLS") << false << true;
}

void TstCifradoPg::rechazos()
{
    QFETCH(bool, servidorConTls);
    QFETCH(bool, caCorrecta);
    const ServidorPrueba& servidor = servidorConTls ? m_conTls : m_sinTls;
    // The log is read before the run, so the check looks only at the part added after it.
    const QString antes = servidor.registro();
    const Corrida c = ruvanto(QStringList{"consultar", "--fecha-desde", "01/01/2000"} + servidor.parametros(), "verificado",
                              caCorrecta ? m_ca : m_otraCa);
    QCOMPARE(c.estado, 2);
    QVERIFY2(c.salida.contains("No se pudo abrir la conexión cifrada (TLS) con el certificado del servidor verificado"),
             qPrintable(c.salida));
    QVERIFY2(c.salida.contains("no se obtuvo la conexión"), qPrintable(c.salida));
    // The login (user, and then the password) never left the client.
    const QString nuevo = servidor.registro().mid(antes.size());
    QVERIFY2(!nuevo.contains("user=admin"), qPrintable(nuevo));
}

QTEST_GUILESS_MAIN(TstCifradoPg)
#include "tst_cifradopg.moc"
