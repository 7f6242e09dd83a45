#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Cells of the CSV tables built from the catalogue reader's bytes straight into a row buffer:
// the same bytes as TextCell and CleanCellText, without a QString per cell.

// opener + the UTF-8 text in the ANSI code page, cleaned + "\"".
void appendTextCell(QByteArray& row, QByteArrayView opener, QByteArrayView utf8);
// The UTF-8 text in the ANSI code page, cleaned (no opener, no closing quote).
void appendCleanText(QByteArray& row, QByteArrayView utf8);
// The decimal text of a number.
void appendNumber(QByteArray& row, qint64 value);
