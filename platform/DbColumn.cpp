/*
 * Describes a result column and converts its values between the engine and callers. describe()
 * takes the type from SQLite's declared type text when one is given (fromDecl, cached per thread
 * by that text), and otherwise from the Qt field's value type and, under ODBC, its SQL type id
 * (fromField). Both set adoType and definedSize, and set kind for dates, booleans and untyped
 * SQLite expressions. read() turns stored values into what callers see, assign() checks and
 * converts a caller's value and throws DataConversion when it cannot, and bind() prepares a value
 * for a statement, giving SQLite dates as ISO text and booleans as 1/0.
 */
#include "DbColumn.h"
#include "AppError.h"
#include "DbDates.h"
#include <QHash>

namespace {
// "VARCHAR(20)" -> 20; 0 when no size is declared.
int declaredSize(const QString& decl)
{
    const qsizetype open = decl.indexOf(QLatin1Char('('));
    if (open < 0)
        return 0;
    const qsizetype close = decl.indexOf(QLatin1Char(')'), open);
    // Only the first argument counts: "DECIMAL(10,2)" gives 10. With no ")" the rest of the text
    // is read, and a non-number such as "MAX" gives 0.
    const QString inside = decl.mid(open + 1, close < 0 ? -1 : close - open - 1).section(QLatin1Char(','), 0, 0);
    return inside.trimmed().toInt();
}

void fromDecl(DbColumn& c, const QString& declType)
{
    const QString d = declType.toUpper();
    const int size = declaredSize(d);
    // The order of the tests matters: "DATETIME" also starts with "DATE" and "BIGINT" contains
    // "INT", so the wider type is tested first. A declared type that matches none is text, 255
    // long unless a size is declared.
    if (d.contains(QLatin1String("DATETIME")) || d.contains(QLatin1String("TIMESTAMP"))) {
        c.kind = DbValueKind::DateTime;
        c.adoType = 135;
        c.definedSize = 16;
    } else if (d.startsWith(QLatin1String("DATE"))) {
        c.kind = DbValueKind::Date;
        c.adoType = 7;
        c.definedSize = 8;
    } else if (d.startsWith(QLatin1String("BIT")) || d.startsWith(QLatin1String("BOOL"))) {
        c.kind = DbValueKind::Bool;
        c.adoType = 11;
        c.definedSize = 2;
    } else if (d.contains(QLatin1String("INT"))) {
        const bool big = d.contains(QLatin1String("BIGINT"));
        c.adoType = big ? 20 : 3;
        c.definedSize = big ? 8 : 4;
    } else if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) || d.contains(QLatin1String("TEXT"))) {
        // A sized text such as "VARCHAR(20)" is text of that size; an unsized one is long text
        // with the largest int as its size.
        c.adoType = size > 0 ? 200 : 201;
        c.definedSize = size > 0 ? size : 2147483647;
    } else if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB"))) {
        c.adoType = 5;
        c.definedSize = 8;
    } else if (d.contains(QLatin1String("NUM")) || d.contains(QLatin1String("DEC")) || d.contains(QLatin1String("MONEY"))) {
        c.adoType = 131;
        c.definedSize = 19;
    } else if (d.contains(QLatin1String("BLOB")) || d.contains(QLatin1String("BINARY")) || d.contains(QLatin1String("IMAGE"))) {
        c.adoType = 205;
        c.definedSize = size > 0 ? size : 2147483647;
    } else {
        c.adoType = 200;
        c.definedSize = size > 0 ? size : 255;
    }
}

void fromField(DbColumn& c, const QSqlField& f, Engine engine)
{
    const int odbcType = f.typeID();  // the ODBC SQL type under QODBC
    // Without a declared type the Qt value type decides. An Int field whose ODBC type is SQL_BIT
    // is a boolean, and outside SQLite a floating field from a NUMERIC or DECIMAL column is
    // numeric.
    switch (f.metaType().id()) {
    case QMetaType::QDate:
        c.kind = DbValueKind::Date;
        c.adoType = 7;
        c.definedSize = 8;
        return;
    case QMetaType::QDateTime:
        c.kind = DbValueKind::DateTime;
        c.adoType = 135;
        c.definedSize = 16;
        return;
    case QMetaType::Bool:
        c.kind = DbValueKind::Bool;
        c.adoType = 11;
        c.definedSize = 2;
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        c.adoType = odbcType == -7 ? 11 : 3;  // SQL_BIT
        c.kind = odbcType == -7 ? DbValueKind::Bool : DbValueKind::Plain;
        c.definedSize = odbcType == -7 ? 2 : 4;
        return;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        c.adoType = 20;
        c.definedSize = 8;
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        c.adoType = (engine != Engine::SQLite && (odbcType == 2 || odbcType == 3)) ? 131 : 5;  // SQL_NUMERIC, SQL_DECIMAL
        c.definedSize = c.adoType == 131 ? 19 : 8;
        return;
    case QMetaType::QByteArray:
        c.adoType = 205;
        c.definedSize = f.length() > 0 ? f.length() : 2147483647;
        return;
    default:
        c.adoType = 200;
        c.definedSize = f.length() > 0 ? f.length() : 255;
        // A SQLite expression with no declared type may hold a date as text; Guess lets read()
        // recognise exact ISO dates in it.
        if (engine == Engine::SQLite)
            c.kind = DbValueKind::Guess;
        return;
    }
}

// Declared to return QVariant so that callers can write "return wrongType()"; it always throws.
[[noreturn]] QVariant wrongType()
{
    throw AppError(ErrNum::DataConversion,
                   QStringLiteral("La aplicación usa un valor de tipo incorrecto para la operación actual."),
                   QStringLiteral("ADODB.Field"));
}

