#include "Recordset.h"
#include "AppError.h"
#include "Connection.h"
#include "DbColumn.h"
#include "DbError.h"
#include "DbRowWriter.h"
#include "DbSqlLexer.h"
#include "DbStatement.h"
#include "SentenciaSqlite.h"
#include "SqlText.h"
#include "SqlTrace.h"
#include <QHash>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

namespace {
const QString kSource = QStringLiteral("ADODB.Recordset");

// QODBC may leave padding after the table name a driver reports.
QString cleanTableName(QString name)
{
    const qsizetype nul = name.indexOf(QChar(0));
    if (nul >= 0)
        name.truncate(nul);
    return name.trimmed();
}

// The table every column of the result comes from; empty when they come from several or none.
QString commonOrigin(const QSqlRecord& rec)
{
    QString origin;
    for (int i = 0; i < rec.count(); ++i) {
        const QString t = cleanTableName(rec.field(i).tableName());
        if (t.isEmpty() || (!origin.isEmpty() && t.compare(origin, Qt::CaseInsensitive) != 0))
            return QString();
        origin = t;
    }
    return origin;
}
}  // namespace

namespace {
// A statement with its text literals taken out as values: 'FA' becomes ? bound to FA.
// None when a literal is glued to a word (N'x'), whose meaning a placeholder would change.
struct Plantilla {
    QString texto;
    QVariantList valores;
};
Plantilla plantilla(const QString& sql)
{
    Plantilla p;
    DbSqlLexer lexer(sql);
    DbSqlToken anterior;
    qsizetype cubierto = 0;
    for (DbSqlToken t = lexer.next(); t.kind != DbSqlToken::End; t = lexer.next()) {
        if (t.start != cubierto)
            return {};  // a gap between tokens: keep the statement as it is
        cubierto = t.end;
        if (t.kind == DbSqlToken::Text) {
            if (anterior.kind == DbSqlToken::Word && anterior.end == t.start)
                return {};
            p.texto += QLatin1Char('?');
            p.valores << dbUnquote(t.text);
        } else {
            p.texto += t.text;
        }
        anterior = t;
    }
    if (cubierto != sql.size())
        return {};
    return p;
}

// Whether a statement's literals may be bound apart before the dialect's rewrite: the
// rewrite leaves every literal as written but a day-first date, and each ? of the shape
// must be one of its literals (not one in a comment or a quoted name, nor a ? of its own).
bool ligable(const Plantilla& p)
{
    if (p.texto.count(QLatin1Char('?')) != p.valores.size())
        return false;
    for (const QVariant& v : p.valores)
        if (v.toString().contains(QLatin1Char('/')))
            return false;
    return true;
}

// An updatable open's statement with the rowid column added; the same few statements
// come once per row, so each is worked out once.
QString conRowid(const QString& statement)
{
    thread_local QHash<QString, QString> hechas;
    const auto hecha = hechas.constFind(statement);
    if (hecha != hechas.constEnd())
        return hecha.value();
    const QString r =
        DbStatement::withTrailingColumn(statement, QStringLiteral("rowid AS %1").arg(QLatin1String(kRowidColumn)));
    if (hechas.size() >= 256)
        hechas.clear();
    hechas.insert(statement, r);
    return r;
}
}  // namespace

struct Recordset::Impl {
    enum class Edit { None, Changing, Adding };

    Connection* conn = nullptr;
    std::weak_ptr<const int> life;
    QList<DbColumn> columns;  // every result column, the hidden rowid included
    QList<QVariant> values;   // the rows one after another, as the engine gave them
    qsizetype rows = 0;
    // Rows one at a time: the statement stays open and values holds the current row only.
    std::unique_ptr<SentenciaSqlite> query;
    bool movido = false;  // moved past the first row
    int width = 0;
    qsizetype pos = 0;        // -1 before the first row (BOF), rows after the last (EOF)
    // Names as callers spelled them -> field, filled as they are asked for: opening costs
    // nothing, and a name asked for again is one hash look-up.
    QHash<QString, int> fieldByAskedName;
    // Names written in the code as literals keep their address for the program's life:
    // a row read field by field finds them by it, without hashing their text.
    struct Literal {
        const QChar* text;
        qsizetype size;
        int field;
    };
    QList<Literal> fieldByLiteral;

