/*
 * Runs a SQL Server script on an Oracle connection one statement at a time. The script is first
 * normalised by the replacement table and then cut at the positions of the statement keywords.
 * Each round takes the text from the first keyword to the next one and sends transaction commands
 * to the connection's own calls. Every other statement goes through ORACLE_Dicc and
 * BorrarSentenciaNoSoportada before it is executed, and the piece is then dropped from the front
 * of the script. A failure rolls back a transaction that the script opened and is thrown on.
 */
#include "ScriptOracle.h"
#include "DB_Dll.h"

namespace ScriptOracle {
namespace {
constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;

// A text to find and the text that replaces it, both matched ignoring letter case.
struct Reemplazo {
    const char* buscado;
    const char* nuevo;
};

// In this order: the batch separators must go before the carriage returns they sit
// between, and "BEGIN TRANSACTION" before "BEGIN TRANS", which it contains.
constexpr Reemplazo kNormalizacion[] = {
    {"SET NOCOUNT ON", ""},
    {"SET NOCOUNT OFF", ""},
    {" GO ", " "},
    {"\r\nGO ", " "},
    {"\r\nGO ", " "},
    {"\r\nGO\r\n", " "},
    {"\r", " "},
    {"\r\n", " "},
    {"BEGIN TRANSACTION", "SET TRANSACTION"},
    {"BEGIN TRANS", "SET TRANSACTION"},
    {"COMMIT TRANSACTION", "COMMIT"},
    {"COMMIT TRANS", "COMMIT"},
    {"ROLLBACK TRANSACTION", "ROLLBACK"},
    {"ROLLBACK TRANS", "ROLLBACK"},
};

// Matched as plain text anywhere in the script, ignoring case, so a statement runs up to wherever
// the next of these appears.
constexpr const char* kPalabrasClave[] = {
    "INSERT ", "DELETE ", "UPDATE ", "CREATE ", "DROP ", "ALTER ", "SET TRANSACTION",
    "COMMIT", "ROLLBACK", "IF NOT EXIST", "IF EXIST", "GRANT ",
};

// True only when the whole trimmed statement is the command: "COMMIT WORK" does not match and goes
// to the translation branch instead.
bool es(const QString& sentencia, const char* orden)
{
    return sentencia.compare(QLatin1String(orden), CI) == 0;
}
}  // namespace

QString normalizar(const QString& script)
{
    QString s = script;
    // Each row works on the result of the rows before it, over the whole text.
    for (const Reemplazo& r : kNormalizacion)
        s.replace(QLatin1String(r.buscado), QLatin1String(r.nuevo), CI);
    return s;
}

// Earliest match among all keywords: for "DELETE FROM T INSERT INTO U", a search from 0 gives 0
// and a search from 1 gives 14.
qsizetype proximaPalabraClave(const QString& script, qsizetype desde)
{
    qsizetype menor = -1;
    for (const char* palabra : kPalabrasClave) {
        const qsizetype p = script.indexOf(QLatin1String(palabra), desde, CI);
        if (p >= 0 && (menor < 0 || p < menor))
            menor = p;
    }
    return menor;
}
}  // namespace ScriptOracle

QString DB_Dll::BorrarSentenciaNoSoportada(QString& Sentencia)
{
    // Empties the caller's string itself, so the whole statement is dropped when either text
    // appears anywhere in it.
    if (Sentencia.contains(QLatin1String("SET NOCOUNT"), Qt::CaseInsensitive) ||
        Sentencia.contains(QLatin1String("IF NOT EXIST"), Qt::CaseInsensitive))
        Sentencia.clear();
    return Sentencia;
}

void DB_Dll::EjecutaScript(QString& Script, long& RecordsAffected)
{
    using namespace ScriptOracle;
    Connection& cn = conexion();
    Script = normalizar(Script);
    // A run stopped by a failing statement must not leave the transaction it began open
    // for whatever the program sends next.
    bool transaccionAbierta = false;
    try {
        // Always searched from 0: the end of each round cuts the executed piece off, so the next
        // statement starts the script. Text before the first keyword is never run.
        for (qsizetype inicio = proximaPalabraClave(Script, 0); inicio >= 0;
             inicio = proximaPalabraClave(Script, 0)) {
            // One past inicio, so the keyword that starts this statement is not found again.
            const qsizetype siguiente = proximaPalabraClave(Script, inicio + 1);
            const qsizetype fin = siguiente < 0 ? Script.size() : siguiente;
            // The line feeds that the normalisation leaves count as blanks here.
            QString sentencia = Script.mid(inicio, fin - inicio).trimmed();
            if (es(sentencia, "SET TRANSACTION")) {
                cn.beginTrans();
                transaccionAbierta = true;
            } else if (es(sentencia, "COMMIT")) {
                cn.commitTrans();
                transaccionAbierta = false;
            } else if (es(sentencia, "ROLLBACK")) {
                cn.rollbackTrans();
                transaccionAbierta = false;
            } else {
                sentencia = ORACLE_Dicc(sentencia);
                // A statement left empty by the translation or by the removal of unsupported
                // statements is skipped.
                if (!BorrarSentenciaNoSoportada(sentencia).trimmed().isEmpty()) {
                    registrar(sentencia);
                    long filas = 0;
                    cn.execute(sentencia, &filas, -1);
                    // Added to the caller's count, which is not reset here.
                    RecordsAffected += filas;
                }
            }
            Script = Script.mid(fin).trimmed();
        }
    } catch (...) {
        // Only a transaction begun by this script and not yet ended is rolled back.
        if (transaccionAbierta) {
            try {
                cn.rollbackTrans();
            } catch (...) {
                // The statement's own failure is the one to report.
            }
        }
        throw;
    }
    ErrorCollection& errores = cn.errors();
    // After a complete run, a lone error numbered 265929 is cleared; any other error, or more than
    // one, stays for the caller.
    if (errores.count() == 1 && errores.item(0).number == 265929)
        errores.clear();
}
