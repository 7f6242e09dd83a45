#pragma once

#include <QDate>
#include <QString>

// Cell texts shared by the shop product table and the shop import files. They work on QString;
// the caller encodes the finished line to the ANSI code page.
namespace ShopCells {

// Apostrophe and double quote to a backquote, then ";" to "|"; CR, LF and TAB to a blank, as a
// cell is one line.
QString clean(const QString& text);
// The first two replacements only, line breaks untouched: for hexadecimal picture names and the
// description, whose line breaks are its own.
QString cleanQuotes(const QString& text);

// Shortest decimal form, up to 15 significant digits, "," as the decimal mark whatever the locale.
QString priceText(double price);

// Year-month-day without leading zeros (2024-3-5).
QString dateText(const QDate& date);

// How a picture is named: RadioButton40 (hexadecimal of brand and number), RadioButton39 (the
// search number), RadioButton44 (the article id); None when no button is chosen.
enum class PictureName { Hex, Number, ArtId, None };

struct PictureOptions {
    QString root;             // Edit71
    bool brandFolder = false; // CheckBox129
    PictureName name = PictureName::ArtId;
    QString extension; // Edit75
};

// Root + (brand folder + "/") + name + "." extension. The names are those the picture export
// gives the files: hex of the cleaned brand, a blank and the article number; the search form of
// the number; or the article id.
QString pictureAddress(const PictureOptions& o, const QString& brand, const QString& articleNumber,
                       const QString& searchNumber, const QString& artId);

// The description cell's text: quotes to backquotes, cut to 30000 characters.
QString descriptionCellText(const QString& description);

} // namespace ShopCells
