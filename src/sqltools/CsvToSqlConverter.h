#pragma once

#include <QByteArray>
#include <QString>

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
};

// Turns one table file into its script (or numbered script parts). outputPath is the script's
// name without parts (output folder + file name + ".SQL"); fileName picks the table. Throws
// CsvToolError when the file cannot be read or the script cannot be written; the script then
// keeps what was written and ends with its count line.
CsvToSqlResult ConvertCsvFileToSql(const CsvToSqlOptions& options, const QString& inputPath, const QString& outputPath,
                                   const QString& fileName, const CsvToSqlHooks& hooks = {});

// The name of part k: ".k" inserted before the ".SQL" of the script's name.
QString scriptPartPath(const QString& outputPath, int part);

// Escaping of one cell's text for the chosen style, before it is formatted.
QByteArray escapeSqlValue(const QByteArray& text, CsvToSqlOptions::Escaping escaping, const QByteArray& valueQuote);
