#pragma once

#include "sqltools/SqlLexer.h"

#include <QHash>
#include <QString>
#include <QStringView>

// What a statement does to the session's reading of texts: PostgreSQL's SET
// standard_conforming_strings, MySQL's SET sql_mode (also inside a conditional comment, and
// through a user variable that saved it).
struct SqlReadingChange {
    bool touches = false; // the statement sets the reading, or may
    bool known = true;    // false: to a value not evaluated here
    SqlReading reading;   // after the statement, when known
};

// PostgreSQL: SET standard_conforming_strings, RESET ALL, DISCARD ALL.
SqlReadingChange postgresReadingChange(QStringView statement, const SqlReading& current);
// MySQL and MariaDB: SET sql_mode. vars: user variables that hold a saved sql_mode, by
// lower-case name; the statement's assignments to them are followed.
SqlReadingChange mysqlReadingChange(QStringView statement, const SqlReading& current,
                                    QHash<QString, SqlReading>* vars);
