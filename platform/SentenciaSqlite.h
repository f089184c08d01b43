#pragma once
// One compiled statement run straight on the SQLite handle of a Qt connection. Qt's
// driver describes every column again on each run (names, tables, declared types) and
// passes each value through its own row cache; a statement run thousands of times in
// a row (the import's, the generation's) spends more there than in SQLite. This gives
// the same values, descriptions and errors as QSqlQuery on the QSQLITE driver, for the
// subset of QSqlQuery this layer uses: prepare, bind by position, exec, walk forward.
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

class SentenciaSqlite {
public:
    explicit SentenciaSqlite(const QSqlDatabase& db);
    ~SentenciaSqlite();
    SentenciaSqlite(const SentenciaSqlite&) = delete;
    SentenciaSqlite& operator=(const SentenciaSqlite&) = delete;

    // False, with lastError() set, when the text does not compile or holds more than one statement.
    bool prepare(const QString& sql);
    void bindValue(int index, const QVariant& value);
    // Runs the prepared statement with the values bound so far; positioned before its first row.
    bool exec();
    bool exec(const QString& sql) { return prepare(sql) && exec(); }
    bool next();
    QVariant value(int index) const { return m_fila.value(index); }
    // The columns as the driver describes them: name, type from the declared type (else
    // from the first row's value), origin table.
    const QSqlRecord& record() const { return m_registro; }
    // Changes whenever record() does: what a caller derives from it stays good meanwhile.
    quint64 descripcion() const { return m_descripcion; }
    bool isSelect() const { return m_columnas > 0; }
    int numRowsAffected() const { return m_cambios; }
    QSqlError lastError() const { return m_error; }
    // Ends the run: the statement gives back what it holds (read locks) and can run again.
    void finish();
    // Finalizes every statement still alive on the connection, before it closes; they
    // then fail as statements without a query.
    static void soltarTodas(const QSqlDatabase& db);

private:
    void soltar();
    bool paso(bool primero);
    void describir(bool sinFilas);
    void leerFila();
    void fallar(const char* texto, QSqlError::ErrorType tipo, int codigo);
    void sinSentencia(const char* texto);  // no compiled statement (no SQLite handle, or finalized)

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    int m_columnas = 0;
    QList<QVariant> m_enlazados;
    QSqlRecord m_registro;
    QList<int> m_sinTipoDeclarado;  // columns whose type comes from each run's first row
    bool m_descrito = false;
    quint64 m_descripcion = 0;
    QList<QVariant> m_fila;
    bool m_filaPendiente = false;  // exec() read the first row; next() hands it out
    bool m_terminada = true;
    int m_cambios = -1;
    QSqlError m_error;
};
