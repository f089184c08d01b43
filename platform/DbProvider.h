#pragma once
// How an ADO-style connection string is opened here: which Qt SQL driver, with which
// database name (the SQLite file, or the ODBC connection string) and options.
//   SQLOLEDB, Server "sqlite" (any case)  QSQLITE, the file named by Database (it must exist)
//   SQLOLEDB, any other server            QODBC "DRIVER={RUVANTO_ODBC_DRIVER or FreeTDS};SERVER=;DATABASE=;UID=;PWD=;"
//                                         (Server "host,port" or "host:port": SERVER=host;PORT=port;)
//   the same with RUVANTO_MOTOR=libpq     QPSQL: PostgreSQL through libpq (host, port, database, user)
//   OraOLEDB.Oracle.1                     QODBC "DRIVER={RUVANTO_ODBC_ORACLE};DBQ=<Data Source>;UID=;PWD=;"
//   RUVANTO_CIFRADO=requerido|verificado adds the driver's TLS options to an ODBC server string
//   (psqlODBC: SSLmode=require|verify-full, pqopt={sslrootcert='RUVANTO_CERTIFICADO_CA'};
//   FreeTDS: Encryption=require, ca file, check certificate hostname; others: Encrypt=yes,
//   TrustServerCertificate=yes|no).
// A value holding ";", "{", "}" or outer blanks goes between braces, so that no value can
// add pieces to the ODBC string.
#include "ErrorCollection.h"
#include <QString>

struct DbTarget {
    QString qtDriver;      // "QSQLITE", "QODBC" or "QPSQL"
    QString databaseName;  // the SQLite file, the ODBC connection string or the PostgreSQL database
    QString hostName;      // QPSQL only
    int port = -1;         // QPSQL only; -1: libpq's default
    QString userName;      // QPSQL only
    QString options;       // QSqlDatabase connect options
    QString password;      // to keep out of error descriptions
    QString cifrado;       // the TLS asked for, in words for a failed connection's message; empty: none
    bool ok = false;
    ErrorItem error;       // why the string cannot be opened, when !ok
};

namespace DbProvider {
DbTarget resolve(const QString& connectionString);
}  // namespace DbProvider