    Edit edit = Edit::None;
    QList<QVariant> buffer;
    QList<bool> assigned;

    QString table;            // what an update writes to; empty when the statement reads no single table
    DbRowWriter::Key key = DbRowWriter::Key::OriginalValues;
    QList<int> keyColumns;

    const QVariant& stored(qsizetype row, int column) const { return values.at(row * width + column); }
    void resolveWriteBack(Connection& connection, const QString& single, DbTableInfo target, const QSqlRecord& rec,
                          int rowidColumn);
    bool atRow() const { return edit == Edit::Adding || (pos >= 0 && pos < rows); }
};

// Where and how an updatable result set writes its rows. A SQLite view that cannot take
// updates itself is written, as ADO does, to the one table all its columns come from,
// when every column keeps that table's column name.
void Recordset::Impl::resolveWriteBack(Connection& connection, const QString& single, DbTableInfo target,
                                       const QSqlRecord& rec, int rowidColumn)
{
    QString writeTable = single;
    const Engine engine = connection.engine();
    if (target.isView && engine == Engine::SQLite && !target.updatableView) {
        const QString origin = commonOrigin(rec);
        if (!origin.isEmpty()) {
            const DbTableInfo base = connection.schema().table(connection.database(), engine, origin);
            bool sameNames = base.exists && !base.isView;
            for (int i = 0; sameNames && i < rec.count(); ++i)
                sameNames = base.hasColumn(rec.fieldName(i));
            if (sameNames) {
                target = base;
                writeTable = origin;
            }
        }
    }
    table = writeTable;
    if (rowidColumn >= 0) {
        key = DbRowWriter::Key::Rowid;
        keyColumns = {rowidColumn};
        return;
    }
    QList<int> found;
    for (const QString& k : std::as_const(target.primaryKey)) {
        const int at = rec.indexOf(k);
        if (at < 0) {
            found.clear();
            break;
        }
        found << at;
    }
    key = found.isEmpty() ? DbRowWriter::Key::OriginalValues : DbRowWriter::Key::PrimaryKey;
    keyColumns = found;
}

// ---- Field ----

QVariant Field::value() const { return m_rs->valueAt(m_index); }

void Field::setValue(const QVariant& v) { m_rs->setValueAt(m_index, v); }

// ---- Recordset ----

Recordset::Recordset() = default;

Recordset::~Recordset() = default;

int Recordset::state() const { return d ? 1 : 0; }

void Recordset::requireOpen() const
{
    if (!d)
        throw AppError(ErrNum::ObjectClosed, QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."),
                       kSource);
}

void Recordset::requireCurrent() const
{
    requireOpen();
    if (!d->atRow())
        throw AppError(ErrNum::NoCurrentRecord,
                       QStringLiteral("BOF o EOF es verdadero, o el registro actual se eliminó. "
                                      "La operación solicitada requiere un registro actual."),
                       kSource);
}

QString Recordset::source() const { return m_valores.isEmpty() ? m_source : SqlText::conValores(m_source, m_valores); }

void Recordset::open(const QString& sql, Connection& connection, int cursorType, int lockType, int options)
{
    Q_UNUSED(options);  // the statement is always a text; nothing else is asked of it
    // On SQLite a statement with its values written in runs as the statement with those
    // values bound: the rewritten and compiled forms of its shape are found again.
    if (connection.sqliteDirecto() && !m_porFilas) {
        const Plantilla p = plantilla(sql);
        if (!p.valores.isEmpty() && ligable(p)) {
            abrir(p.texto, &p.valores, connection, cursorType, lockType);
            m_source = sql;
            m_valores.clear();
            return;
        }
    }
    abrir(sql, nullptr, connection, cursorType, lockType);
}

