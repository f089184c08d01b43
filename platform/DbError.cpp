/*
 * Turns a QSqlError from any engine into the ErrorItem that callers test, in the shape DbError.h
 * declares. fromSqlError first reduces the error to a Kind. It tries the SQL state when the native
 * code is one, then SQL Server's native numbers, and then phrases in the message. numberFor,
 * nativeFor and stateFor then derive the item's number, native code and state from that Kind
 * alone, so the same failure reads alike on every engine.
 */
#include "DbError.h"
#include "ConnectionString.h"
#include "AppError.h"

namespace {

// The engine-neutral classes every error is reduced to; Other is what remains when no test
// matches.
enum class Kind { Duplicate, NullNotAllowed, Integrity, NoTable, Syntax, Conversion, Truncation, Connection, Other };

struct Meaning {
    Kind kind;
    long native;  // 0: keep the engine's own
};

bool has(const QString& lower, const char* text) { return lower.contains(QLatin1StringView(text)); }

// The checks run in this order because later phrases also occur in earlier messages. SQLite's
// "UNIQUE constraint failed: t.a" also contains "constraint failed", and only the earlier
// Duplicate test keeps it from becoming Integrity. The text must already be lower case.
Kind kindFromText(const QString& lower)
{
    if (has(lower, "unique constraint") || has(lower, "duplicate key") || has(lower, "is not unique")
        || has(lower, "must be unique") || has(lower, "ora-00001"))
        return Kind::Duplicate;
    if (has(lower, "not null constraint") || has(lower, "may not be null") || has(lower, "not-null constraint")
        || has(lower, "cannot insert the value null") || has(lower, "ora-01400"))
        return Kind::NullNotAllowed;
    if (has(lower, "constraint failed") || has(lower, "violates foreign key") || has(lower, "violates check")
        || has(lower, "conflicted with the"))
        return Kind::Integrity;
    // A "relation "x" does not exist" message is a missing table. A message naming a column also
    // says "does not exist"; it is excluded here and falls through to Syntax below.
    if (has(lower, "no such table") || has(lower, "invalid object name") || has(lower, "ora-00942")
        || (has(lower, "relation \"") && has(lower, "does not exist") && !has(lower, "column ")))
        return Kind::NoTable;
    if (has(lower, "datatype mismatch") || has(lower, "invalid input syntax") || has(lower, "conversion failed")
        || has(lower, "error converting") || has(lower, "date/time field value out of range"))
        return Kind::Conversion;
    if (has(lower, "value too long") || has(lower, "would be truncated") || has(lower, "ora-12899"))
        return Kind::Truncation;
    if (has(lower, "syntax error") || has(lower, "incorrect syntax") || has(lower, "no such column")
        || has(lower, "no such function") || has(lower, "invalid column name") || has(lower, "ambiguous column")
        || has(lower, "unrecognized token") || has(lower, "incomplete input") || has(lower, "does not exist")
        || has(lower, "ora-009"))
        return Kind::Syntax;
    return Kind::Other;
}

// SQL Server's own native codes, which the callers' tests were written against.
bool kindFromSqlServer(long native, Kind* kind)
{
    switch (native) {
    case 2627: case 2601: *kind = Kind::Duplicate; return true;
    case 515: *kind = Kind::NullNotAllowed; return true;
    case 547: *kind = Kind::Integrity; return true;
    case 208: *kind = Kind::NoTable; return true;
    case 8152: *kind = Kind::Truncation; return true;
    case 241: case 242: case 245: case 8114: case 1010: *kind = Kind::Conversion; return true;
    case 102: case 105: case 156: case 170: case 207: case 209: case 4145: *kind = Kind::Syntax; return true;
    default: return false;
    }
}

// PostgreSQL reports SQL states (QPSQL gives them as the native code).
bool kindFromSqlState(const QString& state, Kind* kind)
{
    // Exact states are tested before the prefix of their class: "23505" is Duplicate and any other
    // "23..." is Integrity, while "22001" is Truncation and any other "22..." is Conversion. A
    // state that matches nothing returns false, so the caller goes on to the message text.
    if (state == QLatin1String("23505")) *kind = Kind::Duplicate;
    else if (state == QLatin1String("23502")) *kind = Kind::NullNotAllowed;
    else if (state.startsWith(QLatin1String("23"))) *kind = Kind::Integrity;
    else if (state == QLatin1String("42P01")) *kind = Kind::NoTable;
    else if (state == QLatin1String("22001")) *kind = Kind::Truncation;
    else if (state.startsWith(QLatin1String("22"))) *kind = Kind::Conversion;
    else if (state.startsWith(QLatin1String("42"))) *kind = Kind::Syntax;
    else if (state.startsWith(QLatin1String("08"))) *kind = Kind::Connection;
    else return false;
    return true;
}

long numberFor(Kind kind, QSqlError::ErrorType type)
{
    switch (kind) {
    case Kind::Duplicate:
    case Kind::NullNotAllowed:
    case Kind::Integrity: return ErrNum::IntegrityViolation;
    case Kind::NoTable: return ErrNum::NoTable;
    case Kind::Syntax: return ErrNum::ErrorsInCommand;
    case Kind::Connection: return ErrNum::E_FAIL;
    // Conversion, Truncation and Other carry no number of their own: a connection error still
    // reads as E_FAIL, and anything else as an error in the command.
    default: return type == QSqlError::ConnectionError ? ErrNum::E_FAIL : ErrNum::ErrorsInCommand;
    }
}

// Duplicate, NullNotAllowed, Conversion and Truncation always get the SQL Server code that callers
// test, whatever the engine. Other kinds keep engineNative, which the caller passes as 0 when the
// engine gave no numeric code.
long nativeFor(Kind kind, long engineNative)
{
    switch (kind) {
    case Kind::Duplicate: return 2627;
    case Kind::NullNotAllowed: return 515;
    case Kind::Conversion: return 1010;
    case Kind::Truncation: return 8152;
    default: return engineNative;
    }
}

QString stateFor(Kind kind)
{
    switch (kind) {
    case Kind::Duplicate:
    case Kind::NullNotAllowed:
    case Kind::Integrity: return QStringLiteral("23000");
    case Kind::NoTable: return QStringLiteral("42S02");
    case Kind::Syntax: return QStringLiteral("42000");
    case Kind::Conversion: return QStringLiteral("22018");
    case Kind::Truncation: return QStringLiteral("22001");
    case Kind::Connection: return QStringLiteral("08001");
    default: return QStringLiteral("HY000");
    }
}

// "[unixODBC][FreeTDS][SQL Server]Text" -> "Text"
QString withoutTags(QString text)
{
    text = text.trimmed();
    // Each leading bracketed tag is removed together with the blanks after it. A "[" with no "]"
    // ends the loop, and the text is kept as it stands.
    while (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            break;
        text = text.mid(close + 1).trimmed();
    }
    return text;
}

bool looksLikeSqlState(const QString& s)
{
    // The code must be exactly five characters, each a digit or an upper-case ASCII letter:
    // "42P01" passes, and SQL Server's "2627" does not.
    if (s.size() != 5)
        return false;
    for (QChar c : s)
        if (!(c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    return true;
}

}  // namespace

namespace DbError {

ErrorItem fromSqlError(Engine engine, const QSqlError& error, const QString& source)
{
    const QString nativeText = error.nativeErrorCode().trimmed();
    bool numeric = false;
    // A PostgreSQL state such as "23505" also converts as a number, so the engine test below
    // decides. For PostgreSQL it is a state; a five-digit code from another engine stays a native
    // number.
    const long engineNative = nativeText.toLong(&numeric);
    // QPSQL gives the SQL state as the native code; the ODBC drivers give their own numbers.
    const bool stateGiven = looksLikeSqlState(nativeText) && (engine == Engine::PostgreSQL || !numeric);

    QString description = withoutTags(error.databaseText());
    if (description.isEmpty())
        description = error.driverText().trimmed();
    // A driver may quote the connection string it was given.
    description = ConnectionString::sinPassword(description);

    Kind kind = Kind::Other;
    bool known = false;
    if (stateGiven)
        known = kindFromSqlState(nativeText, &kind);
    if (!known && numeric && engine == Engine::SqlServer)
        known = kindFromSqlServer(engineNative, &kind);
    // The message text is the last resort, used only when neither the state nor a SQL Server
    // number gave a kind.
    if (!known)
        kind = kindFromText(description.toLower());
    // With no engine known, as when opening failed, an unrecognised connection error becomes
    // Connection instead of Other, which gives it state 08001.
    if (kind == Kind::Other && error.type() == QSqlError::ConnectionError && engine == Engine::None)
        kind = Kind::Connection;

    ErrorItem item;
    item.number = numberFor(kind, error.type());
    item.description = description;
    item.source = source;
    // Worked example: PostgreSQL native "23505" gives state "23505", kind Duplicate, number
    // IntegrityViolation and nativeError 2627. SQL Server native 208 gives NoTable, state "42S02"
    // and nativeError 208.
    item.sqlState = stateGiven ? nativeText : stateFor(kind);
    item.nativeError = nativeFor(kind, numeric && !stateGiven ? engineNative : 0);
    return item;
}

}  // namespace DbError
