#pragma once

#include <QByteArray>
#include <QByteArrayView>

class CatalogueRow;

// Cells and rows shared by the tables of the additional-data page.

// A catalogue text with every CR, LF and TAB turned into a blank, in the ANSI code page, trimmed:
// a row of the table stays on one line.
QByteArray oneLineText(QByteArrayView utf8);

// ";\"" + the text cleaned (apostrophe and double quote to backquote, ";" to "|") + "\"".
void appendOneLineCell(QByteArray& row, QByteArrayView utf8);

// The fields in select order joined by ";" (NULL as nothing), unquoted, in the ANSI code page. A
// ";" inside a field becomes "|" and a line break or tab a blank, so a row can neither shift nor
// split.
QByteArray rawFieldsRow(const CatalogueRow& r);

// Blanks and control characters off both ends.
QByteArray trimmedRow(const QByteArray& row);
