#pragma once
// Where the text literals of a statement go: the column each one is compared with
// ("col >= '...'", "'...' = col", "col BETWEEN '...' AND '...'"), assigned to
// ("SET col = '...'") or inserted into ("INSERT INTO t (a, b) VALUES ('...', '...')"),
// and the tables and views the statement names. The dialect asks it only for
// statements that hold a day-first date, to learn whether the column keeps dates.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

struct DbLiteralTarget {
    QString column;     // bare column name; empty when the literal goes to no named column
    int position = -1;  // INSERT without a column list: the place among the table's columns
};

struct DbLiteralTargets {
    QStringList tables;    // bare names, in the order the statement names them (an INSERT's target first)
    QHash<qsizetype, DbLiteralTarget> byLiteral;  // literal's start in the statement -> where it goes

    static DbLiteralTargets find(QStringView sql);
};
