#pragma once

#include <QString>

// A multi-value cell: entries "<label>[=>]<value>" each ended by a line feed, in the order the
// exporter adds them. Labels carry their "[=>]" marker, as the exporters spell them. CR, LF and
// TAB inside a label or value become blanks, so each entry is one line.
class LabelledValueText {
public:
    // Always added, also with an empty value.
    void add(const QString& labelWithMarker, const QString& value);
    // Left out when the value is blank after trimming blanks and control characters; otherwise
    // the value goes in as read.
    void addUnlessBlank(const QString& labelWithMarker, const QString& value);

    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }

    static bool isBlank(const QString& value);

private:
    QString m_text;
};
