/*
 * Holds the single DB_Dll in a function-static unique_ptr that is created on the first call to
 * instance(); release() closes an open connection, ignores any failure to close it, and destroys
 * the instance. conexion() creates the Connection on first use, and registrar keeps each statement
 * only while logging is on.
 */
#include "DB_Dll.h"
#include "ConnectionString.h"
#include <QRegularExpression>

namespace {
std::unique_ptr<DB_Dll>& unico()
{
    static std::unique_ptr<DB_Dll> instancia;
    return instancia;
}
}  // namespace

DB_Dll& DB_Dll::instance()
{
    std::unique_ptr<DB_Dll>& p = unico();
    if (!p)
        p.reset(new DB_Dll());
    return *p;
}

bool DB_Dll::exists() { return unico() != nullptr; }

void DB_Dll::release()
{
    std::unique_ptr<DB_Dll>& p = unico();
    if (p && p->gCnn) {
        try {
            if (p->gCnn->state() != 0)
                p->gCnn->close();
        } catch (...) {
            // At the end of the run a connection that will not close is let go all the same.
        }
    }
    p.reset();
}

Connection& DB_Dll::conexion()
{
    if (!gCnn)
        gCnn = std::make_unique<Connection>();
    return *gCnn;
}

void DB_Dll::registrar(const QString& sentencia)
{
    if (gRegistrarSentencias)
        gSentencias.append(sentencia);
}

QString DB_Dll::sinPassword(const QString& connString)
{
    return ConnectionString::sinPassword(connString);
}
