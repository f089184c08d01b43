#pragma once
// While one lives, SQLite keeps the memory it holds in this process (its page caches
// above all) near a bound: it reuses cached pages rather than take more, and the
// connection given lets go of the pages it cached before. For work that keeps a great
// deal in memory of its own, such as the window's lists, so that the two together stay
// within bounds; the bound before comes back when it ends. Nothing but the bound when
// the connection is not Qt's SQLite driver.
#include <QtGlobal>

class QSqlDatabase;

class LimiteMemoriaSqlite {
public:
    LimiteMemoriaSqlite(qint64 bytes, const QSqlDatabase& conexion);
    ~LimiteMemoriaSqlite();
    LimiteMemoriaSqlite(const LimiteMemoriaSqlite&) = delete;
    LimiteMemoriaSqlite& operator=(const LimiteMemoriaSqlite&) = delete;

private:
    qint64 m_anterior;
};
