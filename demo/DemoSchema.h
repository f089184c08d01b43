#pragma once
// The whole database the system reads and writes, as plain CREATE TABLE / VIEW /
// INDEX statements. The few words that differ between engines are placeholders
// filled from a Dialect, so another engine needs only one more Dialect.
#include <QString>
#include <QStringList>

namespace DemoSchema {

struct Dialect {
    QString colacionTexto;  // after every text column: texts compare without regard to case
    QString fechaHora;           // type of date-and-time columns
};

Dialect sqlite();

// The statements in creation order; indexes come last so that a bulk load can
// run between tables() and indexes().
QStringList tables(const Dialect& dialect);
QStringList indexes(const Dialect& dialect);

}  // namespace DemoSchema
