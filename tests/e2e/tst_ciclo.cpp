// The handheld cycle through the built program, as a dispatcher runs it from a shell:
// demo database, generation of the exchange files, the handhelds' trip (simulated),
// the import of their results, and the query and a second generation that show the
// delivered vouchers as delivered; the other batch commands, their summaries and
// their exit statuses.
#include "DefClientePalm.h"
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// Holds the outcome of one run of the program. estado stays -1 when the run timed out or did not
// end normally; out and err hold standard output and standard error decoded as UTF-8.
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
    // A missing file yields a one-element set that names the file. Set comparisons then fail with
    // that name in the message instead of passing on an empty set.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no existe> ") + archivo};
    const QByteArray bytes = f.readAll();
    QSet<QString> claves;
    // The file is read as back-to-back records of ClientePalm::Largo bytes, and a trailing part
    // shorter than one record is ignored. Records that repeat a voucher collapse into one key.
    for (qsizetype k = 0; k + ClientePalm::Largo <= bytes.size(); k += ClientePalm::Largo) {
        const Def_ClientePalm r = Def_ClientePalm::desde(bytes.mid(k, ClientePalm::Largo));
        // Only an Estado of exactly "E" counts as delivered. Type and number are trimmed so that
        // padding cannot split one voucher into two keys.
        if (!soloEntregados || r.Estado == QLatin1String("E"))
            claves.insert(r.Tc.trimmed() + QLatin1Char(' ') + r.IdComprobante.trimmed());
    }
    return claves;
}
}  // namespace

// Drives the built program as a separate process, with each test in its own temporary folder
// holding a demo database. It judges the program by exit status, printed text, the files left
// behind and, where needed, direct SQL on the same database file.
class TstCiclo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cicloCompleto();
    void entregarPorTipoYNumero();
    void importarConErrorConservaElArchivo_data();
    void importarConErrorConservaElArchivo();
    void carpetaRelativa();
    void usoYEstados_data();
    void usoYEstados();

private:
    Corrida ruvanto(const QStringList& args, bool conBase = true);
    // Returns the folders of sellers 1 to 3, matching the three sellers the demo is made with in
    // init.
    QStringList carpetas() const;
    // The rows of one list of "consultar", as "TC NUMERO" -> the delivery date cell.
    static QMap<QString, QString> lista(const QString& salida, const QString& titulo);

    // Runs a statement on the demo database directly.
    void sql(const QString& sentencia);
    // The first voucher of a customers file, as "TC NUMERO".
    static QString primero(const QString& archivo);

    std::unique_ptr<QTemporaryDir> m_tmp;  // a new demo for every test
    // Holds the full path of the program, taken from RUVANTO_BIN in initTestCase.
    QString m_programa;
};

void TstCiclo::initTestCase()
{
    m_programa = QDir(qEnvironmentVariable("RUVANTO_BIN")).filePath(QStringLiteral("ruvanto"));
    // Checking once here stops the run early instead of letting every test fail later on a missing
    // program.
    QVERIFY2(QFile::exists(m_programa), qPrintable(QStringLiteral("no program at ") + m_programa));
}

void TstCiclo::init()
{
    // A fresh temporary folder is created for each test, and it is removed with its files when
    // cleanup resets it.
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    // The demo is made without connection parameters (conBase false). The later commands and sql()
    // expect its database at ruvanto.db in this folder.
    const Corrida c
        = ruvanto({QStringLiteral("demo"), m_tmp->path(), QStringLiteral("--vendedores"), QStringLiteral("3"),
                   QStringLiteral("--comprobantes"), QStringLiteral("300"), QStringLiteral("--lineas"),
                   QStringLiteral("3"), QStringLiteral("--semilla"), QStringLiteral("7")},
                  false);
    QVERIFY2(c.estado == 0, qPrintable(c.err));
}

void TstCiclo::cleanup()
{
    m_tmp.reset();
}

