// The program on a PostgreSQL server, reached as it reaches SQL Server: the SQLOLEDB
// connection string through unixODBC, here with the PostgreSQL ODBC driver. The suite
// starts its own server on 127.0.0.1 (scripts/pg-test-server) and runs the built
// "ruvanto" executable, each step once on the server and once on the SQLite demo made
// with the same seed: both must give the same results.
#include "Connection.h"
#include "DefClientePalm.h"
#include "DemoSchemaPostgre.h"
#include "Recordset.h"
#include "ServidorPrueba.h"
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <functional>

namespace {

const QString kDriver = QStringLiteral("PostgreSQL Unicode");
const QStringList kDemo = {QStringLiteral("--vendedores"), QStringLiteral("3"), QStringLiteral("--comprobantes"),
                           QStringLiteral("240"), QStringLiteral("--lineas"), QStringLiteral("3"),
                           QStringLiteral("--semilla"), QStringLiteral("7")};
// Every voucher of the demo (its dates reach two months back) of the types the cycle uses.
const QStringList kFiltros = {QStringLiteral("--fecha-desde"), QStringLiteral("01/01/2000"),
                              QStringLiteral("--fecha-hasta"), QStringLiteral("31/12/2099"),
                              QStringLiteral("--tipos"), QStringLiteral("FA,FB,RE")};
const QString kPendientes = QStringLiteral("Comprobantes Pendientes");
const QString kEntregados = QStringLiteral("Comprobantes Entregados");
const QString kResultados = QStringLiteral("ClientesHH.txt");

struct Corrida {
    int estado = -1;  // -1: did not end in time or crashed
    QString out;
    QString err;
};

// One database the cycle runs on, with its own folders.
struct Base {
    QString nombre;
    QString carpeta;          // the demo's folder: palm/vdorN
    QString home;             // the program folder: TESTIGO, BXERR.LOG
    QStringList parametros;   // @Server=...; and the rest
    QStringList demo;         // what "ruvanto demo" needs besides the folder
    QString vendedor(int n) const { return carpeta + QStringLiteral("/palm/vdor%1/").arg(n); }
};

// The lists of "ruvanto consultar": pending and delivered rows, and the totals line (the last).
struct Consulta {
    QStringList pendientes;
    QStringList entregados;
    QString totales;
};

Consulta leerConsulta(const QString& salida)
{
    Consulta c;
    QStringList lineas = salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lineas.isEmpty())
        return c;
    c.totales = lineas.takeLast();
    QStringList* lista = nullptr;
    for (const QString& linea : std::as_const(lineas)) {
        if (linea == kPendientes)
            lista = &c.pendientes;
        else if (linea == kEntregados)
            lista = &c.entregados;
        else if (lista)
            lista->append(linea);
    }
    return c;
}

// The same query on both engines. Delivered vouchers are ordered by seller alone: the
// order within a seller is the engine's own, so they are compared as a set.
bool mismaConsulta(Consulta a, Consulta b, QString* diferencia)
{
    a.entregados.sort();
    b.entregados.sort();
    if (a.pendientes != b.pendientes)
        *diferencia = QStringLiteral("pending lists differ:\n") + a.pendientes.join(QLatin1Char('\n'))
                      + QStringLiteral("\n--\n") + b.pendientes.join(QLatin1Char('\n'));
    else if (a.entregados != b.entregados)
        *diferencia = QStringLiteral("delivered lists differ:\n") + a.entregados.join(QLatin1Char('\n'))
                      + QStringLiteral("\n--\n") + b.entregados.join(QLatin1Char('\n'));
    else if (a.totales != b.totales)
        *diferencia = QStringLiteral("totals differ: ") + a.totales + QStringLiteral(" / ") + b.totales;
    else
        return true;
    return false;
}

QList<Def_ClientePalm> leerRegistros(const QString& archivo)
{
    QFile f(archivo);
    QList<Def_ClientePalm> registros;
    if (!f.open(QIODevice::ReadOnly))
        return registros;
    const QByteArray datos = f.readAll();
    for (qsizetype i = 0; i + ClientePalm::Largo <= datos.size(); i += ClientePalm::Largo)
        registros.append(Def_ClientePalm::desde(datos.mid(i, ClientePalm::Largo)));
    return registros;
}

