// A whole delivery cycle through the built program, as a dispatcher runs it from a
// shell: demo database, generation of the exchange files, the handhelds' trip
// (simulated), the import of their results, and the query and a second generation
// that show the delivered vouchers as delivered.
#include "DefClientePalm.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {
struct Corrida {
    int estado = -1;
    QString out;
    QString err;
};

// The vouchers of a customers or results file, as "TC NUMERO"; only those marked
// delivered when soloEntregados.
QSet<QString> comprobantes(const QString& archivo, bool soloEntregados = false)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no existe> ") + archivo};
    const QByteArray bytes = f.readAll();
    QSet<QString> claves;
    for (qsizetype k = 0; k + ClientePalm::Largo <= bytes.size(); k += ClientePalm::Largo) {
        const Def_ClientePalm r = Def_ClientePalm::desde(bytes.mid(k, ClientePalm::Largo));
        if (!soloEntregados || r.Estado == QLatin1String("E"))
            claves.insert(r.Tc.trimmed() + QLatin1Char(' ') + r.IdComprobante.trimmed());
    }
    return claves;
}
}  // namespace

class TstCiclo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cicloCompleto();

private:
    Corrida ruvanto(const QStringList& args, bool conBase = true);
    QStringList carpetas() const;
    // The rows of one list of "consultar", as "TC NUMERO" -> the delivery date cell.
    static QMap<QString, QString> lista(const QString& salida, const QString& titulo);

    QTemporaryDir m_tmp;
    QString m_programa;
};

void TstCiclo::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_programa = QDir(qEnvironmentVariable("RUVANTO_BIN")).filePath(QStringLiteral("ruvanto"));
    QVERIFY2(QFile::exists(m_programa), qPrintable(QStringLiteral("no program at ") + m_programa));
}

Corrida TstCiclo::ruvanto(const QStringList& args, bool conBase)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The copies under TESTIGO go to the test's folder, not beside the program.
    env.insert(QStringLiteral("RUVANTO_HOME"), m_tmp.path());
    p.setProcessEnvironment(env);
    QStringList todos = args;
    if (conBase)
        todos << QStringLiteral("@Server=sqlite;") << QStringLiteral("@DbName=%1/ruvanto.db;").arg(m_tmp.path())
              << QStringLiteral("@Usuario=admin;") << QStringLiteral("@Password=;");
    p.start(m_programa, todos);
    Corrida c;
    if (!p.waitForFinished(300000)) {
        p.kill();
        c.err = QStringLiteral("no terminó: ") + todos.join(QLatin1Char(' '));
        return c;
    }
    c.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    c.out = QString::fromUtf8(p.readAllStandardOutput());
    c.err = QString::fromUtf8(p.readAllStandardError());
    return c;
}

QStringList TstCiclo::carpetas() const
{
    QStringList lista;
    for (int n = 1; n <= 3; ++n)
        lista << m_tmp.filePath(QStringLiteral("palm/vdor%1/").arg(n));
    return lista;
}

QMap<QString, QString> TstCiclo::lista(const QString& salida, const QString& titulo)
{
    QMap<QString, QString> filas;
    bool dentro = false;
    for (const QString& linea : salida.split(QLatin1Char('\n'))) {
        if (linea == QLatin1String("Comprobantes Pendientes") || linea == QLatin1String("Comprobantes Entregados")
            || linea.startsWith(QLatin1String("Totales"))) {
            dentro = linea == titulo;
            continue;
        }
        const QStringList celdas = linea.split(QLatin1Char('\t'));
        if (dentro && celdas.size() == 11)
            filas.insert(celdas[0].trimmed() + QLatin1Char(' ') + celdas[1].trimmed(), celdas[10]);
    }
    return filas;
}

