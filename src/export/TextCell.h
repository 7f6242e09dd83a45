#pragma once

#include <QByteArray>
#include <QString>

// Text cells of the CSV tables, in 8-bit text: an opener, the cleaned text and a closing double
// quote. A cell that opens a row takes "\"" as its opener; later ones ";\"" or TextCellOpener().

// Apostrophes and double quotes become backquotes, semicolons vertical bars (in that order).
// Line feeds stay: readers must honour the quotes.
QByteArray CleanCellText(const QByteArray& ansiText);

// Apostrophes and double quotes become backquotes; semicolons stay (inside the cell's quotes).
// For codes and numbers, where a "|" would change the value.
QByteArray QuoteCleanText(const QByteArray& ansiText);

// opener + the text in the ANSI code page, cleaned + "\"".
QByteArray TextCell(const QByteArray& opener, const QString& text);