QByteArray contenido(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The delivery moment a handheld wrote in a record.
QDateTime momento(const Def_ClientePalm& r)
{
    return QDateTime::fromString(r.FechaEntrega.trimmed() + QLatin1Char(' ') + r.HoraEntrega.trimmed(),
                                 QStringLiteral("dd/MM/yyyy HH:mm"));
}

// "Tc IdComprobante": a voucher as the checks name it.
QString clave(const QString& tc, const QString& id) { return tc.trimmed() + QLatin1Char(' ') + id.trimmed(); }

// Every results file kept under a program folder's "TESTIGO", by content.
QList<QByteArray> copiasTestigo(const QString& home)
{
    QList<QByteArray> copias;
    QDirIterator it(home + QStringLiteral("/TESTIGO"), {kResultados}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        copias.append(contenido(it.next()));
    std::sort(copias.begin(), copias.end());
    return copias;
}

// "ruvanto vigilar" as a child process, with what it has printed so far.
struct Vigilancia {
    QProcess proceso;
    QString out;
    QString err;

    ~Vigilancia()
    {
        if (proceso.state() != QProcess::NotRunning) {
            proceso.kill();
            proceso.waitForFinished(5000);
        }
    }
    // Polls until listo() holds; false when the process ends first or the time runs out.
    bool esperar(const std::function<bool()>& listo, int segundos)
    {
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            out += QString::fromUtf8(proceso.readAllStandardOutput());
            err += QString::fromUtf8(proceso.readAllStandardError());
            if (listo())
                return true;
            if (proceso.state() == QProcess::NotRunning || reloj.elapsed() > segundos * 1000)
                return false;
            proceso.waitForReadyRead(200);
        }
    }
    QString salida() const { return out + QStringLiteral("\n--\n") + err; }
};

}  // namespace

class TstPostgresql : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void demoRespetaObjetosAjenos_data();
    void demoRespetaObjetosAjenos();
    void demoEnElServidor();
    void cicloCompleto();
    void cierreDelAcceso();
    void importacionInterrumpida();
    void vigilarAtraviesaUnReinicio();

private:
    Corrida ruvanto(const Base& base, const QStringList& args, int segundos = 120);
    QProcessEnvironment entorno(const Base& base) const;
    bool crearDemo(const Base& base, QString* motivo);
    Consulta consultar(const Base& base);
    // One column of a statement's rows on the server, read through the program's own layer.
    QList<QVariant> columna(const QString& sql);
    QVariant fechaEntrega(const Def_ClientePalm& r);
    // What the server holds against a results file: every "E" record's voucher dated with
    // the record's moment, every other one undated. Empty when it all holds.
    QString diferenciasFechas(const QList<Def_ClientePalm>& registros);

    ServidorPrueba m_servidor;
    QTemporaryDir m_dir;
    QString m_bin;
    Base m_sqlite;
    Base m_pg;
};

void TstPostgresql::initTestCase()
{
    m_bin = qEnvironmentVariable("RUVANTO_BIN") + QStringLiteral("/ruvanto");
    QVERIFY2(QFile::exists(m_bin), qPrintable(QStringLiteral("ruvanto not built at ") + m_bin));
    QVERIFY(m_dir.isValid());
    if (!ServidorPrueba::controladorRegistrado(kDriver))
        QSKIP(qPrintable(QStringLiteral("the ODBC driver \"%1\" is not registered with unixODBC "
                                        "(package odbc-postgresql; scripts/setup installs it)").arg(kDriver)));
    INICIAR_SERVIDOR_PRUEBA(m_servidor);
    // The tests' own connections take the same way as the program.
    qputenv("RUVANTO_ODBC_DRIVER", kDriver.toUtf8());

    const QString raiz = m_dir.path();
    m_sqlite = {QStringLiteral("SQLite"), raiz + QStringLiteral("/sqlite"), raiz + QStringLiteral("/home-sqlite"),
                {QStringLiteral("@Server=sqlite;"), QStringLiteral("@DbName=%1/sqlite/ruvanto.db;").arg(raiz),
                 QStringLiteral("@Usuario=admin;"), QStringLiteral("@Password=;")},
                {}};
    m_pg = {QStringLiteral("PostgreSQL"), raiz + QStringLiteral("/pg"), raiz + QStringLiteral("/home-pg"),
            m_servidor.parametros(), m_servidor.parametros()};
    for (const Base* b : {&m_sqlite, &m_pg})
        QVERIFY(QDir().mkpath(b->home));
}

