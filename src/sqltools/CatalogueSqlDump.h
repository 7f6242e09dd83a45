#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CatalogueQuery;

// Six catalogue tables as scripts of INSERT statements, one "<TABLE>.SQL" per table in the
// export folder, for the SQL import. The target tables must exist: the scripts hold no DDL.
namespace CatalogueSqlDump {

// Where the dump reports; the page side puts these into the export log and the progress line.
struct Sink {
    std::function<void(const QString&)> log;          // append a line to the export log
    std::function<void(const QString&)> setFirstLine; // replace line 0 of the export log
    std::function<void(const QString&)> progress;     // the progress line
    std::function<void()> processEvents;
};

// Every double quote, apostrophe, backquote and backslash removed: one script serves every
// target, and MySQL reads a backslash as an escape of the quote after it. A NUL goes too: the
// servers' interfaces end a statement there.
QString StripQuotes(const QString& text);
// The text unchanged when it holds anything besides blanks, else "null".
QString EmptyToNull(const QString& text);

// The value forms of the statements. A text goes in apostrophes, stripped as the script holds it:
// a character whose bytes in the ANSI code page hold a quote, a backslash or a NUL (the best fit
// of a fullwidth apostrophe is one) goes as well. A plain (id) or number value is null when it is
// empty or blanks, stays as it is when it is a bare number that every target reads, and goes as
// a text otherwise (a number too long or too large for some target as well), so that no
// catalogue value can leave its place or cost its row, and the target's column decides what it
// makes of it.
QString textValue(const QString& value);
QString plainValue(const QString& value);
QString numberOrNull(const QString& value);

// The statement of a row of blocks 1 to 5 from its fields in query order.
QString rowStatement(int block, const QStringList& fields);
// A row of block 6 from its three fields: the statement's head and first row, or a further row.
QString linkRow(const QStringList& fields, bool first);

// The query of a block (1 to 6), lines joined by CR as the catalogue gets it.
QString blockQuery(int block, int countryId, int languageId);
// The table (and file stem) of a block.
QString blockTable(int block);

// Runs the blocks the selector names ("ALL" or one digit) on the query's connection, writing
// into folder (which has its trailing separator). A failing block is logged and the next one
// runs; nothing throws.
void DumpCatalogueTables(const QString& selector, CatalogueQuery& query, const QString& folder, int countryId,
                         int languageId, const Sink& sink, int linkRowsPerStatement = 100000);

} // namespace CatalogueSqlDump
