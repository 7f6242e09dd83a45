#pragma once

#include <QByteArray>
#include <QString>

// Text cells of the CSV tables, in 8-bit text: an opener, the cleaned text and a closing double
// quote. A cell that opens a row takes "\"" as its opener; later ones ";\"" or TextCellOpener().
//
// A cell is one line: catalogue texts that hold CR, LF or TAB get one blank for each, as a reader
// that takes the file line by line would split the row there. Only the multi-line cells
// (LabelledValueText: criteria, terms of use, cross codes, supplier data, technical information)
// keep the line feeds that join their entries; their entries are made one line each when joined.

// CR, LF and TAB become one blank each; nothing is trimmed.
QByteArray OneLineText(QByteArray ansiText);
QString OneLineText(QString text);

// A one-line text cell: line breaks and tabs become blanks, apostrophes and double quotes
// backquotes, semicolons vertical bars.
QByteArray CleanCellText(const QByteArray& ansiText);

// A multi-line cell: as CleanCellText, but the line feeds between the entries stay.
QByteArray CleanLinesText(const QByteArray& ansiText);

// A one-line cell of a code or number: line breaks and tabs become blanks, apostrophes and double
// quotes backquotes; semicolons stay inside the quotes, where a "|" would change the value.
QByteArray CodeCellText(const QByteArray& ansiText);

// Apostrophes and double quotes become backquotes and nothing else: the text of a picture's
// hexadecimal name (the picture export names its files by it), and multi-line cells whose line
// breaks are meant (cross codes, the shop description).
QByteArray QuoteCleanText(const QByteArray& ansiText);

// opener + the text on one line + "\"". With the "=" opener every ";" inside becomes ", ": a
// spreadsheet takes quotes only at the start of a cell, so ="A;B" would be split at the ";".
// The text is otherwise written as given (the caller cleans it as its column asks).
QByteArray OpenerCell(const QByteArray& opener, const QByteArray& text);
QString OpenerCell(const QString& opener, const QString& text);

// opener + the text in the ANSI code page, cleaned (CleanCellText) + "\"".
QByteArray TextCell(const QByteArray& opener, const QString& text);