void TstPostgresql::cleanupTestCase() { m_servidor.detener(); }

QProcessEnvironment TstPostgresql::entorno(const Base& base) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RUVANTO_HOME"), base.home);
    env.insert(QStringLiteral("RUVANTO_ODBC_DRIVER"), kDriver);
    return env;
}

Corrida TstPostgresql::ruvanto(const Base& base, const QStringList& args, int segundos)
{
    QProcess p;
    p.setProcessEnvironment(entorno(base));
    p.start(m_bin, args);
    Corrida c;
    if (!p.waitForFinished(segundos * 1000)) {
        p.kill();
        p.waitForFinished(5000);
        c.err = QStringLiteral("ruvanto %1 did not end within %2 s").arg(args.value(0)).arg(segundos);
        return c;
    }
    c.out = QString::fromUtf8(p.readAllStandardOutput());
    c.err = QString::fromUtf8(p.readAllStandardError());
    c.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return c;
}

bool TstPostgresql::crearDemo(const Base& base, QString* motivo)
{
    QDir(base.carpeta).removeRecursively();
    QDir(base.home + QStringLiteral("/TESTIGO")).removeRecursively();
    const Corrida c = ruvanto(base, QStringList{QStringLiteral("demo"), base.carpeta} + kDemo + base.demo);
    *motivo = base.nombre + QStringLiteral(": ") + c.err + c.out;
    return c.estado == 0;
}

Consulta TstPostgresql::consultar(const Base& base)
{
    const Corrida c = ruvanto(base, QStringList{QStringLiteral("consultar")} + kFiltros + base.parametros);
    if (c.estado != 0)
        qWarning().noquote() << base.nombre << "consultar:" << c.estado << c.err;
    return leerConsulta(c.out);
}

QList<QVariant> TstPostgresql::columna(const QString& sql)
{
    QList<QVariant> valores;
    Connection c;
    c.open(m_servidor.cadenaConexion());
    Recordset rs;
    rs.open(sql, c);
    for (; !rs.eof(); rs.moveNext())
        valores.append(rs.field(0).value());
    return valores;
}

QVariant TstPostgresql::fechaEntrega(const Def_ClientePalm& r)
{
    return columna(QStringLiteral("SELECT FechaEntrega FROM V_MV_CPTE WHERE Tc = '%1' AND IdComprobante = '%2'")
                       .arg(r.Tc.trimmed(), r.IdComprobante.trimmed()))
        .value(0);
}

QString TstPostgresql::diferenciasFechas(const QList<Def_ClientePalm>& registros)
{
    QHash<QString, QDateTime> fechas;
    Connection c;
    c.open(m_servidor.cadenaConexion());
    Recordset rs;
    rs.open(QStringLiteral("SELECT Tc, IdComprobante, FechaEntrega FROM V_MV_CPTE WHERE FechaEntrega IS NOT NULL"), c);
    for (; !rs.eof(); rs.moveNext())
        fechas.insert(clave(rs.field(0).value().toString(), rs.field(1).value().toString()),
                      rs.field(2).value().toDateTime());
    QString diferencias;
    for (const Def_ClientePalm& r : registros) {
        const QString voucher = clave(r.Tc, r.IdComprobante);
        const QDateTime esperada = r.Estado == QLatin1String("E") ? momento(r) : QDateTime();
        if (fechas.value(voucher) != esperada)
            diferencias += voucher + QStringLiteral(": ") + fechas.value(voucher).toString(Qt::ISODate)
                           + QStringLiteral(" instead of ") + esperada.toString(Qt::ISODate) + QLatin1Char('\n');
    }
    return diferencias;
}