void TstCiclo::sql(const QString& sentencia)
{
    {
        // The database and the query live in this inner block so both are destroyed before
        // removeDatabase, which would otherwise warn that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e"));
        db.setDatabaseName(m_tmp->filePath(QStringLiteral("ruvanto.db")));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(sentencia), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("e2e"));
}

QString TstCiclo::primero(const QString& archivo)
{
    // Sorting makes the pick independent of QSet order. On an empty file, value(0) gives an empty
    // string, which the caller's two-part check then rejects.
    const QSet<QString> todos = comprobantes(archivo);
    QStringList ordenados(todos.cbegin(), todos.cend());
    ordenados.sort();
    return ordenados.value(0);
}

Corrida TstCiclo::ruvanto(const QStringList& args, bool conBase)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The copies under TESTIGO go to the test's folder, not beside the program.
    env.insert(QStringLiteral("RUVANTO_HOME"), m_tmp->path());
    p.setProcessEnvironment(env);
    // The working folder is the test's folder, so relative paths given to the program resolve
    // inside it; carpetaRelativa relies on this.
    p.setWorkingDirectory(m_tmp->path());
    QStringList todos = args;
    // The four @ parameters point the program at the test's SQLite file, as user admin with an
    // empty password. Commands that need no database pass conBase false.
    if (conBase)
        todos << QStringLiteral("@Server=sqlite;") << QStringLiteral("@DbName=%1/ruvanto.db;").arg(m_tmp->path())
              << QStringLiteral("@Usuario=admin;") << QStringLiteral("@Password=;");
    p.start(m_programa, todos);
    Corrida c;
    // Waits up to 300000 ms (five minutes). A run still going is killed and reported with its full
    // command line and estado -1.
    if (!p.waitForFinished(300000)) {
        p.kill();
        c.err = QStringLiteral("no terminó: ") + todos.join(QLatin1Char(' '));
        return c;
    }
    // A crash counts as -1 even though exitCode() would still return a number.
    c.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    c.out = QString::fromUtf8(p.readAllStandardOutput());
    c.err = QString::fromUtf8(p.readAllStandardError());
    return c;
}

QStringList TstCiclo::carpetas() const
{
    QStringList lista;
    for (int n = 1; n <= 3; ++n)
        lista << m_tmp->filePath(QStringLiteral("palm/vdor%1/").arg(n));
    return lista;
}

QMap<QString, QString> TstCiclo::lista(const QString& salida, const QString& titulo)
{
    QMap<QString, QString> filas;
    bool dentro = false;
    for (const QString& linea : salida.split(QLatin1Char('\n'))) {
        // A header line turns collecting on only when it is the requested title. Any other header,
        // including a line starting with "Totales", turns it off.
        if (linea == QLatin1String("Comprobantes Pendientes") || linea == QLatin1String("Comprobantes Entregados")
            || linea.startsWith(QLatin1String("Totales"))) {
            dentro = linea == titulo;
            continue;
        }
        const QStringList celdas = linea.split(QLatin1Char('\t'));
        // Only lines of exactly 11 tab-separated cells count as rows: cells 0 and 1, trimmed, form
        // the key, such as "FA 0001-00000001", and cell 10 is the value.
        if (dentro && celdas.size() == 11)
            filas.insert(celdas[0].trimmed() + QLatin1Char(' ') + celdas[1].trimmed(), celdas[10]);
    }
    return filas;
}

