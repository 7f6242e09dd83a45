#pragma once

#include <QString>

// What the selection lists hold and how they order it, apart from the list widgets.
namespace SelectionList {

struct Item {
    QString text;
    int id = 0;
};

// The order of sorted mode.
bool textLess(const QString& a, const QString& b);

// A catalogue text as the list shows it: the catalogue delivered 8-bit text in the ANSI code
// page, so a character outside that page shows as '?'.
QString catalogueText(const QString& text);

} // namespace SelectionList