void TstPostgresql::demoRespetaObjetosAjenos_data()
{
    QTest::addColumn<QString>("objeto");
    QTest::addColumn<QString>("crear");
    QTest::addColumn<QString>("quitar");
    QTest::newRow("table") << "v_ta_cpte"
                           << "CREATE TABLE V_TA_CPTE (CODIGO VARCHAR(4)); INSERT INTO V_TA_CPTE VALUES ('ZZ')"
                           << "DROP TABLE V_TA_CPTE";
    QTest::newRow("view") << "vt_clientes" << "CREATE VIEW VT_CLIENTES AS SELECT 'ZZ'::text AS CODIGO"
                          << "DROP VIEW VT_CLIENTES";
}

void TstPostgresql::demoRespetaObjetosAjenos()
{
    // A database holding objects of the system's names that no demo made is never replaced.
    QFETCH(QString, objeto);
    QFETCH(QString, crear);
    QFETCH(QString, quitar);
    Connection ajena;
    ajena.open(m_servidor.cadenaConexion());
    for (const QString& sql : DemoSchemaPostgre::borrado())
        ajena.execute(sql);
    ajena.execute(crear);
    const auto limpiar = qScopeGuard([&] { ajena.execute(quitar); });
    const Corrida c = ruvanto(m_pg, QStringList{QStringLiteral("demo"), m_pg.carpeta} + kDemo + m_pg.demo);
    QCOMPARE(c.estado, 1);
    QVERIFY2(c.err.contains(QStringLiteral("no son de una demostración (%1)").arg(objeto)), qPrintable(c.err));
    QVERIFY2(!c.err.contains(m_servidor.valor("PGPASSWORD")), qPrintable(c.err));
    QCOMPARE(columna(QStringLiteral("SELECT CODIGO FROM ") + objeto), QList<QVariant>{QStringLiteral("ZZ")});
    QCOMPARE(columna(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relname = 'ma_cuentas'")).value(0).toInt(), 0);
}

void TstPostgresql::demoEnElServidor()
{
    QString motivo;
    QVERIFY2(crearDemo(m_pg, &motivo), qPrintable(motivo));
    QVERIFY2(crearDemo(m_sqlite, &motivo), qPrintable(motivo));
    // An earlier demo is replaced, not added to.
    QVERIFY2(crearDemo(m_pg, &motivo), qPrintable(motivo));
    QVERIFY2(!motivo.contains(m_servidor.valor("PGPASSWORD")), qPrintable(motivo));

    // The same rows on both engines.
    const QStringList tablas = {QStringLiteral("V_MV_CPTE"), QStringLiteral("V_mv_CpteInsumos"),
                                QStringLiteral("MA_CUENTAS"), QStringLiteral("MA_CUENTASADIC"),
                                QStringLiteral("TA_CONFIGURACION"), QStringLiteral("v_ta_vendedores")};
    Connection sqlite;
    sqlite.open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1/ruvanto.db;").arg(m_sqlite.carpeta));
    for (const QString& t : tablas) {
        Recordset rs;
        rs.open(QStringLiteral("SELECT COUNT(*) FROM ") + t, sqlite);
        const qlonglong enSqlite = rs.field(0).value().toLongLong();
        QVERIFY(enSqlite > 0);
        QCOMPARE(columna(QStringLiteral("SELECT COUNT(*) FROM ") + t).value(0).toLongLong(), enSqlite);
    }
    // Keys compare without regard to case, also through LTRIM/RTRIM and in LIKE.
    QCOMPARE(columna(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE Clave = 'quva_vdor_1'")).value(0).toInt(), 1);
    QCOMPARE(columna(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE LTRIM(RTRIM(Clave)) = 'Quva_Vdor_2'"))
                 .value(0).toInt(), 1);
    QCOMPARE(columna(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE Clave LIKE 'quva_vdor_%'")).value(0).toInt(),
             3);
}

void TstPostgresql::cicloCompleto()
{
    QString motivo;
    for (const Base* b : {&m_sqlite, &m_pg})
        QVERIFY2(crearDemo(*b, &motivo), qPrintable(motivo));
    const QList<const Base*> bases = {&m_sqlite, &m_pg};

    // The query: the same lists, the same totals.
    QString diferencia;
    const Consulta inicial = consultar(m_sqlite);
    QVERIFY(inicial.pendientes.size() >= 10);
    QVERIFY(!inicial.entregados.isEmpty());
    QVERIFY2(mismaConsulta(consultar(m_pg), inicial, &diferencia), qPrintable(diferencia));

    // The exchange folder of seller 2 moves: stored in the settings table, read by the generation.
    // An apostrophe travels in the value; in a searched code it finds nothing and breaks nothing.
    const QString nueva = QStringLiteral("/Nueva O'Higgins 2");
    for (const Base* b : bases) {
        Corrida c = ruvanto(*b, QStringList{QStringLiteral("carpeta"), QStringLiteral("2"), b->carpeta + nueva}
                                    + b->parametros);
        QVERIFY2(c.estado == 0, qPrintable(b->nombre + QLatin1Char(' ') + c.err));
        QVERIFY(QDir().mkpath(b->carpeta + nueva));
        c = ruvanto(*b, QStringList{QStringLiteral("carpeta"), QStringLiteral("2'"), b->carpeta + nueva} + b->parametros);
        QCOMPARE(c.estado, 2);
        QVERIFY2(c.err.contains(QStringLiteral("el vendedor 2' no existe")), qPrintable(b->nombre + QLatin1Char(' ') + c.err));
    }
    QCOMPARE(columna(QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'Quva_Vdor_2'")).value(0).toString(),
             m_pg.carpeta + nueva + QLatin1Char('/'));

    for (const Base* b : bases) {
        const Corrida c = ruvanto(*b, QStringList{QStringLiteral("generar")} + kFiltros + b->parametros);
        QVERIFY2(c.estado == 0, qPrintable(b->nombre + QLatin1Char(' ') + c.err));
    }
    // The same exchange files, byte for byte; seller 2's in the new folder only.
    const QStringList carpetas = {QStringLiteral("/palm/vdor1/"), nueva + QLatin1Char('/'), QStringLiteral("/palm/vdor3/")};
    for (const QString& carpeta : carpetas) {
        for (const char* archivo : {"CLIENTES.TXT", "DETALLE.TXT"}) {
            const QByteArray enSqlite = contenido(m_sqlite.carpeta + carpeta + QLatin1String(archivo));
            QVERIFY2(!enSqlite.isEmpty(), qPrintable(carpeta + QLatin1String(archivo)));
            QCOMPARE(contenido(m_pg.carpeta + carpeta + QLatin1String(archivo)), enSqlite);
        }
    }
    QVERIFY(!QFile::exists(m_pg.vendedor(2) + QStringLiteral("CLIENTES.TXT")));

    // The handhelds deliver; the import records every delivery on both engines alike.
    int marcados = 0;
    for (const QString& carpeta : carpetas) {
        for (const Base* b : bases) {
            const Corrida c = ruvanto(*b, {QStringLiteral("simular-palm"), b->carpeta + carpeta,
                                           QStringLiteral("--semilla"), QStringLiteral("3")});
            QVERIFY2(c.estado == 0, qPrintable(c.err));
        }
        for (const Def_ClientePalm& r : leerRegistros(m_pg.carpeta + carpeta + kResultados))
            marcados += r.Estado == QLatin1String("E");
    }
    QVERIFY(marcados > 0);
    QString resumen;
    for (const Base* b : bases) {
        const Corrida c = ruvanto(*b, QStringList{QStringLiteral("importar")} + b->parametros);
        QVERIFY2(c.estado == 0, qPrintable(b->nombre + QLatin1Char(' ') + c.err));
        QVERIFY2(c.out.contains(QStringLiteral(" %1 comprobantes con fecha de entrega").arg(marcados)), qPrintable(c.out));
        if (resumen.isEmpty())
            resumen = c.out;
        // The totals agree on every engine; the lines per seller name each base's own folders.
        QCOMPARE(c.out.section(QLatin1Char('\n'), 0, 0), resumen.section(QLatin1Char('\n'), 0, 0));
        for (const QString& carpeta : carpetas)
            QVERIFY2(!QFile::exists(b->carpeta + carpeta + kResultados), qPrintable(b->nombre + carpeta));
    }
    const Consulta importada = consultar(m_sqlite);
    QCOMPARE(importada.entregados.size(), inicial.entregados.size() + marcados);
    QVERIFY2(mismaConsulta(consultar(m_pg), importada, &diferencia), qPrintable(diferencia));

    // Two vouchers delivered by hand.
    QVERIFY(importada.pendientes.size() >= 2);
    QStringList pedido;
    for (int i = 0; i < 2; ++i)
        pedido << importada.pendientes.at(i).section(QLatin1Char('\t'), 0, 0).trimmed()
               << importada.pendientes.at(i).section(QLatin1Char('\t'), 1, 1).trimmed();
    for (const Base* b : bases) {
        const Corrida c = ruvanto(*b, QStringList{QStringLiteral("entregar")} + pedido + b->parametros);
        QVERIFY2(c.estado == 0, qPrintable(b->nombre + QLatin1Char(' ') + c.err));
        QVERIFY2(c.out.contains(QLatin1String("entregar: 2 comprobantes")), qPrintable(c.out));
    }
    const Consulta final = consultar(m_sqlite);
    QCOMPARE(final.pendientes.size(), importada.pendientes.size() - 2);
    QVERIFY2(mismaConsulta(consultar(m_pg), final, &diferencia), qPrintable(diferencia));
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (const QVariant& v : columna(QStringLiteral("SELECT FechaEntrega FROM V_MV_CPTE WHERE Tc = '%1' AND IdComprobante = '%2'")
                                         .arg(pedido.at(0), pedido.at(1))))
        QCOMPARE(v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")), hoy);
}

void TstPostgresql::cierreDelAcceso()
{
    // The end of the run stamps the session's access record with a day-first date of
    // two-digit year, which the server must read day first.
    QString motivo;
    QVERIFY2(crearDemo(m_pg, &motivo), qPrintable(motivo));
    {
        Connection c;
        c.open(m_servidor.cadenaConexion());
        c.execute(QStringLiteral("INSERT INTO CONTROL_ACCESO (ID, Usuario, INGRESO) VALUES (0, 'admin', '2020-01-01 08:00:00')"));
    }
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-60);
    const Corrida c = ruvanto(m_pg, QStringList{QStringLiteral("consultar")} + kFiltros + m_pg.parametros);
    const QDateTime despues = QDateTime::currentDateTime();
    QVERIFY2(c.estado == 0, qPrintable(c.err));
    const QDateTime egreso = columna(QStringLiteral("SELECT EGRESO FROM CONTROL_ACCESO WHERE ID = 0")).value(0).toDateTime();
    QVERIFY2(egreso >= antes && egreso <= despues, qPrintable(egreso.toString(Qt::ISODate)));
}

void TstPostgresql::importacionInterrumpida()
{
    QString motivo;
    QVERIFY2(crearDemo(m_pg, &motivo), qPrintable(motivo));
    Corrida c = ruvanto(m_pg, QStringList{QStringLiteral("generar")} + kFiltros + m_pg.parametros);
    QVERIFY2(c.estado == 0, qPrintable(c.err));
    const QString carpeta = m_pg.vendedor(1);
    c = ruvanto(m_pg, {QStringLiteral("simular-palm"), carpeta, QStringLiteral("--entregados"), QStringLiteral("100")});
    QVERIFY2(c.estado == 0, qPrintable(c.err));
    const QString archivo = carpeta + kResultados;
    const QByteArray resultados = contenido(archivo);
    const QList<Def_ClientePalm> registros = leerRegistros(archivo);
    QVERIFY(registros.size() >= 4);
    const int bloqueado = 2;  // the third delivery meets a row another session holds

    // Another session holds the voucher's row; the import waits for it there.
    auto bloqueo = std::make_unique<Connection>();
    bloqueo->open(m_servidor.cadenaConexion());
    bloqueo->beginTrans();
    bloqueo->execute(QStringLiteral("SELECT Id FROM V_MV_CPTE WHERE Tc = '%1' AND IdComprobante = '%2' FOR UPDATE")
                         .arg(registros.at(bloqueado).Tc.trimmed(), registros.at(bloqueado).IdComprobante.trimmed()));
    QProcess importar;
    importar.setProcessEnvironment(entorno(m_pg));
    importar.start(m_bin, QStringList{QStringLiteral("importar")} + m_pg.parametros);
    QVERIFY(importar.waitForStarted(10000));
    QElapsedTimer reloj;
    reloj.start();
    bool esperando = false;
    while (!esperando && importar.state() != QProcess::NotRunning && reloj.elapsed() < 60000) {
        esperando = columna(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                           "AND datname = current_database()"))
                        .value(0)
                        .toInt()
                    > 0;
        if (!esperando)
            importar.waitForFinished(100);
    }
    QVERIFY2(esperando, qPrintable(QString::fromUtf8(importar.readAllStandardError())));

    // The server goes down in the middle of the import.
    QVERIFY(m_servidor.pausar());
    QVERIFY2(importar.waitForFinished(60000), "the import did not end after the server stopped");
    const QString err = QString::fromUtf8(importar.readAllStandardError());
    QCOMPARE(importar.exitStatus(), QProcess::NormalExit);
    QCOMPARE(importar.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("Error N°")), qPrintable(err));
    QVERIFY2(!err.contains(m_servidor.valor("PGPASSWORD")), qPrintable(err));
    QCOMPARE(contenido(archivo), resultados);
    bloqueo.reset();

    // Back up: the import is one transaction, so nothing of the interrupted run stays,
    // not even the deliveries it wrote before the failure.
    QVERIFY2(m_servidor.iniciar(&motivo) == ServidorPrueba::Inicio::Listo, qPrintable(motivo));
    for (int i = 0; i < registros.size(); ++i)
        QVERIFY2(!fechaEntrega(registros.at(i)).isValid(), qPrintable(registros.at(i).IdComprobante));

    // The next import reads the file again and records every delivery.
    c = ruvanto(m_pg, QStringList{QStringLiteral("importar")} + m_pg.parametros);
    QVERIFY2(c.estado == 0, qPrintable(c.err));
    QVERIFY(!QFile::exists(archivo));
    for (const Def_ClientePalm& r : registros)
        QCOMPARE(fechaEntrega(r).toDateTime(), momento(r));
}

void TstPostgresql::vigilarAtraviesaUnReinicio()
{
    // The server stops while the watch runs: results that arrive meanwhile wait in their
    // folders, and are recorded and put away once it is back.
    QString motivo;
    QVERIFY2(crearDemo(m_pg, &motivo), qPrintable(motivo));
    Corrida c = ruvanto(m_pg, QStringList{QStringLiteral("generar")} + kFiltros + m_pg.parametros);
    QVERIFY2(c.estado == 0, qPrintable(c.err));

    // Each handheld's results, made beforehand and kept aside until they arrive whole.
    const QString bandeja = m_dir.path() + QStringLiteral("/bandeja/");
    QVERIFY(QDir().mkpath(bandeja));
    QList<QByteArray> resultados;
    QList<QList<Def_ClientePalm>> registros;
    QList<qsizetype> entregados;
    for (int n = 1; n <= 3; ++n) {
        c = ruvanto(m_pg, {QStringLiteral("simular-palm"), m_pg.vendedor(n), QStringLiteral("--semilla"),
                           QString::number(n)});
        QVERIFY2(c.estado == 0, qPrintable(c.err));
        const QString archivo = m_pg.vendedor(n) + kResultados;
        resultados.append(contenido(archivo));
        registros.append(leerRegistros(archivo));
        entregados.append(std::count_if(registros.last().cbegin(), registros.last().cend(),
                                        [](const Def_ClientePalm& r) { return r.Estado == QLatin1String("E"); }));
        QVERIFY(entregados.last() > 0);
        QVERIFY(QFile::rename(archivo, bandeja + QString::number(n)));
    }
    const auto llega = [&](int n) { return QFile::rename(bandeja + QString::number(n), m_pg.vendedor(n) + kResultados); };
    const auto enSuCarpeta = [&](int n) { return QFile::exists(m_pg.vendedor(n) + kResultados); };
    // The import's line on the standard output: every record read, every delivery dated.
    const auto linea = [&](int n) {
        return QStringLiteral(" vendedor %1: %2 registros, %3 comprobantes con fecha de entrega")
            .arg(n)
            .arg(registros.at(n - 1).size())
            .arg(entregados.at(n - 1));
    };
    const QString guardado = QStringLiteral("archivo guardado en TESTIGO");
    const QString sinConexion = QStringLiteral("sin conexión con la base de datos");

    Vigilancia v;
    v.proceso.setProcessEnvironment(entorno(m_pg));
    v.proceso.start(m_bin, QStringList{QStringLiteral("vigilar"), QStringLiteral("--intervalo"), QStringLiteral("1")}
                               + m_pg.parametros);
    QVERIFY(v.proceso.waitForStarted(10000));
    QVERIFY(llega(1));
    QVERIFY2(v.esperar([&] { return v.out.count(guardado) == 1; }, 60), qPrintable(v.salida()));
    QVERIFY2(v.out.contains(linea(1)), qPrintable(v.salida()));
    QVERIFY(!enSuCarpeta(1));
    motivo = diferenciasFechas(registros.at(0));
    QVERIFY2(motivo.isEmpty(), qPrintable(motivo));

    // Down: the files that arrive are seen, the connection is tried again and again, and
    // nothing leaves its folder.
    QVERIFY(m_servidor.pausar());
    QVERIFY(llega(2));
    QVERIFY(llega(3));
    QVERIFY2(v.esperar([&] { return v.err.count(sinConexion) >= 3; }, 60), qPrintable(v.salida()));
    QCOMPARE(v.proceso.state(), QProcess::Running);
    QCOMPARE(v.out.count(QLatin1Char('\n')), 1);  // no import was tried without the server
    for (int n : {2, 3})
        QCOMPARE(contenido(m_pg.vendedor(n) + kResultados), resultados.at(n - 1));
    QCOMPARE(copiasTestigo(m_pg.home), QList<QByteArray>{resultados.at(0)});

    // Back up: both files are recorded and put away.
    QVERIFY2(m_servidor.iniciar(&motivo) == ServidorPrueba::Inicio::Listo, qPrintable(motivo));
    QVERIFY2(v.esperar([&] { return v.out.count(guardado) == 3 && !enSuCarpeta(2) && !enSuCarpeta(3); }, 120),
             qPrintable(v.salida()));
    for (int n : {2, 3})
        QVERIFY2(v.out.contains(linea(n)), qPrintable(v.salida()));
    for (const QList<Def_ClientePalm>& deUnVendedor : std::as_const(registros)) {
        motivo = diferenciasFechas(deUnVendedor);
        QVERIFY2(motivo.isEmpty(), qPrintable(motivo));
    }
    std::sort(resultados.begin(), resultados.end());
    QCOMPARE(copiasTestigo(m_pg.home), resultados);

    v.proceso.terminate();
    QVERIFY2(v.proceso.waitForFinished(30000), "vigilar did not end after SIGTERM");
    QCOMPARE(v.proceso.exitStatus(), QProcess::NormalExit);
    QCOMPARE(v.proceso.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TstPostgresql)
#include "tst_postgresql.moc"