void Recordset::open(const QString& sql, const QVariantList& valores, Connection& connection, int cursorType,
                     int lockType, int options)
{
    Q_UNUSED(options);
    if (!connection.sqliteDirecto() || lockType >= 2 || m_porFilas)
        abrir(SqlText::conValores(sql, valores), nullptr, connection, cursorType, lockType);
    else
        abrir(sql, &valores, connection, cursorType, lockType);
}

void Recordset::abrir(const QString& sql, const QVariantList* valores, Connection& connection, int cursorType,
                      int lockType)
{
    if (d)
        throw AppError(DbErrNum::ObjectOpen, QStringLiteral("No se permite realizar esta operación si el objeto está abierto."), kSource);
    if (connection.state() == 0)
        throw AppError(ErrNum::ObjectClosed, QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."),
                       kSource);

    auto impl = std::make_unique<Impl>();
    impl->conn = &connection;
    impl->life = connection.lifeToken();
    const Engine engine = connection.engine();
    const QSqlDatabase db = connection.database();
    QString statement = connection.adaptSql(sql, valores != nullptr);

    // The single table the statement reads: what an updatable open writes to, and on
    // SQLite where the declared type of a computed column is looked up. Found only when needed.
    bool singleKnown = false;
    QString single;
    const auto singleTable = [&]() -> const QString& {
        if (!singleKnown) {
            single = DbStatement::singleTable(statement);
            singleKnown = true;
        }
        return single;
    };

    // An updatable open remembers the table it writes to; SQLite rows are found again by rowid.
    const bool updatable = lockType >= 2;
    DbTableInfo target;  // a copy: the schema cache may be forgotten below
    bool rowidAdded = false;
    if (updatable && !singleTable().isEmpty()) {
        target = connection.schema().table(db, engine, single);
        if (target.exists && engine == Engine::SQLite && target.hasRowid) {
            const QString withRowid = conRowid(statement);
            if (!withRowid.isEmpty()) {
                statement = withRowid;
                rowidAdded = true;
            }
        }
    }

    // One row at a time only where the engine lets other statements run meanwhile on the
    // same connection (SQLite through its Qt driver); elsewhere the rows are read now.
    const bool porFilas = m_porFilas && !updatable && connection.sqliteDirecto();
    if (!valores)
        SqlTrace::record(statement);
    else if (SqlTrace::enabled())
        SqlTrace::record(SqlText::conValores(statement, *valores));

    // The result's columns as this layer reads them.
    QSqlRecord rec;
    int rowidColumn = -1;
    const auto describir = [&] {
        QList<DbColumn> columns;
        columns.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField f = rec.field(i);
            QString decl;
            if (engine == Engine::SQLite) {
                const QString origin = cleanTableName(f.tableName());
                if (!origin.isEmpty())
                    decl = connection.schema().table(db, engine, origin).declTypeOf(f.name());
                if (decl.isEmpty() && !singleTable().isEmpty())
                    decl = connection.schema().table(db, engine, single).declTypeOf(f.name());
            }
            columns << DbColumn::describe(f, decl, engine);
        }
        return columns;
    };
    // Its rows (all of them, or the first one only); false for a statement that returns
    // no rows. A compiled statement kept by the connection keeps its columns' description too.
    const auto leer = [&](auto& q, Connection::Preparada* guardada) {
        rec = q.record();
        rowidColumn = rowidAdded ? rec.count() - 1 : -1;
        if (rec.isEmpty() && !q.isSelect())
            return false;
        impl->width = rec.count();
        if (!guardada) {
            impl->columns = describir();
        } else {
            if (guardada->descripcion != guardada->sentencia.descripcion()) {
                guardada->columnas = describir();
                guardada->descripcion = guardada->sentencia.descripcion();
            }
            impl->columns = guardada->columnas;
        }
        while (q.next()) {
            for (int i = 0; i < impl->width; ++i) {
                QVariant v = q.value(i);
                if (v.isNull())
                    impl->values.emplaceBack();
                else
                    impl->values.append(std::move(v));
            }
            ++impl->rows;
            if (porFilas)
                break;
        }
        if (q.lastError().isValid())
            throw connection.fail(q.lastError(), kSource);
        return true;
    };

    // Inside a batch an answer read ahead stands as read unless it holds a row the batch
    // wrote since: then those rows take what the batch wrote (checked when the batch is
    // sent). A result set that cannot name its rows' key takes it only before any write.
    const auto alDia = [&](RespuestaPg& r) {
        LotePg* lote = connection.lote();
        if (!lote || !lote->escrito())
            return true;
        if (!updatable || !target.exists || target.primaryKey.isEmpty())
            return false;
        QList<int> clave;
        const QSqlRecord campos = r.record();
        for (const QString& k : std::as_const(target.primaryKey)) {
            const int at = campos.indexOf(k);
            if (at < 0)
                return false;
            clave << at;
        }
        QList<QPair<int, QString>> escritas;
        for (int f = 0; f < r.filas(); ++f) {
            QList<QVariant> valores;
            for (int at : std::as_const(clave))
                valores << r.valorEn(f, at);
            const QString fila = Connection::filaClave(single, valores);
            if (lote->escritaDespues(fila, r))
                escritas.append({f, fila});
        }
        return escritas.isEmpty() || lote->prever(statement.toUtf8(), r, escritas);
    };
    bool conFilas = false;
    // Elsewhere than on SQLite's own driver: whether the statement only reads.
    const bool lectura = !connection.sqliteDirecto() && DbStatement::firstWord(statement) == QLatin1String("SELECT");
    if (connection.sqliteDirecto()) {
        std::unique_ptr<SentenciaSqlite> propia;
        Connection::Preparada* guardada = nullptr;
        // A statement reuses the compiled form of those that differ from it only in their
        // values: compiling costs more than running such a statement.
        if (!porFilas) {
            const Plantilla p = valores ? Plantilla{statement, *valores} : plantilla(statement);
            guardada = p.valores.isEmpty() ? nullptr : connection.preparada(p.texto);
            if (guardada) {
                for (int i = 0; i < p.valores.size(); ++i)
                    guardada->sentencia.bindValue(i, p.valores.at(i));
                if (!guardada->sentencia.exec()) {
                    guardada->sentencia.finish();
                    guardada = nullptr;
                }
            }
        }
        SentenciaSqlite* q = guardada ? &guardada->sentencia : nullptr;
        if (!q) {
            propia = std::make_unique<SentenciaSqlite>(db);
            if (!propia->exec(valores ? SqlText::conValores(statement, *valores) : statement))
                throw connection.fail(propia->lastError(), kSource);
            q = propia.get();
        }
        conFilas = leer(*q, guardada);
        if (porFilas && impl->rows > 0)
            impl->query = std::move(propia);
        else
            q->finish();
    } else if (RespuestaPg anticipada;
               lectura && connection.tomarAnticipada(statement, anticipada) && alDia(anticipada)) {
        if (!anticipada.ok())
            throw connection.fail(anticipada.lastError(), kSource);
        conFilas = leer(anticipada, nullptr);
    } else if (connection.protegida()) {
        RespuestaPg respuesta = connection.ejecutarProtegida(statement);
        if (!respuesta.ok())
            throw connection.fail(respuesta.lastError(), kSource);
        conFilas = leer(respuesta, nullptr);
    } else {
        // What may write leaves the answers read ahead stale.
        if (!lectura)
            connection.olvidarAnticipadas();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(statement))
            throw connection.fail(q.lastError(), kSource);
        conFilas = leer(q, nullptr);
        q.finish();
    }
    if (!conFilas) {
        m_source = sql;  // a statement that returns no rows leaves the result set closed, as in ADO
        m_valores = valores ? *valores : QVariantList();
        return;
    }

    QList<Field> fields;
    fields.reserve(impl->width);
    for (int i = 0; i < impl->width; ++i) {
        if (i == rowidColumn)
            continue;
        Field f;
        f.m_rs = this;
        f.m_index = i;
        f.m_name = impl->columns.at(i).name;
        f.m_definedSize = impl->columns.at(i).definedSize;
        f.m_type = impl->columns.at(i).adoType;
        fields << f;
    }

    if (target.exists)
        impl->resolveWriteBack(connection, single, target, rec, rowidColumn);

    impl->pos = 0;
    d = std::move(impl);
    m_fields = std::move(fields);
    m_source = sql;
    m_valores = valores ? *valores : QVariantList();
    m_cursorType = cursorType;
    m_lockType = lockType;
}