void TstCiclo::cicloCompleto()
{
    Corrida c = ruvanto({QStringLiteral("demo"), m_tmp.path(), QStringLiteral("--vendedores"), QStringLiteral("3"),
                         QStringLiteral("--comprobantes"), QStringLiteral("300"), QStringLiteral("--lineas"),
                         QStringLiteral("3"), QStringLiteral("--semilla"), QStringLiteral("7")},
                        false);
    QVERIFY2(c.estado == 0, qPrintable(c.err));
    const QStringList desde = {QStringLiteral("--fecha-desde"), QStringLiteral("01/01/1900")};

    // 1: generate. Every seller's folder gets its pair of files.
    c = ruvanto(QStringList{QStringLiteral("generar")} + desde);
    QVERIFY2(c.estado == 0, qPrintable(c.err));
    const QRegularExpressionMatch generados
        = QRegularExpression(QStringLiteral("^generar: (\\d+) comprobantes escritos en 3 carpetas")).match(c.out);
    QVERIFY2(generados.hasMatch(), qPrintable(c.out));
    QSet<QString> enviados;
    for (const QString& carpeta : carpetas()) {
        QVERIFY(QFile::exists(carpeta + QStringLiteral("DETALLE.TXT")));
        enviados += comprobantes(carpeta + QStringLiteral("CLIENTES.TXT"));
    }
    QCOMPARE(enviados.size(), generados.captured(1).toInt());
    QVERIFY(enviados.size() > 10);

    // 2: the handhelds' trip.
    QSet<QString> entregados;
    for (const QString& carpeta : carpetas()) {
        c = ruvanto({QStringLiteral("simular-palm"), carpeta, QStringLiteral("--entregados"), QStringLiteral("50"),
                     QStringLiteral("--semilla"), QStringLiteral("3")},
                    false);
        QVERIFY2(c.estado == 0, qPrintable(c.err));
        entregados += comprobantes(carpeta + QStringLiteral("ClientesHH.txt"), true);
    }
    QVERIFY(!entregados.isEmpty() && entregados.size() < enviados.size());

    // 3: read the results back: every delivered voucher dated, every file kept and removed.
    c = ruvanto({QStringLiteral("importar")});
    QVERIFY2(c.estado == 0, qPrintable(c.err));
    QVERIFY2(c.out.startsWith(QStringLiteral("importar: %1 registros leídos, %2 comprobantes con fecha de entrega")
                                  .arg(enviados.size())
                                  .arg(entregados.size())),
             qPrintable(c.out));
    QVERIFY2(c.out.contains(QLatin1String("3 archivos guardados en TESTIGO")), qPrintable(c.out));
    for (const QString& carpeta : carpetas())
        QVERIFY(!QFile::exists(carpeta + QStringLiteral("ClientesHH.txt")));

    // The query lists them among the delivered vouchers, dated today.
    c = ruvanto(QStringList{QStringLiteral("consultar")} + desde);
    QVERIFY2(c.estado == 0, qPrintable(c.err));
    const QMap<QString, QString> pendientes = lista(c.out, QStringLiteral("Comprobantes Pendientes"));
    const QMap<QString, QString> entregadosLista = lista(c.out, QStringLiteral("Comprobantes Entregados"));
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (const QString& v : std::as_const(entregados)) {
        QVERIFY2(entregadosLista.contains(v), qPrintable(v));
        QVERIFY2(entregadosLista.value(v).startsWith(hoy), qPrintable(v + QLatin1Char(' ') + entregadosLista.value(v)));
        QVERIFY2(!pendientes.contains(v), qPrintable(v));
    }

    // A second generation leaves them out and sends the rest again.
    c = ruvanto(QStringList{QStringLiteral("generar")} + desde);
    QVERIFY2(c.estado == 0, qPrintable(c.err));
    QSet<QString> segunda;
    for (const QString& carpeta : carpetas())
        segunda += comprobantes(carpeta + QStringLiteral("CLIENTES.TXT"));
    QCOMPARE(segunda, enviados - entregados);
}

QTEST_MAIN(TstCiclo)
#include "tst_ciclo.moc"
