#pragma once

#include <QString>

class CatalogueRow;

// A field of a catalogue row as the applicability texts join it into lines: CR, LF and TAB inside
// it become one blank (they would split or shift a line), then blanks and control characters are
// trimmed off both ends; "" for NULL.
QString lineField(const CatalogueRow& row, int index);
QString lineField(QString text);

// "<label>[=>]<value>" of two fields of a row: CR, LF and TAB inside them become blanks and the
// whole line is trimmed, the blanks inside it kept ("Width  [=>]  12 mm" stays so).
QString labelledLine(const CatalogueRow& row, int label, int value);