void Recordset::close()
{
    d.reset();
    m_fields.clear();
}

bool Recordset::bof() const
{
    requireOpen();
    if (d->edit == Impl::Edit::Adding)
        return false;
    return d->rows == 0 || d->pos < 0;
}

bool Recordset::eof() const
{
    requireOpen();
    if (d->edit == Impl::Edit::Adding)
        return false;
    return d->rows == 0 || d->pos >= d->rows;
}

void Recordset::soloAdelante() const
{
    if (d->query)
        throw AppError(DbErrNum::IllegalOperation,
                       QStringLiteral("La operación no está permitida en este contexto: las filas se leen una a una, "
                                      "sólo hacia adelante."),
                       kSource);
}

void Recordset::moveFirst()
{
    requireOpen();
    update();
    if (d->rows == 0)
        requireCurrent();
    if (d->movido)
        soloAdelante();
    d->pos = 0;
}

void Recordset::moveNext()
{
    requireOpen();
    update();
    if (d->pos >= d->rows)
        requireCurrent();
    if (!d->query) {
        ++d->pos;
        return;
    }
    d->movido = true;
    d->values.clear();
    if (!d->query->next()) {
        const QSqlError error = d->query->lastError();
        d->query.reset();
        d->pos = d->rows;  // past the last row: EOF, not BOF
        if (error.isValid())
            throw d->conn->fail(error, kSource);
        return;
    }
    for (int i = 0; i < d->width; ++i) {
        QVariant v = d->query->value(i);
        if (v.isNull())
            d->values.emplaceBack();
        else
            d->values.append(std::move(v));
    }
}

