#pragma once
// The statement trace: with RUVANTO_TRAZA_SQL=FILE in the environment, every statement
// sent to the database, as sent (after the dialect rewrite), is appended to FILE, one
// statement per line with its line breaks folded to blanks. The file is opened once per
// process and each line is flushed as it is written, so a killed process loses at most
// the line it was writing. Only statements are traced, never a connection string.
#include <QString>

namespace SqlTrace {
// Whether the trace is on (the variable was set when the first statement was sent).
bool enabled();
void record(const QString& statement);
// Lines recorded from now on are held instead of written, until soltar(): written then in
// their order when escribir, dropped otherwise (a batch tried ahead that is run again).
void retener();
void soltar(bool escribir);
}  // namespace SqlTrace
