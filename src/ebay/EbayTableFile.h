#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The cell rules of every table of the eBay window: cells joined by the list separator of
// ComboBox3, text cells in double quotes with inner quotes doubled, bare cells as they are, lines
// ended by CR LF, 8-bit text in the program's ANSI code page, no byte-order mark.
namespace EbayTableFile {

// ";", "," or one TAB for items 0, 1 and 2 of ComboBox3; nothing for any other state.
std::optional<QString> listSeparator(int comboIndex);

// The value with every double quote doubled; the caller adds the surrounding quotes.
QString QuoteTableText(const QString& value);

// A double quote, the quoted value, a double quote.
QString textCell(const QString& value);

// The line in the ANSI code page, CR LF after it.
QByteArray encodeLine(const QString& line);

// The in-cell newline: the text of Edit89 with RadioButton3 ("symbol"), else one line feed.
QString inCellNewLine(bool symbol, const QString& edit89);

// Leading and trailing blanks and control characters removed, then everything but ASCII letters
// and digits, then upper case: the word that names a brand's table files.
QString BrandFileWord(const QString& caption);

// The line limit of a brand table from its edit: 300 or less gives 300, no integer gives 10000.
int lineLimit(const QString& edit);

} // namespace EbayTableFile
