// "ruvanto generar" on PostgreSQL through libpq, with the reads of the coming vouchers sent
// ahead in a pipeline and without (RUVANTO_TUBERIA=no), on its own throwaway server. A read of
// one voucher's lines is made to fail once on the server (a view over the lines whose filter
// raises for that voucher the first time it is read): whatever its place in the batch sent
// ahead and whatever the answer (Retry, Ignore, Abort), both runs show the same boxes, send
// the same statements in the same order, end with the same status and leave the same files.
// An import whose customer key fails to be stored once after the voucher was dated, answered
// Retry, keeps the date it reports: going back to the record's mark undid it, and the whole
// record runs again (through libpq and through psqlODBC).
// The import through libpq tries each file's records ahead as one batch (writes queued in
// the pipeline; a customer read again after its key was stored answered from the batch and
// checked when the batch is sent):
// with a key write failing at the batch's first, a middle and its last new customer, answered
// Retry, Ignore or Abort, with no failure, with a customer's key the server silently drops and
// with a voucher's date that touches no row, it shows the same boxes, sends the same
// statements (a batch that stands without the records' savepoints) and leaves the same
// dates, keys, output and files as one statement at a time.
#include "ComandosLote.h"
#include "DefClientePalm.h"
#include "Connection.h"
#include "Prompts.h"
#include "ServidorPrueba.h"
#include <QDirIterator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {
const QStringList kFiltros = {QStringLiteral("--fecha-desde"), QStringLiteral("01/01/2000")};
constexpr int kComprobantes = 60;

struct Corrida {
    int estado = -1;
    QString out, err;
    QStringList cajas;       // the boxes shown: text and answer
    QStringList sentencias;  // the trace: as sent, in order
    QMap<QString, QByteArray> archivos;
    int anticipadas = 0;
    int deshechos = 0;  // batches undone and run again
};
}  // namespace

class TstTuberia : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fallaEnLaTuberia_data();
    void fallaEnLaTuberia();
    void consultarIgual();
    void importarReintentaElRegistro_data();
    void importarReintentaElRegistro();
    void importarPorLotes_data();
    void importarPorLotes();

private:
    Corrida generar(bool tuberia, int respuesta);
    Corrida comando(const QStringList& palabras, int respuesta);
    QString columna(const QString& sentencia);
    QStringList filas(const QString& sentencia);
    // The import of every folder's results (all delivered, each with a key), from a database
    // without dates and keys; the output's TESTIGO folders named without their time.
    Corrida importar(bool tuberia, int respuesta, const QMap<QString, QByteArray>& resultados);
    bool sql(const QString& sentencia);
    ServidorPrueba m_servidor;
    QTemporaryDir m_dir;
    QStringList m_pendientes;  // in the order generar walks them
};

bool TstTuberia::sql(const QString& sentencia)
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("prueba")));
    if (q.exec(sentencia))
        return true;
    qWarning("%s: %s", qPrintable(sentencia), qPrintable(q.lastError().text()));
    return false;
}

