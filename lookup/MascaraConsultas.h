#pragma once
// The query-definition file: where it is, how a table's record is found in it, and
// the default records written when it is missing.
#include "Def_QConsulta.h"
#include <QString>
#include <optional>

namespace MascaraConsultas {
// The file the path names, found without regard to the case of its name (start-up
// writes "consultas.bxd", the main window asks for "CONSULTAS.BXD"): the path itself
// when that file exists, else the first file of its folder whose name differs only in
// case; empty when there is none.
QString ubicar(const QString& ruta);

// The first record, in file order, whose cleaned table equals the name (both trimmed,
// any case). Failures (AppError) are passed to the caller.
std::optional<Def_QConsulta> buscar(const QString& ruta, const QString& tabla);

// The seven default records, in the order they are written.
QList<Def_QConsulta> predeterminados();

// True when the file is missing (in every spelling) or torn: empty, or not a whole
// number of records, as a failed write leaves it.
bool faltaOIncompleta(const QString& ruta);

// Appends the default records to the file, creating it when missing (an existing file
// of another spelling is the one appended to); the part of a torn last record is
// dropped. The whole file is written aside and renamed into place, flushed to disk, so
// a failure (AppError) leaves the previous file as it was.
void escribirPredeterminados(const QString& ruta);
}  // namespace MascaraConsultas