void Recordset::movePrevious()
{
    requireOpen();
    soloAdelante();
    update();
    if (d->pos < 0 || d->rows == 0)
        requireCurrent();
    --d->pos;
}

void Recordset::moveLast()
{
    requireOpen();
    soloAdelante();
    update();
    if (d->rows == 0)
        requireCurrent();
    d->pos = d->rows - 1;
}

qsizetype Recordset::fila() const
{
    requireOpen();
    return d->query ? -1 : d->pos;
}

QVariant Recordset::valorEnFila(qsizetype fila, int indice) const
{
    requireOpen();
    if (d->query || fila < 0 || fila >= d->rows || indice < 0 || indice >= m_fields.size())
        return QVariant();
    return d->stored(fila, m_fields.at(indice).m_index);
}

long Recordset::recordCount() const
{
    requireOpen();
    if (d->query || d->movido)
        return -1;
    return static_cast<long>(d->rows + (d->edit == Impl::Edit::Adding ? 1 : 0));
}

int Recordset::fieldCount() const { return m_fields.size(); }

Field& Recordset::field(int index)
{
    requireOpen();
    if (index < 0 || index >= m_fields.size())
        throw AppError(ErrNum::ItemNotFound,
                       QStringLiteral("No se encuentra el elemento en la colección correspondiente al nombre o "
                                      "número de orden solicitado."),
                       kSource);
    return m_fields[index];
}

Field& Recordset::field(const QString& name) { return m_fields[indice(name)]; }

