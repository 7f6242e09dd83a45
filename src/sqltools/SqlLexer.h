#pragma once

#include <QString>

// Whose quoting, comment and statement-end rules a script follows: each target's own client
// splits its scripts its own way. Standard is what an ODBC source takes.
enum class SqlDialect { Standard, MySql, PostgreSql, Sqlite, Firebird };

// The dialect whose rules the scripts for this Qt driver follow.
SqlDialect dialectOfDriver(const QString& driverName);

// How the session reads the script's texts at a point of it; the script's own SET statements
// change it (PostgreSQL standard_conforming_strings, MySQL sql_mode).
struct SqlReading {
    bool backslashEscapes = false; // PostgreSQL: standard_conforming_strings off; MySQL: no NO_BACKSLASH_ESCAPES
    bool ansiQuotes = false;       // MySQL ANSI_QUOTES: "..." is a name, not a text
    // False after the script set the mode to a value not evaluated here (a variable, a RESET
    // ...): the statements split alike under every reading it may be, and a text the readings
    // read differently is not taken apart.
    bool known = true;

    bool operator==(const SqlReading&) const = default;
};

// The reading a session of the dialect starts with on a server left at its defaults.
SqlReading defaultReading(SqlDialect dialect);