void TstTuberia::initTestCase()
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        QSKIP("Qt's PostgreSQL driver is not installed (libqt6sql6-psql)");
    QVERIFY(m_dir.isValid());
    INICIAR_SERVIDOR_PRUEBA(m_servidor);
    qputenv("RUVANTO_MOTOR", "libpq");
    qputenv("RUVANTO_ODBC_DRIVER", "PostgreSQL Unicode");
    // The statement trace is opened once per process: each run reads what it added.
    qputenv("RUVANTO_TRAZA_SQL", QFile::encodeName(m_dir.path() + QStringLiteral("/traza")));
    qputenv("RUVANTO_HOME", QFile::encodeName(m_dir.path()));
    QProcess demo;
    demo.setProgram(qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto"));
    demo.setArguments(QStringList{QStringLiteral("demo"), m_dir.path() + QStringLiteral("/pg"), QStringLiteral("--vendedores"),
                                  QStringLiteral("2"), QStringLiteral("--comprobantes"), QString::number(kComprobantes),
                                  QStringLiteral("--lineas"), QStringLiteral("2"), QStringLiteral("--semilla"),
                                  QStringLiteral("5")}
                      + m_servidor.parametros());
    demo.start();
    QVERIFY(demo.waitForFinished(300000));
    QVERIFY2(demo.exitCode() == 0, demo.readAllStandardError().constData());

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("prueba"));
    db.setHostName(m_servidor.valor("PGHOST"));
    db.setPort(m_servidor.valor("PGPORT").toInt());
    db.setDatabaseName(m_servidor.valor("PGDATABASE"));
    db.setUserName(m_servidor.valor("PGUSER"));
    db.setPassword(m_servidor.valor("PGPASSWORD"));
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    // Every voucher pending; the lines read through a view that refuses the chosen voucher
    // the first time the sequence is asked after a restart.
    // For the import, storing the chosen customer's key fails the same way.
    const QStringList preparacion = {
        QStringLiteral("UPDATE V_MV_CPTE SET FechaEntrega = NULL"),
        QStringLiteral("ALTER TABLE V_MV_CPTEINSUMOS RENAME TO ruv_insumos"),
        QStringLiteral("CREATE SEQUENCE ruv_lecturas"),
        QStringLiteral("CREATE TABLE ruv_falla (id text)"),
        QStringLiteral("INSERT INTO ruv_falla VALUES ('')"),
        QStringLiteral("CREATE FUNCTION ruv_mira(t text) RETURNS boolean LANGUAGE plpgsql VOLATILE COST 10000 AS $$ BEGIN "
                       "IF t = (SELECT id FROM ruv_falla) AND nextval('ruv_lecturas') = 1 THEN "
                       "RAISE EXCEPTION 'lectura rechazada para %', t; END IF; RETURN true; END $$"),
        QStringLiteral("CREATE VIEW V_MV_CPTEINSUMOS AS SELECT i.* FROM ruv_insumos i WHERE ruv_mira(i.idcomprobante)"),
        QStringLiteral("CREATE SEQUENCE ruv_claves"),
        QStringLiteral("CREATE TABLE ruv_falla_cuenta (cuenta text)"),
        QStringLiteral("INSERT INTO ruv_falla_cuenta VALUES ('')"),
        // Refused throughout the first transaction that stores it (the sequence, which no
        // rollback undoes, keeps that transaction's number): a batch undone and run again
        // meets the failure again; Retry, after the commit that precedes every dialog, does not.
        // A customer in ruv_borra_cuenta silently keeps no key: a later record stores it again.
        QStringLiteral("CREATE TABLE ruv_borra_cuenta (cuenta text)"),
        QStringLiteral("INSERT INTO ruv_borra_cuenta VALUES ('')"),
        QStringLiteral("CREATE FUNCTION ruv_clave() RETURNS trigger LANGUAGE plpgsql AS $$ "
                       "DECLARE s record; BEGIN "
                       "IF NEW.codigo = (SELECT cuenta FROM ruv_borra_cuenta) THEN NEW.clave := NULL; END IF; "
                       "IF NEW.codigo = (SELECT cuenta FROM ruv_falla_cuenta) THEN "
                       "SELECT last_value, is_called INTO s FROM ruv_claves; "
                       "IF NOT s.is_called THEN PERFORM setval('ruv_claves', txid_current()); END IF; "
                       "IF NOT s.is_called OR s.last_value = txid_current() THEN "
                       "RAISE EXCEPTION 'clave rechazada %', NEW.codigo; END IF; END IF; RETURN NEW; END $$"),
        QStringLiteral("CREATE TRIGGER ruv_clave BEFORE UPDATE ON MA_CUENTASADIC FOR EACH ROW EXECUTE FUNCTION ruv_clave()"),
        // The voucher named in ruv_salta ("TC NUMBER") is never updated: its write touches no row.
        QStringLiteral("CREATE TABLE ruv_salta (id text)"),
        QStringLiteral("INSERT INTO ruv_salta VALUES ('')"),
        QStringLiteral("CREATE FUNCTION ruv_salta() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                       "IF NEW.tc || ' ' || NEW.idcomprobante = (SELECT id FROM ruv_salta) THEN RETURN NULL; END IF; "
                       "RETURN NEW; END $$"),
        QStringLiteral("CREATE TRIGGER ruv_salta BEFORE UPDATE ON V_MV_CPTE FOR EACH ROW EXECUTE FUNCTION ruv_salta()"),
    };
    for (const QString& sentencia : preparacion)
        QVERIFY2(sql(sentencia), qPrintable(sentencia));
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC IN ('FA', 'RE') "
                                  "ORDER BY IdVendedor, Fecha, Tc, IdComprobante")));
    while (q.next())
        m_pendientes << q.value(0).toString();
    QVERIFY2(m_pendientes.size() > 20, qPrintable(QString::number(m_pendientes.size())));
}

