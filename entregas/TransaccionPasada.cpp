#include "TransaccionPasada.h"
#include "Connection.h"
#include "DB_Dll.h"

namespace {
const QString kMarca = QStringLiteral("ruvanto_registro");
}

TransaccionPasada::TransaccionPasada(Alcance alcance) : m_alcance(alcance)
{
    DB_Dll& db = DB_Dll::instance();
    if (db.gCnn && db.gCnn->state() == 1
        && (alcance == Alcance::Importacion || db.gCnn->engine() == Engine::SQLite)) {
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
    if (m_alcance == Alcance::Importacion)
        m_conexion->beginWriteTrans();
    else
        m_conexion->beginTrans();
    m_abierta = true;
    m_marcada = false;
}

void TransaccionPasada::confirmar()
{
    // Only the import asks whether the engine undid its writes (and keeps its files then);
    // for the others a commit that finds nothing to commit still fails, as before.
    if (m_alcance != Alcance::Importacion || !deshecha())
        terminar();
    empezar();
}

void TransaccionPasada::terminar()
{
    if (m_abierta) {
        m_conexion->commitTrans();  // a commit that fails leaves it open, to be tried again
        m_abierta = false;
        m_sinConfirmar = m_alcance == Alcance::Importacion && m_conexion->engine() != Engine::SQLite;
    }
    // An ODBC driver whose server has gone may call a commit done: the import's commit
    // counts only once the connection still answers after it, and until then every later
    // terminar() fails as well.
    if (m_sinConfirmar) {
        m_conexion->execute(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE 1 = 0"));
        m_sinConfirmar = false;
    }
}

bool TransaccionPasada::deshecha()
{
    if (!m_abierta || !m_conexion->transactionUndone())
        return false;
    m_abierta = false;
    return true;
}

void TransaccionPasada::marcar()
{
    // Inside a batch tried ahead the batch's savepoint stands for every record's: a failure
    // undoes the batch, which runs again record by record, with the marks. Each mark that
    // writes would hold a lock of the server until the transaction ends.
    if (!m_abierta || m_conexion->engine() == Engine::SQLite || m_conexion->enLote())
        return;
    m_conexion->savepoint(kMarca);
    m_marcada = true;
}

bool TransaccionPasada::volverAMarca()
{
    if (!m_abierta || !m_marcada)
        return false;
    m_conexion->rollbackToSavepoint(kMarca);
    return true;
}
