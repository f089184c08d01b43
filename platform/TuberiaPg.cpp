/*
 * Sends a batch of statements over libpq's pipeline mode and turns each server answer into a
 * RespuestaPg typed as Qt's PostgreSQL driver would type it. enviar enters pipeline mode and
 * queues each statement with its own sync. It pushes the queue out with vaciarSalida, then reads
 * results until it has seen one sync per statement. columnas builds the record, valor converts
 * each field, and errorDe words a statement's failure. Any failure of the connection or the
 * protocol clears all answers and returns false, leaving it to the caller to rerun the statements.
 */
#include "TuberiaPg.h"
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QTime>
#include <libpq-fe.h>
#include <sys/select.h>
#include <cerrno>

namespace {
// The type OIDs Qt's driver tells apart; any other type reads as text.
enum : Oid {
    // Built-in PostgreSQL type OIDs; they fix how tipo() and columnas() read a column.
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kRegproc = 24, kOid = 26, kXid = 28, kCid = 29,
    kFloat4 = 700, kFloat8 = 701, kAbstime = 702, kReltime = 703, kDate = 1082, kTime = 1083, kTimestamp = 1114,
    kTimestamptz = 1184, kTimetz = 1266, kBit = 1560, kVarbit = 1562, kNumeric = 1700
};
// Size of the varlena header, which PostgreSQL adds to the type modifiers of variable-length
// types.
constexpr int kVarhdrsz = 4;

QMetaType tipo(Oid oid)
{
    switch (oid) {
    case kBool: return QMetaType(QMetaType::Bool);
    case kInt8: return QMetaType(QMetaType::LongLong);
    case kInt2: case kInt4: case kOid: case kRegproc: case kXid: case kCid: return QMetaType(QMetaType::Int);
    // numeric is read as a double, so digits beyond a double's precision are lost.
    case kNumeric: case kFloat4: case kFloat8: return QMetaType(QMetaType::Double);
    case kAbstime: case kReltime: case kDate: return QMetaType(QMetaType::QDate);
    case kTime: case kTimetz: return QMetaType(QMetaType::QTime);
    case kTimestamp: case kTimestamptz: return QMetaType(QMetaType::QDateTime);
    case kBytea: return QMetaType(QMetaType::QByteArray);
    default: return QMetaType(QMetaType::QString);
    }
}

QSqlRecord columnas(const PGresult* r)
{
    QSqlRecord rec;
    for (int i = 0; i < PQnfields(r); ++i) {
        const Oid oid = PQftype(r, i);
        QSqlField f(QString::fromUtf8(PQfname(r, i)), tipo(oid));
        int largo = PQfsize(r, i);
        int precision = PQfmod(r, i);
        switch (oid) {
        case kTimestamp:
        // Timestamps get a fixed precision of 3, whatever their modifier says.
        case kTimestamptz: precision = 3; break;
        case kNumeric:
            if (precision != -1) {
                // The numeric modifier holds the precision in its high 16 bits and the scale plus
                // 4 in its low bits. For numeric(10,2) the modifier is (10<<16 | 2) + 4 = 655366,
                // giving length 655366>>16 = 10 and precision (655366-4) & 0xffff = 2.
                largo = precision >> 16;
                precision = (precision - kVarhdrsz) & 0xffff;
            }
            break;
        case kBit:
        case kVarbit:
            // For bit(n) and varbit(n) the modifier is n itself.
            largo = precision;
            precision = -1;
            break;
        default:
            // Variable-length types such as varchar(20) report size -1 and modifier 24, which
            // gives length 20; fixed-size types keep PQfsize.
            if (largo == -1 && precision >= kVarhdrsz) {
                largo = precision - kVarhdrsz;
                precision = -1;
            }
        }
        f.setLength(largo);
        f.setPrecision(precision);
        rec.append(f);
    }
    return rec;
}

QVariant valor(const PGresult* r, int fila, int columna)
{
    const Oid oid = PQftype(r, columna);
    const QMetaType t = tipo(oid);
    // A NULL still carries the column's type.
    if (PQgetisnull(r, fila, columna))
        return QVariant(t, nullptr);
    const char* v = PQgetvalue(r, fila, columna);
    switch (t.id()) {
    // PostgreSQL's text form of a boolean is 't' or 'f'.
    case QMetaType::Bool: return QVariant(v[0] == 't');
    case QMetaType::LongLong:
        if (v[0] == '-')
            return QByteArray::fromRawData(v, qstrlen(v)).toLongLong();
        return QByteArray::fromRawData(v, qstrlen(v)).toULongLong();
    // atoi reports no error: text that is not a number reads as 0.
    case QMetaType::Int: return atoi(v);
    case QMetaType::Double: {
        // Qt's default numeric precision: a double.
        bool ok = false;
        const double d = QByteArray::fromRawData(v, qstrlen(v)).toDouble(&ok);
        if (ok)
            return d;
        if (qstricmp(v, "NaN") == 0)
            return qQNaN();
        if (qstricmp(v, "Infinity") == 0)
            return qInf();
        if (qstricmp(v, "-Infinity") == 0)
            return -qInf();
        return QVariant();
    }
    // Text that does not parse as ISO gives an invalid date or time, not an error.
    case QMetaType::QDate: return QDate::fromString(QString::fromLatin1(v), Qt::ISODate);
    case QMetaType::QTime: return QTime::fromString(QString::fromLatin1(v), Qt::ISODate);
    case QMetaType::QDateTime: return QDateTime::fromString(QString::fromLatin1(v), Qt::ISODate);
    case QMetaType::QByteArray: {
        size_t largo = 0;
        // PQunescapeBytea allocates the decoded bytes; they are copied into the QByteArray before
        // PQfreemem releases them.
        unsigned char* datos = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &largo);
        QByteArray b(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(largo));
        PQfreemem(datos);
        return b;
    }
    default: return QString::fromUtf8(v);
    }
}

