#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// What the CSV to SQL converter knows of the tables the program exports: which table a file
// fills, the commented table definition put at the head of its script and how each column's
// values are written.
namespace SqlTableTemplates {

// The table of a file, from the start of its name (letter case matters), in upper case; a file
// whose name matches no table keeps its whole name.
QString tableNameForFile(const QString& fileName);

// The definition block of a table (a comment: lines joined by lone CRs, ending "*/" CR CR), or
// empty when the program exports no such table. The table name is matched ignoring case.
QByteArray TableDdlBlock(const QString& tableName);

enum class ValueClass { Text, NumberZero, NumberNull, Unknown };
// The class of a column by its name, ignoring case.
ValueClass valueClass(const QByteArray& columnName);

// True when the text is empty after removing leading and trailing blanks and control characters.
bool isBlankValue(const QByteArray& value);

// A number exactly as it may stand bare in a statement (surrounding blanks and tabs allowed).
bool isBareNumber(const QByteArray& value);
bool isBareNumber(QStringView value);

// The value as it stands in a statement: texts in the value quote, numbers bare ("0" or "null"
// when blank). The value comes already escaped for the quote. A number cell holding anything but
// a number is quoted as text, so a cell can never add SQL of its own.
QByteArray FormatSqlValue(const QByteArray& value, const QByteArray& columnName, const QByteArray& valueQuote);
// The same with the column's class looked up beforehand (once per file, not per cell).
QByteArray FormatSqlValue(const QByteArray& value, ValueClass valueClass, const QByteArray& valueQuote);

} // namespace SqlTableTemplates
