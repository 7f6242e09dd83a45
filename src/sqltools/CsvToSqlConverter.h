#pragma once

#include "sqltools/SqlScriptHeader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The options of the "SQL script" tab, copied raw from the controls once per file.
struct CsvToSqlOptions {
    enum class Escaping { MySql, MsSql };
    QString nameQuote = QStringLiteral("`");              // Edit27
    QString valueQuote = QStringLiteral("'");             // Edit28
    bool multiRow = false;                                // CheckBox20
    QString rowsPerStatement = QStringLiteral("1000");    // Edit30
    bool split = false;                                   // CheckBox67
    QString statementsPerPart = QStringLiteral("100000"); // Edit10
    bool replaceLineFeeds = false;                        // CheckBox123
    QString lineFeedText = QStringLiteral("\\r\\n");      // Edit68
    Escaping escaping = Escaping::MySql;                  // RadioButton48 / RadioButton49
    bool utf8 = false;                                    // ComboBox1 item 1

    // Rows per multi-row statement, 0 for single-row statements.
    int rowsPerInsert() const;
    // Statements per script part, 0 for one script.
    int statementsPerScript() const;
};

// What a conversion reports back while it works.
struct CsvToSqlHooks {
    std::function<void(qint64 done, qint64 total)> progress; // bytes of the CSV file read
    std::function<bool()> stopConfirmed;                     // after each statement: true ends the file normally
};

struct CsvToSqlResult {
    qint64 statements = 0; // over all parts
    int parts = 1;
    bool stopped = false;
    qint64 rowsWithExtraCells = 0; // rows holding something beyond the header's columns (left out)
    qint64 firstExtraCellsLine = 0;
    int columns = 0; // of the header
    QStringList removedLeftovers; // what killed conversions of this file left, removed first
};

// Turns one table file into its script (or numbered script parts). outputPath is the script's
// name without parts (output folder + file name + ".SQL"); fileName picks the table. The script
// (or all of its parts) is written under temporary names and put in place at the end, together
// with the removal of this file's scripts of an earlier run in the other form or with other part
// numbers; a stopped file is finished and put in place too. Throws CsvToolError (naming the file
// and the reason) when the file cannot be read, its header gives no usable names or the script
// cannot be written; the earlier scripts then stay as they were.
CsvToSqlResult ConvertCsvFileToSql(const CsvToSqlOptions& options, const QString& inputPath, const QString& outputPath,
                                   const QString& fileName, const CsvToSqlHooks& hooks = {});

// What the first line of the scripts says: the code page they are written in, and the reading
// their texts and names are written for (backslash escapes with "MySql").
SqlScriptHeader scriptHeader(const CsvToSqlOptions& options);

// The name of part k: ".k" inserted before the ".SQL" of the script's name.
QString scriptPartPath(const QString& outputPath, int part);

// Escaping of one cell's text for the chosen style, before it is formatted. "MySql" writes a
// backslash before \, ', " and ` and writes CR and LF as \r and \n (MySQL reads them back, and
// its clients cannot turn them into other line breaks); keepLineFeeds leaves LF for the
// line-feed replacement. "MSSQL" doubles the quotes.
QByteArray escapeSqlValue(const QByteArray& text, CsvToSqlOptions::Escaping escaping, const QByteArray& valueQuote,
                          bool keepLineFeeds = false);

// True for a PostgreSQL dollar quote: "$$" or "$tag$" (letters, digits and _, not starting with a
// digit). Inside it "MSSQL" doubles nothing.
bool isDollarQuote(const QByteArray& quote);

// A text value as it stands in a statement: the value quote, the escaped text, the value quote.
// With "MSSQL" and a dollar quote, a value in which the closing tag would come early goes in the
// standard quote ('...' with ' doubled) instead.
QByteArray quoteSqlValue(const QByteArray& text, CsvToSqlOptions::Escaping escaping, const QByteArray& valueQuote,
                         bool keepLineFeeds = false);

// A table or column name as it stands in a statement. With a name quote of `, " or ' the name is
// escaped as the target reads it: the quote doubled, and with "MySql" a backslash doubled too
// inside " and ' (MySQL reads them with backslash escapes). Without a name quote, or with any
// other quote text, only a plain name passes (letters, digits and _, not starting with a
// digit); anything else throws CsvToolError, since a header cell must not add SQL.
QByteArray quoteSqlName(const QByteArray& name, const QByteArray& quote, CsvToSqlOptions::Escaping escaping);