// A failed statement's error as Qt's driver words it.
QSqlError errorDe(const PGresult* r)
{
    const QString estado = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    // The SQLSTATE is appended in parentheses to the server's message.
    const QString texto = QString::fromUtf8(PQresultErrorMessage(r)) + QStringLiteral("(%1)").arg(estado);
    return QSqlError(QStringLiteral("QPSQL: ") + QCoreApplication::translate("QPSQLResult", "Unable to create query"), texto,
                     QSqlError::StatementError, estado);
}
}  // namespace

RespuestaPg RespuestaPg::fallida(const QSqlError& error)
{
    // Only the error is set: no rows, and rows affected stays -1.
    RespuestaPg r;
    r.m_error = error;
    return r;
}

RespuestaPg RespuestaPg::supuesta(int filas)
{
    // No error and no rows; only the affected count is set.
    RespuestaPg r;
    r.m_afectadas = filas;
    return r;
}

QSqlError TuberiaPg::error() const
{
    // Without a connection the error text is empty.
    const char* texto = m_conexion ? PQerrorMessage(static_cast<PGconn*>(m_conexion)) : "";
    return QSqlError(QStringLiteral("QPSQL: ") + QCoreApplication::translate("QPSQLResult", "Unable to send query"),
                     QString::fromUtf8(texto), QSqlError::ConnectionError);
}

bool RespuestaPg::next()
{
    // m_fila starts at -1, so with 3 rows next() yields rows 0, 1 and 2, then false.
    if (m_fila + 1 >= m_filas)
        return false;
    ++m_fila;
    return true;
}

bool TuberiaPg::vaciarSalida()
{
    PGconn* c = static_cast<PGconn*>(m_conexion);
    // Non-blocking: while the statements go out the server's answers are taken in, so
    // that neither side waits for the other with full buffers.
    for (;;) {
        // PQflush returns 0 when everything is sent, 1 while data is still pending, and -1 on
        // failure.
        const int r = PQflush(c);
        if (r == 0)
            return true;
        if (r < 0)
            return false;
        const int s = PQsocket(c);
        fd_set lectura, escritura;
        FD_ZERO(&lectura);
        FD_ZERO(&escritura);
        FD_SET(s, &lectura);
        FD_SET(s, &escritura);
        // Waits until the socket can be read or written; a signal (EINTR) just runs the loop
        // again.
        if (select(s + 1, &lectura, &escritura, nullptr, nullptr) < 0 && errno != EINTR)
            return false;
        // Taking the server's answers in keeps it from stalling on a full output buffer while more
        // is still being sent.
        if (FD_ISSET(s, &lectura) && !PQconsumeInput(c))
            return false;
    }
}