int Recordset::indice(const QString& name)
{
    requireOpen();
    // A literal is found again by its address, any other name by its text.
    const bool literal = !name.data_ptr().isMutable();
    if (literal) {
        for (const Impl::Literal& l : std::as_const(d->fieldByLiteral))
            if (l.text == name.constData() && l.size == name.size())
                return l.field;
    } else {
        const auto asked = d->fieldByAskedName.constFind(name);
        if (asked != d->fieldByAskedName.constEnd())
            return asked.value();
    }
    // The first field of that name in any case (the name trimmed).
    int found = -1;
    const QString trimmed = name.trimmed();
    for (int i = 0; i < m_fields.size() && found < 0; ++i) {
        const QString& own = m_fields.at(i).m_name;
        if (own == name || own.compare(trimmed, Qt::CaseInsensitive) == 0)
            found = i;
    }
    if (found < 0)
        throw AppError(ErrNum::ItemNotFound,
                       QStringLiteral("No se encuentra el elemento en la colección correspondiente al nombre o "
                                      "número de orden solicitado (%1).")
                           .arg(name),
                       kSource);
    if (literal)
        d->fieldByLiteral.append({name.constData(), name.size(), found});
    else
        d->fieldByAskedName.insert(name, found);
    return found;
}

QVariant Recordset::valueAt(int column) const
{
    requireCurrent();
    const DbColumn& c = d->columns.at(column);
    if (d->edit != Impl::Edit::None)
        return c.read(d->buffer.at(column));
    return c.read(d->stored(d->pos, column));
}

void Recordset::setValueAt(int column, const QVariant& v)
{
    requireOpen();
    if (m_lockType < 2)
        throw AppError(DbErrNum::NotUpdatable,
                       QStringLiteral("El conjunto de registros actual no admite actualizaciones. Puede deberse a "
                                      "una limitación del proveedor o del tipo de bloqueo seleccionado."),
                       kSource);
    requireCurrent();
    const QVariant converted = d->columns.at(column).assign(v);
    if (d->edit == Impl::Edit::None) {
        d->buffer = d->values.mid(d->pos * d->width, d->width);
        d->assigned = QList<bool>(d->width, false);
        d->edit = Impl::Edit::Changing;
    }
    d->buffer[column] = converted;
    d->assigned[column] = true;
}

void Recordset::addNew()
{
    requireOpen();
    if (m_lockType < 2)
        throw AppError(DbErrNum::NotUpdatable,
                       QStringLiteral("El conjunto de registros actual no admite actualizaciones. Puede deberse a "
                                      "una limitación del proveedor o del tipo de bloqueo seleccionado."),
                       kSource);
    update();
    d->buffer = QList<QVariant>(d->width);
    d->assigned = QList<bool>(d->width, false);
    d->edit = Impl::Edit::Adding;
}

void Recordset::update()
{
    requireOpen();
    if (d->edit == Impl::Edit::None)
        return;
    if (d->life.expired() || d->conn->state() == 0)
        throw AppError(ErrNum::ObjectClosed, QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."),
                       kSource);
    // Inside a batch the write names the row it touches instead (DbRowWriter::fila).
    if (!d->conn->enLote())
        d->conn->olvidarAnticipadas();
    if (d->table.isEmpty())
        throw d->conn->fail(ErrorItem{ErrNum::E_FAIL,
                                      QStringLiteral("No hay suficiente información de la tabla base para actualizar o renovar."),
                                      kSource, QStringLiteral("HY000"), 0});
    DbRowWriter writer(*d->conn, d->table, d->columns, d->key, d->keyColumns);
    if (d->edit == Impl::Edit::Adding) {
        const QList<QVariant> row = writer.insert(d->buffer, d->assigned);
        d->values.append(row);
        ++d->rows;
        d->pos = d->rows - 1;
    } else {
        const QList<QVariant> original = d->values.mid(d->pos * d->width, d->width);
        writer.update(original, d->buffer, d->assigned);
        for (int i = 0; i < d->width; ++i)
            if (d->assigned.at(i))
                d->values[d->pos * d->width + i] = d->buffer.at(i);
    }
    d->edit = Impl::Edit::None;
    d->buffer.clear();
    d->assigned.clear();
}

void Recordset::cancelUpdate()
{
    requireOpen();
    d->edit = Impl::Edit::None;
    d->buffer.clear();
    d->assigned.clear();
}