void TstCiclo::cicloCompleto()
{
    // A start date of 01/01/1900 puts every demo voucher inside the range.
    const QStringList desde = {QStringLiteral("--fecha-desde"), QStringLiteral("01/01/1900")};

    // 1: generate. Every seller's folder gets its pair of files.
    Corrida c = ruvanto(QStringList{QStringLiteral("generar")} + desde);
    QVERIFY2(c.estado == 0, qPrintable(c.err));
    // The pattern is anchored to the start of the output and requires all 3 folders. Its number is
    // compared below with the distinct vouchers in the CLIENTES.TXT files, so a voucher written
    // twice, even to two different folders, breaks the equality.
    const QRegularExpressionMatch generados
        = QRegularExpression(QStringLiteral("^generar: (\\d+) comprobantes escritos en 3 carpetas")).match(c.out);
    QVERIFY2(generados.hasMatch(), qPrintable(c.out));
    QSet<QString> enviados;
    for (const QString& carpeta : carpetas()) {
        QVERIFY(QFile::exists(carpeta + QStringLiteral("DETALLE.TXT")));
        enviados += comprobantes(carpeta + QStringLiteral("CLIENTES.TXT"));
    }
    QCOMPARE(enviados.size(), generados.captured(1).toInt());
    // Requiring more than 10 keeps the later checks from passing on a near-empty batch.
    QVERIFY(enviados.size() > 10);

    // 2: the handhelds' trip.
    QSet<QString> entregados;
    for (const QString& carpeta : carpetas()) {
        // simular-palm runs without connection parameters. Its delivered vouchers are read back
        // from ClientesHH.txt, counting only those with Estado "E".
        c = ruvanto({QStringLiteral("simular-palm"), carpeta, QStringLiteral("--entregados"), QStringLiteral("50"),
                     QStringLiteral("--semilla"), QStringLiteral("3")},
                    false);
        QVERIFY2(c.estado == 0, qPrintable(c.err));
        entregados += comprobantes(carpeta + QStringLiteral("ClientesHH.txt"), true);
    }
    // Some but not all vouchers must be delivered, so both the delivered list and the second
    // generation have something to check.
    QVERIFY(!entregados.isEmpty() && entregados.size() < enviados.size());

    // 3: read the results back: every delivered voucher dated, every file kept and removed.
    c = ruvanto({QStringLiteral("importar")});
    QVERIFY2(c.estado == 0, qPrintable(c.err));
    // The summary must count one record read per voucher sent and one dated voucher per voucher
    // delivered.
    QVERIFY2(c.out.startsWith(QStringLiteral("importar: %1 registros leídos, %2 comprobantes con fecha de entrega")
                                  .arg(enviados.size())
                                  .arg(entregados.size())),
             qPrintable(c.out));
    // There is one results file per seller. The copies go under TESTIGO in the test folder because
    // of RUVANTO_HOME, and the originals must then be gone.
    QVERIFY2(c.out.contains(QLatin1String("3 archivos guardados en TESTIGO")), qPrintable(c.out));
    for (const QString& carpeta : carpetas())
        QVERIFY(!QFile::exists(carpeta + QStringLiteral("ClientesHH.txt")));

    // The query lists them among the delivered vouchers, dated today.
    c = ruvanto(QStringList{QStringLiteral("consultar")} + desde);
    QVERIFY2(c.estado == 0, qPrintable(c.err));
    const QMap<QString, QString> pendientes = lista(c.out, QStringLiteral("Comprobantes Pendientes"));
    const QMap<QString, QString> entregadosLista = lista(c.out, QStringLiteral("Comprobantes Entregados"));
    // Each delivered voucher's cell must start with today's date in dd/MM/yyyy form.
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
    // The result must be exactly the sent vouchers minus the delivered ones: nothing delivered is
    // sent again, and nothing pending is lost.
    QCOMPARE(segunda, enviados - entregados);
}

