#pragma once
// Cutting a SQL Server script into the single statements Oracle accepts.
#include <QString>

namespace ScriptOracle {
// Option settings and batch lines removed, transaction commands in one spelling
// ("SET TRANSACTION", "COMMIT", "ROLLBACK"), carriage returns made blanks.
QString normalizar(const QString& script);
// Position of the first keyword that starts a statement at or after desde; -1 when none.
qsizetype proximaPalabraClave(const QString& script, qsizetype desde);
}  // namespace ScriptOracle