void TstTuberia::cleanupTestCase()
{
    QSqlDatabase::removeDatabase(QStringLiteral("prueba"));
    m_servidor.detener();
}

Corrida TstTuberia::generar(bool tuberia, int respuesta)
{
    qputenv("RUVANTO_TUBERIA", tuberia ? "si" : "no");
    QDirIterator viejos(m_dir.path() + QStringLiteral("/pg/palm"), {QStringLiteral("*.TXT")}, QDir::Files,
                        QDirIterator::Subdirectories);
    while (viejos.hasNext())
        QFile::remove(viejos.next());
    sql(QStringLiteral("ALTER SEQUENCE ruv_lecturas RESTART"));

    Corrida c = comando(QStringList{QStringLiteral("generar")} + kFiltros, respuesta);
    QDirIterator nuevos(m_dir.path() + QStringLiteral("/pg/palm"), {QStringLiteral("*.TXT")}, QDir::Files,
                        QDirIterator::Subdirectories);
    while (nuevos.hasNext()) {
        QFile f(nuevos.next());
        if (f.open(QIODevice::ReadOnly))
            c.archivos.insert(f.fileName(), f.readAll());
    }
    return c;
}

Corrida TstTuberia::comando(const QStringList& palabras, int respuesta)
{
    Prompts::setMode(Prompts::Mode::Scripted);
    Prompts::clearAll();
    // The failed read's box takes the answer under test; any other box its first button.
    Prompts::setResponder([respuesta](const Prompts::Shown& s) { return s.buttons == Vb::AbortRetryIgnore ? respuesta : s.buttons == Vb::YesNo ? Vb::No : Vb::OK; });
    Corrida c;
    const int antes = Connection::anticipadasTomadas();
    const int deshechos = Connection::lotesDeshechos();
    QFile traza(m_dir.path() + QStringLiteral("/traza"));
    const qint64 desde = traza.size();
    QTextStream out(&c.out), err(&c.err);
    c.estado = ComandosLote::ejecutar(palabras + m_servidor.parametros(), out, err);
    out.flush();
    err.flush();
    c.anticipadas = Connection::anticipadasTomadas() - antes;
    c.deshechos = Connection::lotesDeshechos() - deshechos;
    if (traza.open(QIODevice::ReadOnly) && traza.seek(desde))
        c.sentencias = QString::fromUtf8(traza.readAll()).split(QLatin1Char('\n'));
    for (const Prompts::Shown& s : Prompts::log())
        c.cajas << s.text + QStringLiteral(" -> ") + QString::number(s.answer);
    Prompts::clearAll();
    Prompts::setResponder({});
    return c;
}

QString TstTuberia::columna(const QString& sentencia)
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("prueba")));
    return q.exec(sentencia) && q.next() ? q.value(0).toString() : QStringLiteral("(nada)");
}

QStringList TstTuberia::filas(const QString& sentencia)
{
    QStringList todas;
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("prueba")));
    if (!q.exec(sentencia))
        return {q.lastError().text()};
    while (q.next())
        todas << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
    return todas;
}

Corrida TstTuberia::importar(bool tuberia, int respuesta, const QMap<QString, QByteArray>& resultados)
{
    qputenv("RUVANTO_TUBERIA", tuberia ? "si" : "no");
    sql(QStringLiteral("UPDATE V_MV_CPTE SET FechaEntrega = NULL"));
    sql(QStringLiteral("UPDATE MA_CUENTASADIC SET Clave = NULL"));
    sql(QStringLiteral("ALTER SEQUENCE ruv_claves RESTART"));
    QDir(m_dir.path() + QStringLiteral("/TESTIGO")).removeRecursively();
    for (auto it = resultados.begin(); it != resultados.end(); ++it) {
        QFile f(it.key());
        if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size())
            return {};
    }
    Corrida c = comando({QStringLiteral("importar")}, respuesta);
    c.out.replace(QRegularExpression(QStringLiteral("TESTIGO/[0-9]+/[0-9]+-")), QStringLiteral("TESTIGO/*-"));
    for (auto it = resultados.begin(); it != resultados.end(); ++it) {
        QFile f(it.key());
        c.archivos.insert(it.key(), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no está)"));
    }
    c.archivos.insert(QStringLiteral("fechas"), filas(QStringLiteral("SELECT Tc || ' ' || IdComprobante, to_char(FechaEntrega, "
                                                                      "'DD/MM/YYYY HH24:MI') FROM V_MV_CPTE ORDER BY 1"))
                                                    .join(QLatin1Char('\n'))
                                                    .toUtf8());
    c.archivos.insert(QStringLiteral("claves"),
                      filas(QStringLiteral("SELECT codigo, Clave FROM MA_CUENTASADIC ORDER BY 1")).join(QLatin1Char('\n')).toUtf8());
    return c;
}

