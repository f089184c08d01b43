#pragma once
// The suite's knowledge of its tables: which column describes a row, which is its code
// and which may be shown third; and, on request, the lookup of that table that returns
// the code the user chose.
#include <QString>

// Sets the three column names for the table (any case; the first rule that matches
// decides; a table no rule knows leaves them as passed). With Consultar, shows the
// lookup "select <description>,<code> from <table> <Cola>" and leaves in Codigo the
// code chosen, or an empty text.
void DescripcionTabla(const QString& Tabla, QString& Descripcion, QString& Codigo, QString& Tercera, bool Consultar,
                      const QString& Cola);
