#include "TransaccionPasada.h"
#include "Connection.h"
#include "DB_Dll.h"

TransaccionPasada::TransaccionPasada()
{
    DB_Dll& db = DB_Dll::instance();
    if (db.gCnn && db.gCnn->state() == 1 && db.gCnn->engine() == Engine::SQLite) {
        m_conexion = db.gCnn.get();
        empezar();
    }
}

TransaccionPasada::~TransaccionPasada()
{
    try {
        terminar();
    } catch (...) {
        // A commit that fails here has nothing left to protect: the writes it held are
        // given up, and the caller already kept every file that they depend on.
        try {
            m_conexion->rollbackTrans();
        } catch (...) {
        }
    }
}

void TransaccionPasada::empezar()
{
    if (!m_conexion || m_abierta)
        return;
    m_conexion->beginTrans();
    m_abierta = true;
}

void TransaccionPasada::confirmar()
{
    terminar();
    empezar();
}

void TransaccionPasada::terminar()
{
    if (!m_abierta)
        return;
    m_conexion->commitTrans();  // a commit that fails leaves it open, to be tried again
    m_abierta = false;
}