QVariant asDate(const QVariant& v)
{
    // Only a time of exactly midnight is dropped; any other time is kept, so a Date column can
    // still carry one.
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().time() == QTime(0, 0))
        return QVariant(v.toDateTime().date());
    return v;
}

QVariant asDateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return QVariant(QDateTime(v.toDate(), QTime(0, 0)));
    return v;
}
}  // namespace

bool DbColumn::holdsDates(const QString& declType)
{
    const QString d = declType.trimmed().toUpper();
    return d.startsWith(QLatin1String("DATE")) || d.contains(QLatin1String("DATETIME")) || d.contains(QLatin1String("TIMESTAMP"));
}

DbColumn DbColumn::describe(const QSqlField& field, const QString& declType, Engine engine)
{
    DbColumn c;
    // A declared type made only of blanks counts as none.
    if (!declType.trimmed().isEmpty()) {
        // A result set describes its columns on every open; the few declared types of a
        // database are read once.
        thread_local QHash<QString, DbColumn> byDecl;
        auto it = byDecl.constFind(declType);
        if (it == byDecl.constEnd()) {
            DbColumn described;
            fromDecl(described, declType);
            it = byDecl.insert(declType, described);
        }
        c = it.value();
    } else {
        fromField(c, field, engine);
    }
    c.name = field.name();
    return c;
}

QVariant DbColumn::read(const QVariant& stored) const
{
    // Null (an invalid QVariant) and Plain values pass unchanged; for the other kinds the stored
    // type decides.
    if (!stored.isValid() || kind == DbValueKind::Plain)
        return stored;
    switch (kind) {
    case DbValueKind::Date:
    case DbValueKind::DateTime: {
        QVariant v = stored;
        // SQLite gives dates back as text; a text that parseIso rejects is returned as it is.
        if (stored.typeId() == QMetaType::QString) {
            v = DbDates::parseIso(stored.toString());
            if (!v.isValid())
                return stored;  // not a date after all: shown as stored rather than lost
        }
        return kind == DbValueKind::Date ? asDate(v) : asDateTime(v);
    }
    case DbValueKind::Bool:
        // A text in a Bool column is returned untouched; any number is true unless it is zero.
        if (stored.typeId() == QMetaType::QString)
            return stored;
        return QVariant(stored.toLongLong() != 0);
    case DbValueKind::Guess: {
        if (stored.typeId() != QMetaType::QString)
            return stored;
        const QString s = stored.toString();
        // Only text shaped like an ISO date is tried: 10 to 26 characters with "-" at index 4,
        // e.g. "yyyy-MM-dd hh:mm:ss.zzz" has 23. Anything else, or what parseIso rejects, stays
        // text.
        if (s.size() < 10 || s.size() > 26 || s.at(4) != QLatin1Char('-'))
            return stored;
        const QVariant v = DbDates::parseIso(s);
        return v.isValid() ? v : stored;
    }
    default:
        return stored;
    }
}

QVariant DbColumn::assign(const QVariant& value) const
{
    // An invalid or null value becomes the invalid QVariant that stands for Null, whatever the
    // column's kind.
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (kind) {
    case DbValueKind::Date:
    case DbValueKind::DateTime: {
        QVariant v = value;
        // Texts are read day first ("d/M/yyyy", optional time), then as ISO; a day that does not
        // exist, such as day 31 of month 2, fails both and throws below.
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            v = DbDates::parseDayFirst(text);
            if (!v.isValid())
                v = DbDates::parseIso(text);
        }
        // A value that is not a date, such as a number, throws; the validity check catches a null
        // QDate or QDateTime passed in directly.
        if (v.typeId() != QMetaType::QDate && v.typeId() != QMetaType::QDateTime)
            return wrongType();
        if (!(v.typeId() == QMetaType::QDate ? v.toDate().isValid() : v.toDateTime().isValid()))
            return wrongType();
        return kind == DbValueKind::Date ? asDate(v) : asDateTime(v);
    }
    case DbValueKind::Bool: {
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            // Accepted texts, trimmed: "true" or "false" in any case, "-1", "1" and "0"; any other
            // text throws.
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1") || t == QLatin1String("1"))
                return QVariant(true);
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
                return QVariant(false);
            return wrongType();
        }
        bool ok = false;
        // A value that converts to a number is true when non-zero (2.5 gives true); a bool is
        // taken as it is.
        const double n = value.toDouble(&ok);
        if (!ok && value.typeId() != QMetaType::Bool)
            return wrongType();
        return QVariant(value.typeId() == QMetaType::Bool ? value.toBool() : n != 0);
    }
    default:
        return value;
    }
}

QVariant DbColumn::bind(const QVariant& value, Engine engine) const
{
    // Null is bound as a null string rather than an invalid QVariant, so the driver knows its
    // type.
    if (!value.isValid())
        return QVariant(QMetaType::fromType<QString>());  // a Null the driver can type
    if (engine != Engine::SQLite) {
        // PostgreSQL takes a boolean for a numeric column only as a number (ODBC converts it itself).
        if (value.typeId() == QMetaType::Bool && adoType != 11)
            return QVariant(value.toBool() ? 1 : 0);
        return value;
    }
    // On SQLite dates go as ISO text, which read() parses back.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return DbDates::isoText(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A midnight QDateTime in a Date column is stored as "yyyy-MM-dd" alone rather than with "
        // 00:00:00".
        if (kind == DbValueKind::Date && dt.time() == QTime(0, 0))
            return DbDates::isoText(dt.date());
        return DbDates::isoText(dt);
    }
    case QMetaType::Bool:
        return QVariant(value.toBool() ? 1 : 0);
    default:
        return value;
    }
}
