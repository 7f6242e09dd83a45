#pragma once

#include <QString>
#include <QStringList>

// The map of the operator's brand spellings to catalogue brands, kept as one text (Edit101) of
// pairs "<KEY>BRAND</KEY>" with nothing between them. A KEY is a price-list brand as written,
// trimmed, letter case kept; every look-up is case-sensitive.
namespace BrandMap {

// The catalogue brand of key: the text between the first "<key>" and the first "</key>" after
// it; empty (no entry) when either is missing or the text between is blank.
QString entry(const QString& map, const QString& key);
inline bool hasEntry(const QString& map, const QString& key) {
    return !entry(map, key).isEmpty();
}
// Key when the map has no entry for it.
inline QString mapped(const QString& map, const QString& key) {
    const QString e = entry(map, key);
    return e.isEmpty() ? key : e;
}

QString pair(const QString& key, const QString& brand);

// The view lines "KEY = BRAND", one per complete pair in the text. A hand-edited text with
// unpaired tags is skipped up to its next ">" (the view always ends).
QStringList viewLines(const QString& map);

// The map without the pair of that view line; other pairs of the same key stay, as do pairs
// that differ from it only in letter case.
QString withoutLine(const QString& map, const QString& viewLine);

} // namespace BrandMap
