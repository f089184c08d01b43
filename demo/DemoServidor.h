#pragma once
// The demo database on a PostgreSQL server, reached as the program reaches a server: the
// SQL Server connection string ("PROVIDER=SQLOLEDB;Server=...") through the ODBC provider
// mapping, with RUVANTO_ODBC_DRIVER naming the PostgreSQL ODBC driver.
// The rows are those of the SQLite demo with the same options: it is built first in a
// temporary folder and copied, so both engines hold the same data. Schema and rows go in
// one transaction, so a failure leaves the database as it was. A database holding tables or views
// of the demo's names that no earlier demo made is refused, never replaced.
#include "DemoDatabase.h"
#include <QString>

namespace DemoServidor {

struct Acceso {
    QString servidor;  // "host" or "host,port"
    QString base;
    QString usuario;
    QString password;
};

// The connection string the program builds from the same values.
QString cadenaConexion(const Acceso& acceso);

// Raises AppError (description in Spanish, without the password) when it cannot.
DemoDatabase::Resumen crear(const Acceso& acceso, const DemoOpciones& opciones, CodificadorClave codificador);

}  // namespace DemoServidor