void TstTuberia::fallaEnLaTuberia_data()
{
    QTest::addColumn<int>("posicion");
    QTest::addColumn<int>("respuesta");
    const QList<QPair<const char*, int>> posiciones = {{"first voucher", 0}, {"seventh voucher", 6}, {"last voucher", -1}};
    const QList<QPair<const char*, int>> respuestas = {{"Retry", Vb::Retry}, {"Ignore", Vb::Ignore}, {"Abort", Vb::Abort}};
    for (const auto& p : posiciones)
        for (const auto& r : respuestas)
            QTest::addRow("%s, %s", p.first, r.first) << p.second << r.second;
}

void TstTuberia::fallaEnLaTuberia()
{
    QFETCH(int, posicion);
    QFETCH(int, respuesta);
    const QString id = posicion < 0 ? m_pendientes.last() : m_pendientes.at(posicion);
    QVERIFY(sql(QStringLiteral("UPDATE ruv_falla SET id = '%1'").arg(id)));

    const Corrida uno = generar(false, respuesta);
    const Corrida tubo = generar(true, respuesta);

    // The failure was met, and answered, once.
    const QStringList fallas = uno.cajas.filter(QStringLiteral("lectura rechazada para ") + id);
    QCOMPARE(fallas.size(), 1);
    QVERIFY2(fallas.first().endsWith(QStringLiteral(" -> ") + QString::number(respuesta)), qPrintable(fallas.first()));
    // Only the pipelined run took answers sent ahead: past an Abort, most of the voucher reads.
    QCOMPARE(uno.anticipadas, 0);
    QVERIFY(tubo.anticipadas > 0);
    if (respuesta != Vb::Abort)
        QVERIFY2(tubo.anticipadas > m_pendientes.size(), qPrintable(QString::number(tubo.anticipadas)));

    QCOMPARE(tubo.cajas, uno.cajas);
    QCOMPARE(tubo.sentencias, uno.sentencias);
    QCOMPARE(tubo.estado, uno.estado);
    QCOMPARE(tubo.out, uno.out);
    QCOMPARE(tubo.archivos.keys(), uno.archivos.keys());
    QVERIFY(tubo.archivos == uno.archivos);
    // Retry reads the voucher again and writes both sellers' pairs; Abort on the first
    // voucher writes none.
    if (respuesta == Vb::Retry)
        QCOMPARE(uno.archivos.size(), 4);
    if (respuesta == Vb::Abort && posicion == 0)
        QCOMPARE(uno.archivos.size(), 0);
}

// consultar reads each voucher's packages (and each pending one's folder setting): the
// same lists, totals and statements with and without the pipeline.
void TstTuberia::consultarIgual()
{
    QVERIFY(sql(QStringLiteral("UPDATE ruv_falla SET id = ''")));
    // Some vouchers delivered, so that both lists are walked.
    QVERIFY(sql(QStringLiteral("UPDATE V_MV_CPTE SET FechaEntrega = '2026-12-01 09:00' WHERE IdComprobante IN "
                               "(SELECT IdComprobante FROM V_MV_CPTE ORDER BY IdComprobante LIMIT 15)")));
    const QStringList consultar{QStringLiteral("consultar"), QStringLiteral("--fecha-desde"), QStringLiteral("01/01/2000")};
    qputenv("RUVANTO_TUBERIA", "no");
    const Corrida uno = comando(consultar, Vb::Abort);
    // The way to the server named on the command line counts over the environment.
    qputenv("RUVANTO_TUBERIA", "si");
    qputenv("RUVANTO_MOTOR", "odbc");
    const Corrida tubo = comando(consultar + QStringList{QStringLiteral("@Motor=libpq;")}, Vb::Abort);
    qputenv("RUVANTO_MOTOR", "libpq");
    QVERIFY(sql(QStringLiteral("UPDATE V_MV_CPTE SET FechaEntrega = NULL")));
    QCOMPARE(uno.estado, 0);
    QVERIFY(uno.out.count(QLatin1Char('\n')) > m_pendientes.size());
    QCOMPARE(tubo.out, uno.out);
    QCOMPARE(tubo.sentencias, uno.sentencias);
    QCOMPARE(tubo.cajas, uno.cajas);
    QCOMPARE(uno.anticipadas, 0);
    QVERIFY2(tubo.anticipadas >= m_pendientes.size(), qPrintable(QString::number(tubo.anticipadas)));
}

