#pragma once
// The built program run as a process on a demo database, as a dispatcher runs it from a
// shell: the program folder (RUVANTO_HOME, where TESTIGO goes) chosen by the test, and a
// time limit, so that a run that hangs fails the test instead of blocking it.
#include "DefClientePalm.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

struct Corrida {
    int estado = -1;  // -1: killed, crashed or out of time
    bool aTiempo = false;
    QString out;
    QString err;
};

// Waits for a started process; one still running at the limit is killed.
inline Corrida esperar(QProcess& p, int limiteMs)
{
    Corrida c;
    c.aTiempo = p.waitForFinished(limiteMs);
    if (!c.aTiempo) {
        p.kill();
        p.waitForFinished();
    }
    c.estado = c.aTiempo && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    c.out = QString::fromUtf8(p.readAllStandardOutput());
    c.err = QString::fromUtf8(p.readAllStandardError());
    return c;
}

// A copy that replaces what the test left at hasta.
inline bool copiar(const QString& desde, const QString& hasta)
{
    QFile::remove(hasta);
    return QFile::copy(desde, hasta);
}

class Programa {
public:
    // home: the program folder; base: the SQLite file the batch commands open.
    Programa(const QString& home, const QString& base) : m_home(home), m_base(base) {}

    static QString ejecutable() { return QDir(qEnvironmentVariable("RUVANTO_BIN")).filePath(QStringLiteral("ruvanto")); }

    void setHome(const QString& home) { m_home = home; }
    const QString& base() const { return m_base; }

    // A batch command with the database's @-parameters appended.
    QStringList argumentos(const QStringList& args) const
    {
        return args
            + QStringList{QStringLiteral("@Server=sqlite;"), QStringLiteral("@DbName=%1;").arg(m_base),
                          QStringLiteral("@Usuario=admin;"), QStringLiteral("@Password=;")};
    }

    // Prepares p to run the program (started by the caller).
    void preparar(QProcess& p, const QStringList& args) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RUVANTO_HOME"), m_home);
        p.setProcessEnvironment(env);
        p.setProgram(ejecutable());
        p.setArguments(args);
    }

    Corrida ejecutar(const QStringList& args, int limiteMs = 120000) const
    {
        QProcess p;
        preparar(p, args);
        p.start();
        return esperar(p, limiteMs);
    }
    Corrida comando(const QStringList& args, int limiteMs = 120000) const
    {
        return ejecutar(argumentos(args), limiteMs);
    }

    // "ruvanto demo carpeta ...": ruvanto.db and palm/vdorN below carpeta.
    static Corrida demo(const QString& carpeta, int vendedores, int comprobantes, int semilla)
    {
        Programa p(carpeta, QString());
        return p.ejecutar({QStringLiteral("demo"), carpeta, QStringLiteral("--vendedores"), QString::number(vendedores),
                           QStringLiteral("--comprobantes"), QString::number(comprobantes), QStringLiteral("--lineas"),
                           QStringLiteral("3"), QStringLiteral("--semilla"), QString::number(semilla)});
    }

    // The values of the first column of a query on the database, read directly.
    QStringList consulta(const QString& sql) const
    {
        QStringList valores;
        const QString nombre = QStringLiteral("fallas_consulta");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
            db.setDatabaseName(m_base);
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(sql)) {
                    while (q.next())
                        valores << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
                } else {
                    valores << QStringLiteral("<error> ") + sql;
                }
            } else {
                valores << QStringLiteral("<no abre> ") + m_base;
            }
        }
        QSqlDatabase::removeDatabase(nombre);
        return valores;
    }

private:
    QString m_home;
    QString m_base;
};

namespace Fallas {
inline QByteArray leer(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The vouchers of a customers or results file marked delivered, as "TC|NUMERO".
inline QStringList entregados(const QByteArray& bytes)
{
    QStringList claves;
    for (qsizetype k = 0; k + ClientePalm::Largo <= bytes.size(); k += ClientePalm::Largo) {
        const Def_ClientePalm r = Def_ClientePalm::desde(bytes.mid(k, ClientePalm::Largo));
        if (r.Estado.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0)
            claves << r.Tc.trimmed() + QLatin1Char('|') + r.IdComprobante.trimmed();
    }
    return claves;
}

// Every file below folder, at any depth, as paths relative to it (hidden ones too).
inline QStringList archivos(const QString& carpeta)
{
    QStringList lista;
    const QDir raiz(carpeta);
    const QFileInfoList hijos
        = raiz.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& f : hijos) {
        if (f.isDir() && !f.isSymLink()) {
            for (const QString& sub : archivos(f.filePath()))
                lista << f.fileName() + QLatin1Char('/') + sub;
        } else {
            lista << f.fileName();
        }
    }
    return lista;
}

// The copies below home's TESTIGO holding exactly these bytes under this file name.
inline QStringList copiasIguales(const QString& home, const QString& nombre, const QByteArray& bytes)
{
    QStringList iguales;
    const QString testigo = home + QStringLiteral("TESTIGO/");
    for (const QString& f : archivos(testigo)) {
        if (f.section(QLatin1Char('/'), -1) == nombre && leer(testigo + f) == bytes)
            iguales << f;
    }
    return iguales;
}
}  // namespace Fallas
