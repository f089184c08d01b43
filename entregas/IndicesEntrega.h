#pragma once
// The indexes the delivery statements need, and whether the connected database has them.
// Each is asked of the engine itself: on SQLite the plan of the statement as it is sent
// (EXPLAIN QUERY PLAN), on PostgreSQL its plan with sequential scans priced out (EXPLAIN),
// on SQL Server the catalog. A database without them still works, each voucher reading a
// whole table; a real sales database often lacks the expression index on the customers'
// trimmed code, so the program names the statement that creates it.
#include "DbEngine.h"
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

namespace IndicesEntrega {
struct Indice {
    QString nombre;        // IX_...
    QString uso;           // what it serves, as the user reads it
    QString sentencia;     // a statement of the delivery work that needs it, as the program writes it
    QStringList crear;     // the statements that create it on this engine
    bool alGenerar = false;  // a generation runs its statement once per voucher
};

enum class Estado { Presente, Falta, Desconocido };

struct Comprobacion {
    Indice indice;
    Estado estado = Estado::Desconocido;
    QString motivo;  // why it is unknown
};

// The indexes of the delivery statements on this engine.
QList<Indice> necesarios(Engine engine);
// Asks the engine about each index (every one, or those a generation needs).
QList<Comprobacion> comprobar(Connection& conexion, bool soloGeneracion = false);
// One line naming the indexes a generation lacks and the statements that create them;
// empty when none is missing (or the engine cannot tell).
QString avisoGeneracion(const QList<Comprobacion>& comprobaciones);
// Creates the missing ones in one transaction: either all are created or, when the engine
// refuses one (no permission, a table that is a view ...), none, and the refusal is returned.
QString crearFaltantes(Connection& conexion, const QList<Comprobacion>& comprobaciones);
}  // namespace IndicesEntrega
