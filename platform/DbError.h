#pragma once
// Engine errors as the callers know them from ADO: the OLE DB number, the engine's
// native code (with the SQL Server meaning where callers test one: 2627 duplicate key,
// 515 Null not allowed, 1010 conversion, 8152 text too long, on every engine) and a
// five-character SQL state.
#include "DbEngine.h"
#include "ErrorCollection.h"
#include <QSqlError>
#include <QString>
#include <cstdint>

namespace DbErrNum {
// Object-model and cursor errors beyond those of ErrNum.
constexpr long ObjectOpen = 3705;          // operation not allowed when the object is open
constexpr long ProviderNotFound = 3706;    // provider cannot be found
constexpr long NotUpdatable = 3251;        // the result set does not support updating
constexpr long IllegalOperation = 3219;    // operation not allowed in this context
constexpr long RowNotLocated = static_cast<int32_t>(0x80040E38u);  // row cannot be located for updating
}  // namespace DbErrNum

namespace DbError {
// The entry for an engine error. `secret` (the password) never appears in the description.
ErrorItem fromSqlError(Engine engine, const QSqlError& error, const QString& source);
}  // namespace DbError
