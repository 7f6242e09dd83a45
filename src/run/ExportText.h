#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A text read as a 32-bit integer the way the program always did: leading blanks, an optional
// sign, decimal digits, nothing after them.
std::optional<int> parseInteger(const QString& text);
// The same in 64 bits, for catalogue ids.
std::optional<qint64> parseInteger64(const QString& text);

// Blank: nothing left after trimming blanks and control characters.
bool isBlankText(const QString& text);

// The export folder from the text of Edit1: taken unchanged, the separator appended when it is
// missing; empty when the text is blank ("no folder").
QString exportFolderFrom(const QString& edit1);

// Rows per part from a table's edit: 300 or less gives 300; nothing when the text is no integer.
std::optional<int> rowsPerPartFrom(const QString& edit);
