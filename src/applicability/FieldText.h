#pragma once

#include <QString>

class CatalogueRow;

// A field of a catalogue row as the applicability texts join it into lines: CR, LF and TAB inside
// it become one blank (they would split or shift a line), then blanks and control characters are
// trimmed off both ends; "" for NULL.
QString lineField(const CatalogueRow& row, int index);
QString lineField(QString text);