void TstTuberia::importarReintentaElRegistro_data()
{
    QTest::addColumn<QByteArray>("motor");
    QTest::newRow("libpq") << QByteArray("libpq");
    // Only where psqlODBC is registered with unixODBC.
    if (ServidorPrueba::controladorRegistrado(QStringLiteral("PostgreSQL Unicode")))
        QTest::newRow("psqlODBC") << QByteArray("odbc");
}

void TstTuberia::importarReintentaElRegistro()
{
    QVERIFY(sql(QStringLiteral("UPDATE ruv_falla SET id = ''")));
    QCOMPARE(generar(true, Vb::Abort).estado, 0);
    // The handheld delivers the first voucher of the first folder and sends its customer's key.
    const QString carpeta = m_dir.path() + QStringLiteral("/pg/palm/vdor1/");
    QFile clientes(carpeta + QStringLiteral("CLIENTES.TXT"));
    QVERIFY(clientes.open(QIODevice::ReadOnly));
    QByteArray registro = clientes.read(ClientePalm::Largo);
    QCOMPARE(registro.size(), ClientePalm::Largo);
    const auto poner = [&](const CampoRegistro& campo, const QByteArray& valor) {
        registro.replace(campo.offset, campo.ancho, valor.leftJustified(campo.ancho, ' '));
    };
    poner(ClientePalm::Estado, "E");
    poner(ClientePalm::FechaEntrega, "13/12/2026");
    poner(ClientePalm::HoraEntrega, "10:30");
    poner(ClientePalm::Clave, "K123");
    const QString cuenta = QString::fromLatin1(registro.mid(ClientePalm::Cuenta.offset, ClientePalm::Cuenta.ancho)).trimmed();
    const QString tc = QString::fromLatin1(registro.mid(ClientePalm::Tc.offset, ClientePalm::Tc.ancho)).trimmed();
    const QString id = QString::fromLatin1(registro.mid(ClientePalm::IdComprobante.offset, ClientePalm::IdComprobante.ancho)).trimmed();
    QFile resultados(carpeta + QStringLiteral("ClientesHH.txt"));
    QVERIFY(resultados.open(QIODevice::WriteOnly));
    QCOMPARE(resultados.write(registro), registro.size());
    resultados.close();
    QVERIFY(sql(QStringLiteral("UPDATE MA_CUENTASADIC SET Clave = NULL WHERE codigo = '%1'").arg(cuenta)));
    QVERIFY(sql(QStringLiteral("UPDATE ruv_falla_cuenta SET cuenta = '%1'").arg(cuenta)));
    QVERIFY(sql(QStringLiteral("ALTER SEQUENCE ruv_claves RESTART")));

    QFETCH(QByteArray, motor);
    qputenv("RUVANTO_MOTOR", motor);
    const Corrida c = comando({QStringLiteral("importar")}, Vb::Retry);
    qputenv("RUVANTO_MOTOR", "libpq");

    const QStringList fallas = c.cajas.filter(QStringLiteral("clave rechazada ") + cuenta);
    QVERIFY2(fallas.size() == 1, qPrintable(c.cajas.join(QLatin1Char('\n'))));
    QCOMPARE(columna(QStringLiteral("SELECT to_char(FechaEntrega, 'DD/MM/YYYY HH24:MI') FROM V_MV_CPTE "
                                    "WHERE Tc = '%1' AND IdComprobante = '%2'").arg(tc, id)),
             QStringLiteral("13/12/2026 10:30"));
    QVERIFY(!columna(QStringLiteral("SELECT Clave FROM MA_CUENTASADIC WHERE codigo = '%1'").arg(cuenta)).isEmpty());
    QVERIFY2(c.out.contains(QStringLiteral(" 1 comprobantes con fecha de entrega")), qPrintable(c.out));
}

