#pragma once
// A result set as the routines of this program use it: client-side rows,
// BOF/EOF, moves, fields by name (any case) or index, and for lock type 3 the
// editing of single-table results written back to the base table.
//   cursor types: 0 forward only, 2 dynamic (scrollable); lock types: 1 read only, 3 optimistic
// All rows are read into memory on open (a client cursor), so every cursor type can
// move both ways and recordCount() is always known. A caller that only walks the rows
// once may ask for them one at a time instead (setPorFilas): on SQLite (through Qt's own
// driver) a read-only open then holds one row, whatever the size of the result; it only
// moves forward (3219 for any other move) and recordCount() is -1. There statements run
// straight on SQLite's handle (SentenciaSqlite).
// A Null value is an invalid QVariant; an empty text is an empty QString.
// Date and date-time columns read back as QDate / QDateTime; a day-first text
// ("dd/mm/yyyy [hh:mm[:ss]]") assigned to one is stored as that date.
// Errors: 3704 on a closed result set, 3705 open when already open, 3021 no current row,
// 3265 unknown field, 3251 assignment on a read-only open, 3421 a value the column
// cannot take; engine failures carry the numbers of Connection::fail().
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class Connection;
class Recordset;

class Field {
public:
    QString name() const { return m_name; }
    QVariant value() const;
    void setValue(const QVariant& v);  // only on an updatable open
    bool isNull() const { return !value().isValid(); }
    int definedSize() const { return m_definedSize; }
    int type() const { return m_type; }  // ADO type: 3 int, 20 bigint, 5 double, 7 date, 11 bool, 131 numeric,
                                         // 135 timestamp, 200 text, 201 long text, 205 binary

private:
    friend class Recordset;
    Recordset* m_rs = nullptr;
    int m_index = 0;
    QString m_name;
    int m_definedSize = 0;
    int m_type = 200;
};

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // A statement that returns no rows (an INSERT...) runs and leaves the result set closed.
    void open(const QString& sql, Connection& connection, int cursorType = 0, int lockType = 1, int options = -1);
    // The same with the values of its ? bound apart from the text, as texts: the compiled
    // statement is kept and found again by its text alone. Where compiled statements are
    // not kept, the values go into the text as quoted literals.
    void open(const QString& sql, const QVariantList& valores, Connection& connection, int cursorType = 0,
              int lockType = 1, int options = -1);
    void close();
    int state() const;  // 0 closed, 1 open
    // Rows one at a time for the next opens (see above); kept across close().
    void setPorFilas(bool porFilas) { m_porFilas = porFilas; }
    QString source() const;
    int cursorType() const { return m_cursorType; }
    int lockType() const { return m_lockType; }

    bool bof() const;
    bool eof() const;
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    long recordCount() const;  // -1 when unknown
    // Where all rows are held (not one at a time): the current row's position (0 the
    // first; -1 when the rows come one at a time) and a field's value (by indice()) in any
    // row, for a caller that prepares the work of the rows to come. Invalid outside the rows.
    qsizetype fila() const;
    QVariant valorEnFila(qsizetype fila, int indice) const;

    int fieldCount() const;
    Field& field(int index);            // 3265 when out of range
    Field& field(const QString& name);  // any case; 3265 when unknown
    // The position of a field (any case; 3265 when unknown), for callers that read many
    // rows: resolve each name once, then read by position.
    int indice(const QString& name);
    QVariant value(const QString& name) { return field(name).value(); }
    QVariant value(int index) { return field(index).value(); }
    void setValue(const QString& name, const QVariant& v) { field(name).setValue(v); }

    // Editing (lock type 3): an assignment starts the edit of the current row, addNew()
    // that of a new one; update() writes it (moving to another row writes it first).
    // An update that would touch no row or more than one fails and changes nothing;
    // the edit then stays pending, so the caller may correct it and update again.
    void addNew();
    void update();
    void cancelUpdate();  // forgets the pending edit; close() does the same

private:
    friend class Field;
    struct Impl;
    QVariant valueAt(int column) const;
    void setValueAt(int column, const QVariant& v);
    void requireOpen() const;
    void requireCurrent() const;
    void soloAdelante() const;  // 3219 when the rows are read one at a time
    void abrir(const QString& sql, const QVariantList* valores, Connection& connection, int cursorType, int lockType);
    std::unique_ptr<Impl> d;
    QList<Field> m_fields;
    QString m_source;
    QVariantList m_valores;  // bound to m_source's ?
    int m_cursorType = 0;
    int m_lockType = 1;
    bool m_porFilas = false;
};
