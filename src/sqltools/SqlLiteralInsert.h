#pragma once

#include "sqltools/SqlLexer.h"

#include <QByteArray>
#include <QList>
#include <QStringView>

// An INSERT of the form the program's scripts hold: INSERT INTO name (names) VALUES (...), (...)
// with nothing but literals in the rows: quoted texts ('' for a quote), bare numbers and NULL.
// SQLite's also without the names, as its shell's dumps and scripts written by hand have it.
// Such a statement can go to the server as a prepared statement with its values bound, with the
// same rows arriving: a text is read by the column's input as a quoted literal is, and a number
// is bound as numeric, which is what a bare number literal is to the server.
struct SqlLiteralInsert {
    enum class Kind : char { Text, Number, Null };
    QStringView head;  // "INSERT INTO name (names)", as written; without names "INSERT INTO name"
    QStringView table; // the name, as written
    QStringView names; // "(names)", as written; empty without names
    int columns = 0;
    int rows = 0;
    QList<Kind> kinds;     // rows * columns, row by row
    QList<qsizetype> ends; // end of each value in values (its start is the end before it)
    QByteArray values;     // the values in UTF-8, one after the other
};

// Parses a statement; false when it is anything else (a function call, a cast, a comment, a
// quoted text holding a backslash when backslashes are escapes to the server ...), which then
// goes to the server as it is. Texts are read as the reading reads them; names may be plain, in
// double quotes, or in backquotes where the dialect takes those. readsTexts: the target reads no
// backslash escapes and the import reads them for it as MySQL does (a script the program wrote
// with "MySql" escaping, into SQLite or Firebird): texts in double quotes too where the reading
// has them, none that holds a NUL.
bool parseLiteralInsert(QStringView statement, SqlDialect dialect, SqlReading reading, SqlLiteralInsert* out,
                        bool readsTexts = false);
