#include "ebay/EbayArticleRecords.h"

#include "common/TextHelpers.h"
#include "ebay/EbayArticleRecordParts.h"

// The text forms of the records' cells: criteria in one cell, HTML cells, CDATA and XML texts.

using namespace EbayRecordParts;

namespace EbayCriteriaText {
QString oneCell(const QString& c) {
    return ExtractBetween(c, s("<TexTCriInOneCell>"), s("</TexTCriInOneCell>"));
}
QString name(const QString& c, int i) {
    return ExtractBetween(c, s("<NameCri#") + n(i) + u'>', s("</NameCri#") + n(i) + u'>');
}
QString value(const QString& c, int i) {
    return ExtractBetween(c, s("<ValCri#") + n(i) + u'>', s("</ValCri#") + n(i) + u'>');
}
QString forTitle(const QString& c) {
    return ExtractBetween(c, s("<TextCriForTitle>"), s("</TextCriForTitle>"));
}
} // namespace EbayCriteriaText

QString HtmlCellText(const QString& value) {
    return value.trimmed().isEmpty() ? s("&nbsp;") : value;
}

namespace {

// XML 1.0 allows tab, line feed, carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD and the
// planes above (as surrogate pairs); anything else makes the document unreadable.
bool xmlAllowed(char16_t c) {
    return c >= 0x20 ? c != 0xFFFE && c != 0xFFFF : c == 0x09 || c == 0x0A || c == 0x0D;
}

QString withoutForbidden(const QString& value) {
    const qsizetype n = value.size();
    auto bad = [&](qsizetype i) {
        const char16_t c = value.at(i).unicode();
        if (QChar::isHighSurrogate(c))
            return i + 1 >= n || !QChar::isLowSurrogate(value.at(i + 1).unicode());
        if (QChar::isLowSurrogate(c))
            return i == 0 || !QChar::isHighSurrogate(value.at(i - 1).unicode());
        return !xmlAllowed(c);
    };
    qsizetype i = 0;
    while (i < n && !bad(i))
        ++i;
    if (i == n)
        return value; // the common case: no copy
    QString out = value.left(i);
    for (; i < n; ++i)
        if (!bad(i))
            out += value.at(i);
    return out;
}

} // namespace

QString cdataText(const QString& value) {
    QString out = withoutForbidden(value);
    if (out.contains(s("]]>")))
        out.replace(s("]]>"), s("]]]]><![CDATA[>"));
    return out;
}

QString xmlText(const QString& value) {
    QString out = withoutForbidden(value);
    if (out.contains(u'&') || out.contains(u'<') || out.contains(u'>')) {
        out.replace(u'&', s("&amp;"));
        out.replace(u'<', s("&lt;"));
        out.replace(u'>', s("&gt;"));
    }
    return out;
}
