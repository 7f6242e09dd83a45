#pragma once

#include <QString>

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

// Every double quote, apostrophe and backquote removed.
QString StripQuotes(const QString& text);
// The text unchanged when it holds anything besides blanks, else "null".
QString EmptyToNull(const QString& text);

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
