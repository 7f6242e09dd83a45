/*
 * Turns one article with its criteria and cross-number texts into a semicolon-separated product
 * row for an online shop. Both texts hold lines parted by line feeds, with a marker between label
 * and value; they feed the description, and the cross numbers also go into the tags. The row
 * function calls the picture, description and cross-number functions and cleans their results
 * before quoting them. Header and row test the same four switches for the optional columns, so a
 * change to one must be made in the other.
 */
#include "export/tables/MainTablePartsShop.h"

#include "common/TextHelpers.h"
#include "export/ImageFiles.h"
#include "export/ShopColumns.h"
#include "export/TextCell.h"
#include "export/tables/MainTableParts.h"
#include "platform/AnsiCodec.h"

namespace {

const QByteArray Marker = QByteArrayLiteral("[=>]");

// Cells the shop takes as they came still must not end their quotes early nor split the row.
QByteArray asCame(const QByteArray& text) {
    QByteArray t = OneLineText(text);
    return t.replace('"', '`');
}

bool isBlank(const QByteArray& text) {
    return trimmedAnsi(text).isEmpty();
}

// An empty cell gets a non-breaking space, so the table still draws it.
QByteArray htmlCell(const QByteArray& text) {
    return isBlank(text) ? QByteArrayLiteral("&nbsp;") : text;
}

QByteArray htmlBlock(const QByteArray& heading, const QByteArray& text) {
    QByteArray block = "<p></p><p><strong>" + heading + "</strong></p>\r" +
                       "<table border=1 cellpadding=5 cellspacing=0 style=width: 600px;><tbody>\r";
    // Entries end with a line feed; a last piece without one counts only when it holds a marker.
    const QList<QByteArray> pieces = text.split('\n');
    // "A[=>]1\nB[=>]2\n" splits into three pieces; the empty third is skipped and two rows remain.
    // A piece without a marker before the last becomes a label with an empty value.
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QByteArray& piece = pieces.at(i);
        const bool last = i == pieces.size() - 1;
        if (last && !piece.contains(Marker))
            continue;
        const qsizetype at = piece.indexOf(Marker);
        const QByteArray label = at < 0 ? piece : piece.left(at);
        const QByteArray value = at < 0 ? QByteArray() : piece.mid(at + Marker.size());
        block += "<tr>\r<td>" + htmlCell(label) + "</td><td>" + htmlCell(value) + "</td></tr>\r";
    }
    return block + "</tbody></table>\r";
}

// "A[=>]1\nB[=>]2" becomes "A 1, B 2". Unlike the HTML form, a last line without a marker is kept.
QByteArray plainLines(const QByteArray& text) {
    QByteArray t = text;
    t.replace(Marker, " ");
    t.replace("\n", ", ");
    return trimmedAnsi(t);
}

} // namespace

QByteArray shopPartsHeader(const ShopPartsOptions& o) {
    return shopProductColumns(o.withSku, o.withImage, o.withUpc, o.withStatus);
}

// With the URL "img", no brand folder, the article id 42 as name and the format "jpg" the result
// is "img/42.jpg"; ".jpg" gives the same, since the dot is added only when absent. A blank URL
// leaves a path from the root, "/42.jpg".
QByteArray shopPictureUrl(const ShopPartsOptions& o, const PartsArticle& a) {
    QByteArray url = toAnsi(o.imageUrl);
    if (isBlank(url))
        url = "/";
    else if (!url.endsWith('/'))
        url += '/';
    // The folder the picture export writes the brand's pictures to.
    if (o.imageInBrandFolder)
        url += toAnsi(ImageFiles::brandFolderName(fromAnsi(a.brand))) + '/';
    switch (o.imageName) {
    case ShopPartsOptions::ImageName::Hex:
        url += TextToHex(QuoteCleanText(a.brand) + ' ' + QuoteCleanText(a.n2));
        break;
    case ShopPartsOptions::ImageName::Number:
        url += a.n5;
        break;
    case ShopPartsOptions::ImageName::ArticleId:
        url += a.n1;
        break;
    }
    const QByteArray format = toAnsi(o.imageFormat);
    if (!format.isEmpty())
        url += (format.startsWith('.') ? QByteArray() : QByteArrayLiteral(".")) + format;
    return url;
}

