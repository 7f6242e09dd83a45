#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlDatabase;

// The SQL editor's result files: the rows of a query as the lines of "TempDataSqlEditor.csv"
// (every row one line of double-quoted cells, the cells after the first in the ;= form) or of
// "TempDataSqlEditor.html" (one table whose rows all stand on its third line).
namespace SqlEditorResult {

inline const char* const CsvFileName = "TempDataSqlEditor.csv";
inline const char* const HtmlFileName = "TempDataSqlEditor.html";

// A row of cells; a null cell is an invalid QVariant.
using Rows = QList<QList<QVariant>>;

// Empty when there are no rows.
QStringList csvLines(const Rows& rows);
QStringList htmlLines(const Rows& rows);

// Splits at CR LF, CR or LF as a string list reads a text: a break at the end makes no empty line.
QStringList splitLines(const QString& text);

// The editor shows at most this many records of a result.
constexpr int MaxRecords = 10;

// Runs the query text on the connection and fetches its first maxRows rows; the rest of a large
// result is never read. False with the driver's message in error when it fails. A statement
// that returns no rows (one that changes data) succeeds with no rows.
bool runQuery(QSqlDatabase db, const QString& sql, Rows* rows, QString* error, int maxRows = MaxRecords);

// Writes the lines, each ended CR LF, in the ANSI code page; false when the file cannot be written.
bool writeLines(const QString& path, const QStringList& lines);

} // namespace SqlEditorResult
