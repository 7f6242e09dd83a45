#pragma once

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <limits>
#include <optional>

// How the id-list targets read a list, written apart from the program's reader: lines end at LF,
// a CR before it dropped; a line names an id when it holds blanks, an optional sign and decimal
// digits within 64 bits, and nothing else ("+5" names 5, "-0" names 0, "-5" names -5).
namespace fuzz {

inline QList<QByteArray> idListLines(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    QList<QByteArray> lines = bytes.split('\n');
    if (bytes.endsWith('\n'))
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

inline std::optional<qint64> lineId(QByteArray line) {
    qsizetype i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    line = line.mid(i);
    const bool negative = line.startsWith('-');
    if (negative || line.startsWith('+'))
        line.remove(0, 1);
    if (line.isEmpty() || !std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    while (line.size() > 1 && line.startsWith('0'))
        line.remove(0, 1);
    const QByteArray max = QByteArray::number(std::numeric_limits<qint64>::max());
    if (line.size() > max.size() || (line.size() == max.size() && line > max))
        return std::nullopt;
    const qint64 value = line.toLongLong();
    return negative ? -value : value;
}

// Numbers a careless reader could take from a line: each run of digits, and all its digits read
// together (at most 18, so that they fit).
inline QList<qint64> numbersIn(const QByteArray& line) {
    QList<qint64> out;
    QByteArray run;
    QByteArray all;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const char c = i < line.size() ? line[i] : ' ';
        if (c >= '0' && c <= '9') {
            run += c;
            if (all.size() < 18)
                all += c;
        } else if (!run.isEmpty()) {
            out << run.left(18).toLongLong();
            run.clear();
        }
    }
    if (!all.isEmpty())
        out << all.toLongLong();
    return out;
}

} // namespace fuzz