void TstCiclo::entregarPorTipoYNumero()
{
    const QStringList desde = {QStringLiteral("--fecha-desde"), QStringLiteral("01/01/1900")};
    Corrida c = ruvanto(QStringList{QStringLiteral("generar")} + desde);
    QVERIFY2(c.estado == 0, qPrintable(c.err));
    // Takes the first voucher, in sorted order, from seller 1's file and splits it into type and
    // number.
    const QString voucher = primero(carpetas().at(0) + QStringLiteral("CLIENTES.TXT"));
    const QStringList tcNumero = voucher.split(QLatin1Char(' '));
    QCOMPARE(tcNumero.size(), 2);

    // The type in other letters still names the voucher.
    c = ruvanto({QStringLiteral("entregar"), tcNumero[0].toLower(), tcNumero[1]});
    QCOMPARE(c.estado, 0);
    // The output is compared exactly, including the trailing newline: one voucher dated.
    QCOMPARE(c.out, QStringLiteral("entregar: 1 comprobantes con fecha de entrega\n"));
    c = ruvanto(QStringList{QStringLiteral("consultar")} + desde);
    QVERIFY(lista(c.out, QStringLiteral("Comprobantes Entregados"))
                .value(voucher)
                .startsWith(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));

    // Once delivered it is no longer pending: named again, it is reported.
    c = ruvanto({QStringLiteral("entregar"), tcNumero[0], tcNumero[1]});
    // Naming the same voucher again, now delivered, ends with status 1 and names the voucher on
    // standard error.
    QCOMPARE(c.estado, 1);
    QVERIFY2(c.err.contains(voucher + QStringLiteral(" no está entre los comprobantes pendientes")), qPrintable(c.err));
}

void TstCiclo::importarConErrorConservaElArchivo_data()
{
    QTest::addColumn<QStringList>("opciones");
    QTest::addColumn<QString>("resumen");
    // Each row gives the import options and the text that the summary on standard output must
    // contain.
    QTest::newRow("error dialog answered Abort") << QStringList() << QStringLiteral("(lectura abandonada)");
    QTest::newRow("--ignorar-errores answers Ignore")
        << QStringList{QStringLiteral("--ignorar-errores")} << QStringLiteral("1 archivos quedan en su carpeta");
}

void TstCiclo::importarConErrorConservaElArchivo()
{
    QFETCH(QStringList, opciones);
    QFETCH(QString, resumen);
    Corrida c = ruvanto({QStringLiteral("generar"), QStringLiteral("--fecha-desde"), QStringLiteral("01/01/1900")});
    QVERIFY2(c.estado == 0, qPrintable(c.err));
    const QString carpeta = carpetas().at(0);
    // Only seller 1's folder gets results, so exactly one results file is involved.
    c = ruvanto({QStringLiteral("simular-palm"), carpeta, QStringLiteral("--entregados"), QStringLiteral("100")},
                false);
    QVERIFY2(c.estado == 0, qPrintable(c.err));
    // The trigger makes every UPDATE on V_MV_CPTE fail with "comprobante bloqueado", and the
    // import must report that message on standard error.
    sql(
        QStringLiteral("CREATE TRIGGER bloqueo BEFORE UPDATE ON V_MV_CPTE "
                       "BEGIN SELECT RAISE(ABORT, 'comprobante bloqueado'); END"));
    QFile resultados(carpeta + QStringLiteral("ClientesHH.txt"));
    // The size is taken before the import so the check below shows the file untouched, not merely
    // present.
    const qint64 largo = resultados.size();

    c = ruvanto(QStringList{QStringLiteral("importar")} + opciones);
    // Both rows end with status 1, whichever option is given.
    QCOMPARE(c.estado, 1);
    QVERIFY2(c.err.contains(QLatin1String("comprobante bloqueado")), qPrintable(c.err));
    QVERIFY2(c.out.contains(resumen), qPrintable(c.out));
    // The handheld's results stay for the next import.
    QVERIFY(resultados.exists());
    QCOMPARE(resultados.size(), largo);

    // Once the trigger is dropped, a plain import succeeds and removes the kept file.
    sql(QStringLiteral("DROP TRIGGER bloqueo"));
    c = ruvanto({QStringLiteral("importar")});
    QCOMPARE(c.estado, 0);
    QVERIFY(!resultados.exists());
}

