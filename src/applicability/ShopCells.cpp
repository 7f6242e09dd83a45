/*
 * Turns single values into texts for the cells of semicolon-separated shop files, and builds the
 * address under which a picture is found. The functions share no state and can be called in any
 * order; clean and the hexadecimal picture name both start from cleanQuotes, so brands lose their
 * quotes the same way in each.
 */
#include "applicability/ShopCells.h"

#include "common/TextHelpers.h"
#include "export/ImageFiles.h"
#include "export/TextCell.h"
#include "platform/AnsiCodec.h"
#include "run/ExportText.h"

namespace ShopCells {

QString cleanQuotes(const QString& text) {
    QString t = text;
    return t.replace(u'\'', u'`').replace(u'"', u'`');
}

QString clean(const QString& text) {
    return OneLineText(cleanQuotes(text)).replace(u';', u'|');
}

QString priceText(double price) {
    // Negative zero compares equal to 0 as well, so it gives "0" and not "-0".
    if (price == 0)
        return QStringLiteral("0");
    // 1234.5 becomes "1234,5".
    return QString::number(price, 'g', 15).replace(u'.', u',');
}

QString dateText(const QDate& date) {
    return QString::number(date.year()) + u'-' + QString::number(date.month()) + u'-' + QString::number(date.day());
}

QString pictureAddress(const PictureOptions& o, const QString& brand, const QString& articleNumber,
                       const QString& searchNumber, const QString& artId) {
    QString address = o.root;
    if (isBlankText(address))
        address = QStringLiteral("/");
    else if (!address.endsWith(u'/'))
        address += u'/';
    // The folder the picture export writes the brand's pictures to.
    if (o.brandFolder && !brand.isEmpty())
        address += ImageFiles::brandFolderName(brand) + u'/';
    switch (o.name) {
    case PictureName::Hex:
        address += QString::fromLatin1(TextToHex(toAnsi(cleanQuotes(brand) + u' ' + cleanQuotes(articleNumber))));
        break;
    case PictureName::Number:
        address += searchNumber;
        break;
    case PictureName::ArtId:
        address += artId;
        break;
    case PictureName::None:
        break;
    }
    // "jpg" and ".jpg" both end the address in ".jpg".
    return address + (o.extension.startsWith(u'.') ? o.extension : u'.' + o.extension);
}

QString descriptionCellText(const QString& description) {
    // Quotes are replaced one for one, so the cut counts the characters of the original text.
    return cleanQuotes(description).left(30000);
}

} // namespace ShopCells
