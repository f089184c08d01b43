#include "LimiteMemoriaSqlite.h"
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

LimiteMemoriaSqlite::LimiteMemoriaSqlite(qint64 bytes, const QSqlDatabase& conexion)
    : m_anterior(sqlite3_soft_heap_limit64(bytes))
{
    // The bound alone only stops the caches from growing; what they already hold goes now.
    const QVariant h = conexion.driver() ? conexion.driver()->handle() : QVariant();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        sqlite3_db_release_memory(*static_cast<sqlite3* const*>(h.constData()));
}

LimiteMemoriaSqlite::~LimiteMemoriaSqlite() { sqlite3_soft_heap_limit64(m_anterior); }