void TstCiclo::carpetaRelativa()
{
    // "nueva/vdor2" is relative and resolves against the working folder that ruvanto() sets, the
    // test folder.
    Corrida c = ruvanto({QStringLiteral("carpeta"), QStringLiteral("2"), QStringLiteral("nueva/vdor2")});
    // The relative folder is stored as the absolute one it names from the working folder.
    const QString absoluta = m_tmp->filePath(QStringLiteral("nueva/vdor2/"));
    QCOMPARE(c.estado, 0);
    // The folder is printed with native separators and a trailing slash. A folder that does not
    // exist yet only draws a warning, so the status is 0.
    QCOMPARE(c.out, QStringLiteral("carpeta: vendedor 2 -> %1\n").arg(QDir::toNativeSeparators(absoluta)));
    QVERIFY2(c.err.contains(QStringLiteral("no existe todavía")), qPrintable(c.err));

    // The next generation writes seller 2's files there; without the folder, one message
    // names the seller and the folder, and the command ends with status 1.
    c = ruvanto({QStringLiteral("generar"), QStringLiteral("--fecha-desde"), QStringLiteral("01/01/1900")});
    QCOMPARE(c.estado, 1);
    // The message shows the folder without its trailing slash, hence chopped(1).
    QVERIFY2(c.err.contains(QStringLiteral("Vendedor 2: la carpeta %1 no existe").arg(absoluta.chopped(1))),
             qPrintable(c.err));
}

void TstCiclo::usoYEstados_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("conBase");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("mensaje");
    // Turns a list of C strings into a QStringList so that the rows can be written briefly.
    const auto l = [](std::initializer_list<const char*> palabras) {
        QStringList lista;
        for (const char* p : palabras)
            lista << QString::fromUtf8(p);
        return lista;
    };
    // In these rows, status 2 marks malformed commands, bad options and an unreachable database.
    // Status 1 marks a well-formed command that fails on its data, such as a voucher not pending
    // or a missing CLIENTES.TXT.
    QTest::newRow("entregar: a type without its number")
        << l({"entregar", "FA"}) << true << 2 << QStringLiteral("un tipo y un número");
    QTest::newRow("entregar: a voucher that is not pending")
        << l({"entregar", "FA", "9999-99999999"}) << true << 1
        << QStringLiteral("no está entre los comprobantes pendientes");
    QTest::newRow("carpeta: unknown seller")
        << l({"carpeta", "99", "/tmp"}) << true << 2 << QStringLiteral("el vendedor 99 no existe");
    QTest::newRow("carpeta: no folder") << l({"carpeta", "1"}) << true << 2
                                        << QStringLiteral("se esperan el vendedor y la carpeta");
    QTest::newRow("importar: a stray word")
        << l({"importar", "ahora"}) << true << 2 << QStringLiteral("no se esperaba");
    QTest::newRow("generar: bad option") << l({"generar", "--orden", "9"}) << true << 2 << QStringLiteral("--orden");
    // This row brings its own connection parameters and runs with conBase false, so ruvanto() adds
    // none.
    QTest::newRow("generar: no database")
        << l({"generar", "@Server=sqlite;", "@DbName=/no/existe/x.db;", "@Usuario=admin;", "@Password=;"}) << false << 2
        << QStringLiteral("conexión");
    QTest::newRow("simular-palm: no folder") << l({"simular-palm"}) << false << 2 << QStringLiteral("falta la carpeta");
    QTest::newRow("simular-palm: no customers file")
        << l({"simular-palm", "/no/existe"}) << false << 1 << QStringLiteral("CLIENTES.TXT");
}

void TstCiclo::usoYEstados()
{
    QFETCH(QStringList, args);
    QFETCH(bool, conBase);
    QFETCH(int, estado);
    QFETCH(QString, mensaje);
    const Corrida c = ruvanto(args, conBase);
    QCOMPARE(c.estado, estado);
    // Only the status and a fragment of standard error are checked; standard output is not looked
    // at.
    QVERIFY2(c.err.contains(mensaje), qPrintable(c.err));
}

QTEST_MAIN(TstCiclo)
#include "tst_ciclo.moc"
