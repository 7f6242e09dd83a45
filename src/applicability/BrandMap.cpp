/*
 * Reads and edits the tagged text by plain string search, with no parsed form in between. The view
 * and the removal both rebuild a pair with pair() and look for exactly that text, so a brand has
 * to pass through unchanged.
 */
#include "applicability/BrandMap.h"

namespace BrandMap {

namespace {
const QString Separator = QStringLiteral(" = ");
}

QString entry(const QString& map, const QString& key) {
    const QString open = QLatin1Char('<') + key + QLatin1Char('>');
    const QString close = QStringLiteral("</") + key + QLatin1Char('>');
    qsizetype from = map.indexOf(open);
    if (from < 0)
        return {};
    from += open.size();
    const qsizetype to = map.indexOf(close, from);
    if (to < 0)
        return {};
    const QString text = map.mid(from, to - from);
    // Only the blank test trims: " X" comes back with its space, so the rebuilt pair still matches
    // the map.
    return text.trimmed().isEmpty() ? QString() : text;
}

QString pair(const QString& key, const QString& brand) {
    return QLatin1Char('<') + key + QLatin1Char('>') + brand + QStringLiteral("</") + key + QLatin1Char('>');
}

QStringList viewLines(const QString& map) {
    QStringList lines;
    QString t = map;
    while (t.contains(QLatin1Char('>'))) {
        const qsizetype lt = t.indexOf(QLatin1Char('<'));
        const qsizetype gt = t.indexOf(QLatin1Char('>'));
        const QString key = lt >= 0 && lt < gt ? t.mid(lt + 1, gt - lt - 1) : QString();
        const QString brand = entry(t, key);
        const QString whole = pair(key, brand);
        if (lt >= 0 && lt < gt && !brand.isEmpty() && t.contains(whole)) {
            lines << key + Separator + brand;
            // Takes out every copy of this pair, so a repeated one shows once, while
            // "<A>X</A><A>Y</A>" gives "A = X" and then "A = Y".
            t.remove(whole);
        } else {
            // Not a complete pair here: nothing to show, and nothing removed that would end the loop.
            t.remove(0, gt + 1);
        }
    }
    return lines;
}

QString withoutLine(const QString& map, const QString& viewLine) {
    const qsizetype at = viewLine.indexOf(Separator);
    if (at < 0)
        return map;
    QString result = map;
    result.remove(pair(viewLine.left(at), viewLine.mid(at + Separator.size())));
    return result;
}

} // namespace BrandMap
