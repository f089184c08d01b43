#pragma once
// A throwaway PostgreSQL server for a test suite: scripts/pg-test-server in a temporary
// folder, listening on 127.0.0.1 only. The script's watcher stops and removes it when the
// test process ends, also when the process dies or is killed; detener() does it at once.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Starts the suite's server in initTestCase(): skips the suite where PostgreSQL is not
// installed, fails it where the server does not start.
#define INICIAR_SERVIDOR_PRUEBA(servidor)                                                                        \
    do {                                                                                                       \
        QString motivo_;                                                                                       \
        switch ((servidor).iniciar(&motivo_)) {                                                                \
        case ServidorPrueba::Inicio::NoInstalado:                                                              \
            QSKIP(qPrintable(QStringLiteral("PostgreSQL is not installed (scripts/setup installs it): ") + motivo_)); \
        case ServidorPrueba::Inicio::Fallo:                                                                    \
            QFAIL(qPrintable(QStringLiteral("the PostgreSQL test server did not start: ") + motivo_));         \
        case ServidorPrueba::Inicio::Listo:                                                                    \
            break;                                                                                             \
        }                                                                                                      \
    } while (false)

class ServidorPrueba {
public:
    enum class Inicio { Listo, NoInstalado, Fallo };

    ~ServidorPrueba() { detener(); }

    // Starts a new cluster (or brings a paused one back on its port).
    Inicio iniciar(QString* motivo)
    {
        if (!m_dir.isValid()) {
            *motivo = QStringLiteral("no temporary folder");
            return Inicio::Fallo;
        }
        // As root the server runs as "postgres", which must be able to pass through.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
                                                | QFile::ExeOther);
        const int estado = script({QStringLiteral("start"), carpeta(), QString::number(QCoreApplication::applicationPid())},
                                   150, motivo);
        if (estado == 3)
            return Inicio::NoInstalado;
        if (estado != 0)
            return Inicio::Fallo;
        QFile env(carpeta() + QStringLiteral("/server.env"));
        if (!env.open(QIODevice::ReadOnly)) {
            *motivo = QStringLiteral("server.env missing");
            return Inicio::Fallo;
        }
        for (const QByteArray& linea : env.readAll().split('\n')) {
            const qsizetype igual = linea.indexOf('=');
            if (igual > 0)
                m_valores.insert(QString::fromUtf8(linea.left(igual)), QString::fromUtf8(linea.mid(igual + 1)));
        }
        return Inicio::Listo;
    }
    // Stops the server and keeps its data; iniciar() brings it back on the same port.
    bool pausar()
    {
        QString salida;
        return script({QStringLiteral("pause"), carpeta()}, 90, &salida) == 0;
    }
    void detener()
    {
        if (!m_valores.isEmpty()) {
            QString salida;
            script({QStringLiteral("stop"), carpeta()}, 90, &salida);
            m_valores.clear();
        }
    }

    // Whether unixODBC knows an ODBC driver by this name (odbcinst -q -d lists them).
    static bool controladorRegistrado(const QString& driver)
    {
        QProcess odbcinst;
        odbcinst.start(QStringLiteral("odbcinst"), {QStringLiteral("-q"), QStringLiteral("-d")});
        return odbcinst.waitForFinished(30000)
               && QString::fromLocal8Bit(odbcinst.readAllStandardOutput()).contains(QLatin1Char('[') + driver + QLatin1Char(']'));
    }

    QString valor(const char* nombre) const { return m_valores.value(QLatin1String(nombre)); }
    // "host,port": the server as the program's @Server and connection string take it.
    QString servidor() const { return valor("PGHOST") + QLatin1Char(',') + valor("PGPORT"); }
    // The program's command-line parameters for this server.
    QStringList parametros() const
    {
        return {QStringLiteral("@Server=") + servidor() + QLatin1Char(';'),
                QStringLiteral("@DbName=") + valor("PGDATABASE") + QLatin1Char(';'),
                QStringLiteral("@Usuario=") + valor("PGUSER") + QLatin1Char(';'),
                QStringLiteral("@Password=") + valor("PGPASSWORD") + QLatin1Char(';')};
    }
    // The connection string the program builds from those parameters.
    QString cadenaConexion() const
    {
        return QStringLiteral("PROVIDER=SQLOLEDB;Server=") + servidor() + QStringLiteral(";Database =")
               + valor("PGDATABASE") + QStringLiteral(";UId=") + valor("PGUSER") + QStringLiteral(";Pwd=")
               + valor("PGPASSWORD") + QLatin1Char(';');
    }

    // The server's log (every connection is logged, with its TLS when it has one).
    QString registro() const
    {
        QFile f(carpeta() + QStringLiteral("/pg/server.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QString carpeta() const { return m_dir.path() + QStringLiteral("/servidor"); }

    static QString rutaScript()
    {
        return qEnvironmentVariable("RUVANTO_SOURCE") + QStringLiteral("/scripts/pg-test-server");
    }

    int script(const QStringList& args, int segundos, QString* salida)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), QStringList{rutaScript()} + args);
        if (!p.waitForFinished(segundos * 1000)) {
            p.kill();
            p.waitForFinished(5000);
            *salida = QStringLiteral("pg-test-server %1 took longer than %2 s").arg(args.value(0)).arg(segundos);
            return -1;
        }
        *salida = QString::fromLocal8Bit(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QTemporaryDir m_dir;
    QHash<QString, QString> m_valores;
};
