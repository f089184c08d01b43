#pragma once
// One column of a result set: its name, ADO type and defined size, and how its values
// pass between the engine and the callers. SQLite keeps dates as ISO text, so DATE and
// DATETIME columns are read back as QDate / QDateTime and written as ISO text; texts
// assigned to a date column are read day first.
#include "DbEngine.h"
#include <QSqlField>
#include <QString>
#include <QVariant>

enum class DbValueKind {
    Plain,
    Date,      // QDate (a QDateTime when a time is stored)
    DateTime,  // QDateTime
    Bool,      // bool
    Guess      // SQLite expression of unknown type: exact ISO date text is read as a date
};

struct DbColumn {
    QString name;
    int adoType = 200;  // 3 int, 20 bigint, 5 double, 7 date, 11 bool, 131 numeric, 135 timestamp, 200 text, 201 long text, 205 binary
    int definedSize = 0;
    DbValueKind kind = DbValueKind::Plain;

    // Whether a declared type is one of the date types (DATE, DATETIME, TIMESTAMP...).
    static bool holdsDates(const QString& declType);

    // From the engine's description; `declType` is SQLite's declared type when known.
    static DbColumn describe(const QSqlField& field, const QString& declType, Engine engine);

    // The value as callers see it (Null is an invalid QVariant).
    QVariant read(const QVariant& stored) const;
    // A value assigned by a caller, checked and converted for this column; throws
    // AppError 3421 when it cannot be (a date column given a text that is no date).
    QVariant assign(const QVariant& value) const;
    // The value to bind in a statement for this engine.
    QVariant bind(const QVariant& value, Engine engine) const;
};