// A part appears only if its option is on and its text is not blank, so no heading stands alone
// and the result may be empty.
QByteArray shopDescription(const PartsOptions& o, const QByteArray& criteriaText, const QByteArray& crossText) {
    const bool criteria = o.withCriteria && !isBlank(criteriaText);
    const bool cross = o.withCross && !isBlank(crossText);
    const QByteArray criteriaHeading = toAnsi(o.shopOptions.criteriaHeading);
    const QByteArray crossHeading = toAnsi(o.shopOptions.crossHeading);
    QByteArray d;
    if (o.shopOptions.htmlDescription) {
        if (criteria)
            d += htmlBlock(criteriaHeading, criteriaText);
        if (cross)
            d += htmlBlock(crossHeading, crossText);
        return d;
    }
    if (criteria)
        d += criteriaHeading + "\r\n" + plainLines(criteriaText);
    if (cross) {
        // The blank line before the cross heading is needed only when criteria stand above it.
        d += isBlank(d) ? crossHeading + "\r\n" : "\r\n\r\n" + crossHeading + "\r\n";
        d += plainLines(crossText);
    }
    return d;
}

// "A[=>]123\nB[=>]456" gives "123,456"; a line without a marker goes in whole.
QByteArray shopCrossNumbers(const QByteArray& crossText) {
    QByteArray numbers;
    const QList<QByteArray> lines = crossText.split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype at = line.indexOf(Marker);
        if (!numbers.isEmpty())
            numbers += ',';
        numbers += at < 0 ? line : line.mid(at + Marker.size());
    }
    return numbers;
}

QByteArray shopPartsRow(const PartsOptions& o, const PartsArticle& a, const QByteArray& criteriaText,
                        const QByteArray& crossText, const QDate& today, const QByteArray& opener) {
    const ShopPartsOptions& s = o.shopOptions;
    const QByteArray brand = CleanCellText(a.brand);
    QByteArray row;
    // The SKU cell brings its semicolon behind it because it may open the row; without it the
    // brand cell comes first and needs none.
    if (s.withSku)
        row += '"' + a.n1 + "\";";
    row += '"' + brand + '"';
    row += OpenerCell(opener, brand + ' ' + asCame(a.n2));
    if (s.nameWithNumber)
        row += ";\"" + brand + ' ' + asCame(a.n2) + " - " + CleanCellText(a.n3) + '"';
    else
        row += ";\"" + CleanCellText(a.n3) + '"';
    if (s.withImage)
        row += ";\"" + asCame(shopPictureUrl(s, a)) + '"';
    // The cut comes after cleaning and before the closing quote, so the limit of 30000 bytes
    // counts the cleaned text and the cell is still closed.
    row += ";\"" + QuoteCleanText(shopDescription(o, criteriaText, crossText)).left(30000) + '"';
    if (s.withUpc)
        row += OpenerCell(opener, asCame(a.n4));
    if (s.withStatus)
        row += ';' + toAnsi(s.status);
    row += ";\"" + brand + ',' + asCame(a.n2) + '"';

    QByteArray tags = "ID" + a.n1 + ',' + brand + ',' + a.n2;
    // The normalised number is added only when it differs, which keeps the same tag from appearing
    // twice.
    const QByteArray normalised = NormalizePartNumber(a.n2);
    if (normalised != a.n2)
        tags += ',' + normalised;
    if (o.withCross && !isBlank(crossText))
        tags += ',' + shopCrossNumbers(crossText);
    row += ";\"" + asCame(tags) + '"';
    // Month and day are not padded: March is written as 3, not 03.
    row += ";\"" + QByteArray::number(today.year()) + '-' + QByteArray::number(today.month()) + '-' +
           QByteArray::number(today.day()) + '"';
    return row;
}