void TstTuberia::importarPorLotes_data()
{
    // Among the first file's new customers; -2: no failure; -3: no failure, but the server
    // keeps no key for a customer met again (the batch's answer for it proves wrong); -4: the
    // date of the first file's middle voucher touches no row (the write's count proves wrong).
    QTest::addColumn<int>("posicion");
    QTest::addColumn<int>("respuesta");
    const QList<QPair<const char*, int>> posiciones = {{"first customer", 0}, {"a middle customer", 2}, {"last customer", -1}};
    const QList<QPair<const char*, int>> respuestas = {{"Retry", Vb::Retry}, {"Ignore", Vb::Ignore}, {"Abort", Vb::Abort}};
    for (const auto& p : posiciones)
        for (const auto& r : respuestas)
            QTest::addRow("%s, %s", p.first, r.first) << p.second << r.second;
    QTest::newRow("no failure") << -2 << int(Vb::Abort);
    QTest::newRow("key not kept by the server") << -3 << int(Vb::Abort);
    QTest::newRow("a date that touches no row, Ignore") << -4 << int(Vb::Ignore);
}

void TstTuberia::importarPorLotes()
{
    QFETCH(int, posicion);
    QFETCH(int, respuesta);
    QVERIFY(sql(QStringLiteral("UPDATE ruv_falla SET id = ''")));
    QVERIFY(sql(QStringLiteral("UPDATE V_MV_CPTE SET FechaEntrega = NULL")));
    QCOMPARE(generar(true, Vb::Abort).estado, 0);
    // Every voucher delivered, each record with a key: a customer's first record stores it,
    // the customer's later records read it back within the same batch.
    QMap<QString, QByteArray> resultados;
    QStringList nuevos;  // the first folder's customers, in the order they first come
    QString repetido;    // its first customer met twice
    QStringList comprobantes;  // the first folder's vouchers, "TC NUMBER"
    for (const QString& vendedor : {QStringLiteral("vdor1"), QStringLiteral("vdor2")}) {
        const QString carpeta = m_dir.path() + QStringLiteral("/pg/palm/") + vendedor + QLatin1Char('/');
        QFile clientes(carpeta + QStringLiteral("CLIENTES.TXT"));
        QVERIFY(clientes.open(QIODevice::ReadOnly));
        QByteArray todo;
        for (QByteArray registro = clientes.read(ClientePalm::Largo); registro.size() == ClientePalm::Largo;
             registro = clientes.read(ClientePalm::Largo)) {
            const auto poner = [&](const CampoRegistro& campo, const QByteArray& valor) {
                registro.replace(campo.offset, campo.ancho, valor.leftJustified(campo.ancho, ' '));
            };
            poner(ClientePalm::Estado, "E");
            poner(ClientePalm::FechaEntrega, "13/12/2026");
            poner(ClientePalm::HoraEntrega, "10:30");
            poner(ClientePalm::Clave, "K" + QByteArray::number(todo.size() / ClientePalm::Largo));
            const QString cuenta = QString::fromLatin1(registro.mid(ClientePalm::Cuenta.offset, ClientePalm::Cuenta.ancho)).trimmed();
            if (vendedor == QLatin1String("vdor1") && !nuevos.contains(cuenta))
                nuevos << cuenta;
            else if (vendedor == QLatin1String("vdor1") && repetido.isEmpty())
                repetido = cuenta;
            if (vendedor == QLatin1String("vdor1"))
                comprobantes << QString::fromLatin1(registro.mid(ClientePalm::Tc.offset, ClientePalm::Tc.ancho)).trimmed()
                        + QLatin1Char(' ')
                        + QString::fromLatin1(registro.mid(ClientePalm::IdComprobante.offset, ClientePalm::IdComprobante.ancho))
                              .trimmed();
            todo += registro;
        }
        resultados.insert(carpeta + QStringLiteral("ClientesHH.txt"), todo);
    }
    QVERIFY2(nuevos.size() > 3, qPrintable(nuevos.join(QLatin1Char(' '))));
    // Some customer comes more than once: its later records read it again after its key.
    QVERIFY(!repetido.isEmpty());
    const QString cuenta = posicion < -1 ? QString() : posicion < 0 ? nuevos.last() : nuevos.at(posicion);
    QVERIFY(sql(QStringLiteral("UPDATE ruv_falla_cuenta SET cuenta = '%1'").arg(cuenta)));
    QVERIFY(sql(QStringLiteral("UPDATE ruv_borra_cuenta SET cuenta = '%1'").arg(posicion == -3 ? repetido : QString())));
    QVERIFY(sql(QStringLiteral("UPDATE ruv_salta SET id = '%1'")
                    .arg(posicion == -4 ? comprobantes.at(comprobantes.size() / 2) : QString())));

    const Corrida uno = importar(false, respuesta, resultados);
    const Corrida lote = importar(true, respuesta, resultados);
    QVERIFY(sql(QStringLiteral("UPDATE ruv_falla_cuenta SET cuenta = ''")));
    QVERIFY(sql(QStringLiteral("UPDATE ruv_borra_cuenta SET cuenta = ''")));
    QVERIFY(sql(QStringLiteral("UPDATE ruv_salta SET id = ''")));

    const QStringList fallas = uno.cajas.filter(QStringLiteral("clave rechazada ") + cuenta);
    QCOMPARE(fallas.size(), posicion < -1 ? 0 : 1);
    QCOMPARE(uno.cajas.filter(QStringLiteral("No se encuentra la fila para actualizarla")).size(), posicion == -4 ? 1 : 0);
    QCOMPARE(uno.anticipadas, 0);
    QVERIFY(lote.anticipadas > 0);
    // Only the batch that met the failure was undone and run again; the customers read
    // again after their key were answered from the batch, and that answer held.
    QCOMPARE(uno.deshechos, 0);
    QCOMPARE(lote.deshechos, posicion == -2 ? 0 : 1);
    // The customer without a key had its key stored by each of its records.
    if (posicion == -3)
        QVERIFY2(uno.sentencias.count(QStringLiteral("UPDATE ma_cuentasadic SET \"clave\" = ? WHERE \"codigo\" = ?"))
                     > nuevos.size(),
                 qPrintable(uno.out));
    QCOMPARE(lote.cajas, uno.cajas);
    // The same statements but the records' savepoints, which a batch that stands does without.
    const QString marca = QStringLiteral("SAVEPOINT ruvanto_registro");
    QVERIFY(uno.sentencias.contains(marca));
    QStringList sinMarcas = uno.sentencias;
    sinMarcas.removeAll(marca);
    if (posicion == -2)
        QVERIFY(!lote.sentencias.contains(marca));
    QStringList loteSinMarcas = lote.sentencias;
    loteSinMarcas.removeAll(marca);
    QCOMPARE(loteSinMarcas, sinMarcas);
    QCOMPARE(lote.estado, uno.estado);
    QCOMPARE(lote.out, uno.out);
    QCOMPARE(lote.archivos.keys(), uno.archivos.keys());
    for (const QString& k : uno.archivos.keys())
        QCOMPARE(QString::fromUtf8(lote.archivos.value(k)).split(QLatin1Char('\n')), QString::fromUtf8(uno.archivos.value(k)).split(QLatin1Char('\n')));
    // The run did what it says: after Retry, or with no failure, every record's voucher dated
    // and every customer's key stored.
    if (respuesta == Vb::Retry || posicion == -2) {
        qsizetype registros = 0;
        for (const QByteArray& r : std::as_const(resultados))
            registros += r.size() / ClientePalm::Largo;
        const QList<QByteArray> fechas = uno.archivos.value(QStringLiteral("fechas")).split('\n');
        QCOMPARE(std::count_if(fechas.begin(), fechas.end(), [](const QByteArray& f) { return f.endsWith("13/12/2026 10:30"); }),
                 registros);
        const QList<QByteArray> claves = uno.archivos.value(QStringLiteral("claves")).split('\n');
        for (const QString& c : std::as_const(nuevos))
            QVERIFY2(std::any_of(claves.begin(), claves.end(),
                                 [&](const QByteArray& f) { return f.startsWith(c.toUtf8() + "|") && f.size() > c.size() + 1; }),
                     qPrintable(c));
    }
}

QTEST_GUILESS_MAIN(TstTuberia)
#include "tst_tuberia.moc"