bool TuberiaPg::enviar(const std::vector<QByteArray>& sentencias, std::vector<RespuestaPg>& respuestas)
{
    PGconn* c = static_cast<PGconn*>(m_conexion);
    respuestas.clear();
    // Nothing has been sent at this point, and respuestas stays empty.
    if (!c || PQstatus(c) != CONNECTION_OK || !PQenterPipelineMode(c))
        return false;
    // Non-blocking only while sending; it is restored before reading so that PQgetResult waits for
    // answers.
    PQsetnonblocking(c, 1);
    bool bien = true;
    size_t enviadas = 0;
    for (const QByteArray& s : sentencias) {
        // A sync after each statement gives each one its own PGRES_PIPELINE_SYNC, so an error
        // aborts only up to that statement's sync.
        if (!PQsendQueryParams(c, s.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) || !PQpipelineSync(c)) {
            bien = false;
            break;
        }
        ++enviadas;
    }
    bien = bien && vaciarSalida();
    PQsetnonblocking(c, 0);
    // Every answer is read, also after a failure, so that the connection leaves the
    // pipeline with nothing pending; only a lost connection stops the reading.
    respuestas.resize(sentencias.size());
    size_t actual = 0;
    bool respondida = false;
    // Reads only as many syncs as statements were actually sent.
    while (actual < enviadas && PQstatus(c) == CONNECTION_OK) {
        PGresult* r = PQgetResult(c);
        // PQgetResult returns null between one statement's results and the next; the loop keeps
        // reading.
        if (!r)
            continue;
        const ExecStatusType estado = PQresultStatus(r);
        if (estado == PGRES_PIPELINE_SYNC) {
            // A sync without any answer for its statement fails the whole batch.
            bien = bien && respondida;
            ++actual;
            respondida = false;
        } else if (!respondida) {
            RespuestaPg& a = respuestas[actual];
            // The first statement may come row by row: the single-row mode the driver asked
            // for its last statement stays with the connection until the next one.
            if (estado == PGRES_TUPLES_OK || estado == PGRES_COMMAND_OK || estado == PGRES_SINGLE_TUPLE) {
                // The record is taken while no rows have arrived yet, so later single-row chunks
                // do not rebuild it.
                if (a.m_filas == 0)
                    a.m_record = columnas(r);
                a.m_select = estado != PGRES_COMMAND_OK;
                const int filas = PQntuples(r);
                const int ancho = PQnfields(r);
                a.m_valores.reserve(a.m_valores.size() + static_cast<size_t>(filas) * ancho);
                for (int f = 0; f < filas; ++f)
                    for (int k = 0; k < ancho; ++k)
                        a.m_valores.push_back(valor(r, f, k));
                a.m_filas += filas;
                if (estado == PGRES_COMMAND_OK)
                    a.m_afectadas = QByteArray(PQcmdTuples(r)).toInt();
                respondida = estado != PGRES_SINGLE_TUPLE;
            } else {
                // A statement's own error is stored in its answer and the batch stays good; any
                // other status fails the batch.
                if (estado == PGRES_FATAL_ERROR)
                    a.m_error = errorDe(r);
                else
                    bien = false;
                respondida = true;
            }
        }
        PQclear(r);
    }
    // Fewer syncs read than statements given, whether from a failed send or a lost connection,
    // fails the batch.
    if (actual < sentencias.size())
        bien = false;
    if (PQpipelineStatus(c) != PQ_PIPELINE_OFF && !PQexitPipelineMode(c))
        bien = false;
    // On failure the caller gets no partial answers.
    if (!bien)
        respuestas.clear();
    return bien;
}
