#pragma once
// The database engine behind a connection: decides how statements are adapted
// and how the engine's errors and values are read.
enum class Engine { None, SQLite, SqlServer, Oracle, PostgreSQL, Other };
